/*
 * Builds a design on a live TPYWindow for the design tests, with the dialogs, beeps and clipboard
 * played by the test. FakeDocumentView gives the window's current fill and pen colour and counts
 * tool refreshes, arrow tool switches and field list changes. FakeDialogs returns fixed answers
 * and records each preset it was shown. DesignOnView sets up the view, the document and then the
 * design in that order. TakeSnapshot saves a design to bytes and records the order of its figures,
 * so two states can be compared.
 */
#pragma once

// A design inside a document shown on a real design view, with the user's
// answers, the beeps and the clipboard played by the test.
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "core/stream/TypedValueWriter.h"
#include "core/view/PYWindow.h"
#include "document/DesignDialogs.h"
#include "document/DocumentView.h"
#include "document/EinzelEtikett.h"
#include "document/FeldListe.h"
#include "document/FigureClipboard.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"

#include <QBuffer>

#include <memory>
#include <vector>

class FakeDocumentView : public DocumentView
{
public:
    // The window is 600 by 400 pixels on a 210 by 297 template. The solid 0x00CC00 fill is what
    // the tests expect as the preset when several figures are selected.
    FakeDocumentView()
    {
        view.resize(600, 400);
        view.SetTemplateWidth(210);
        view.SetTemplateHeight(297);
        fill.SetKind(fkSolid);
        fill.SetColor(0x00CC00);
    }

    TPYWindow *View() const override { return &view; }
    const TScaleCanvas *ScreenMapping() const override { return &view.Scaler(); }
    // An empty rectangle means repaint the whole viewport. Any other rectangle repaints only that
    // pixel area.
    void RepaintArea(const QRect &pixels) override
    {
        if (pixels.isEmpty())
            view.viewport()->update();
        else
            view.viewport()->update(pixels);
    }
    bool LabelClipActive() const override { return false; }
    QList<Region> ScreenClipRegions() const override { return {}; }
    void RefreshTools() override { ++toolRefreshes; }
    void SelectArrowTool() override { ++arrowTools; }
    void DocumentModified() override { }
    void FieldListChanged() override { ++fieldListChanges; }
    const TFillData &CurrentFill() const override { return fill; }
    TColor CurrentPenColor() const override { return penColor; }

    // It is mutable because View() is const but returns a pointer the caller can change.
    mutable TPYWindow view;
    TFillData fill;
    TColor penColor = 0x123456;
    int toolRefreshes = 0;
    int arrowTools = 0;
    int fieldListChanges = 0;
};

class CountingDesign : public TEinzelEtikett
{
public:
    using TEinzelEtikett::TEinzelEtikett;
    mutable int beeps = 0;

protected:
    // The beep is counted instead of sounded. The counter is mutable because Beep is const.
    void Beep() const override { ++beeps; }
};

// Answers every question with OK and fixed values (or cancels), and keeps
// the presets it was shown.
class FakeDialogs : public DesignDialogs
{
public:
    // When false, every Ask method and EditPosition cancel. EditFieldList ignores this flag and
    // always adds its field.
    bool accept = true;

    TColor fillColour = 0x0000FF;
    float penWidth = 2;
    TColor penColour = 0x00FF00;
    TFigureFont font { QStringLiteral("Courier New"), 20, 3, 0xFF };
    TTextAlignment alignment { 2, 1 };
    int alignFlags = AlignFlag::Left | AlignFlag::ToLabel;
    TPositionValues position { 50, 60, 30, 20, 45 };

    // These fields hold the last preset shown. questions counts every call, including ones that
    // were cancelled.
    TColor shownFill = 0;
    PenPreset shownPen;
    TColor shownPenColour = 0;
    std::optional<AlignOffer> shownOffer;
    int questions = 0;

    bool AskFill(TFillData &fill) override
    {
        ++questions;
        // The preset is recorded before the accept check, so a cancelled call still shows what was
        // offered.
        shownFill = fill.Color();
        if (!accept)
            return false;
        fill.SetKind(fkSolid);
        fill.SetColor(fillColour);
        return true;
    }
    std::optional<float> AskPenWidth(const PenPreset &preset) override
    {
        ++questions;
        shownPen = preset;
        return accept ? std::optional<float>(penWidth) : std::nullopt;
    }
    std::optional<TColor> AskPenColor(TColor preset) override
    {
        ++questions;
        shownPenColour = preset;
        return accept ? std::optional<TColor>(penColour) : std::nullopt;
    }
    std::optional<TFigureFont> AskFont(const TFigureFont &) override
    {
        ++questions;
        return accept ? std::optional<TFigureFont>(font) : std::nullopt;
    }
    std::optional<TTextAlignment> AskTextAlign(const TTextAlignment &) override
    {
        ++questions;
        return accept ? std::optional<TTextAlignment>(alignment) : std::nullopt;
    }
    std::optional<int> AskAlignment(const AlignOffer &offer) override
    {
        ++questions;
        shownOffer = offer;
        return accept ? std::optional<int>(alignFlags) : std::nullopt;
    }
    // Adds an "Interpret" field with an empty value every time, whatever accept is set to.
    void EditFieldList(TFeldListe &fields) override
    {
        ++questions;
        fields.Add(QStringLiteral("Interpret"), QString());
    }
    bool EditPosition(TFigure &figure) override
    {
        ++questions;
        if (!accept)
            return false;
        figure.ApplyPosition(position);
        return true;
    }
};

// Copies remember the design; pasting adds one box in the design's way.
class FakeClipboard : public FigureClipboard
{
public:
    bool pasteWorks = true;
    int copies = 0;

    // Every call is counted, but it succeeds only when something is selected.
    bool CopySelection(TEinzelEtikett &design) override
    {
        ++copies;
        return design.SelectionCount() > 0;
    }
    bool Paste(TEinzelEtikett &design) override
    {
        if (!pasteWorks)
            return false;
        // Each paste adds one 10 by 10 box at (100, 100) through the design's own AddFigure.
        auto box = std::make_unique<TRechteck>(&design);
        box->SetCenterX(100);
        box->SetCenterY(100);
        box->SetWidth(10);
        box->SetHeight(10);
        design.AddFigure(std::move(box), true);
        return true;
    }
    bool CanPaste() const override { return pasteWorks; }
};

// A document on a fake window with one design of its own kind (not in the
// document's tab list, so that its beeps can be counted).
struct DesignOnView
{
    // The view is attached to the document before the design is created from it, and window is
    // declared first so it is built before document and destroyed after it.
    explicit DesignOnView(TEtikett stock = TEtikett())
        : document(std::move(stock))
    {
        document.SetView(&window);
        design = std::make_unique<CountingDesign>(&document);
    }
    ~DesignOnView() { design.reset(); }

    TRechteck &AddBox(double x, double y, double w, double h)
    {
        auto box = std::make_unique<TRechteck>(design.get());
        box->SetCenterX(x);
        box->SetCenterY(y);
        box->SetWidth(w);
        box->SetHeight(h);
        return static_cast<TRechteck &>(design->AddFigure(std::move(box), false));
    }

    // Clearing first makes the selection hold just the given indices.
    void Select(std::initializer_list<int> indices)
    {
        design->ClearSelection();
        for (int index : indices)
            design->SelectIndex(index);
    }

    FakeDocumentView window;
    LabelDocument document;
    std::unique_ptr<CountingDesign> design;
};

// The design as its file holds it, and the order of its figure objects.
struct DesignSnapshot
{
    QByteArray bytes;
    std::vector<TFigure *> order;
    // The defaulted comparison checks the figure pointers as well as the bytes, so equal content
    // held in new objects still counts as different.
    bool operator==(const DesignSnapshot &) const = default;
};

inline DesignSnapshot TakeSnapshot(const TEinzelEtikett &design)
{
    DesignSnapshot snapshot;
    // The writer saves into the byte array in memory, which gives the same record that SaveAll
    // writes to a file.
    QBuffer buffer(&snapshot.bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    design.SaveAll(writer);
    snapshot.order = design.FigureList().Figures();
    return snapshot;
}
