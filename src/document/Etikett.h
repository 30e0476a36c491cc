#pragma once

#include "core/canvas/PYRgnList.h"
#include "document/StockCatalogue.h"
#include "document/Wasserzeichen.h"
#include "platform/Region.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

class TCustomScaler;
class TScaleCanvas;
class TNZRegIniFile;
class TypedValueReader;
class TypedValueWriter;

// A zoom button of the design window's bottom bar: caption and the box it
// zooms to (mm, label coordinates).
struct StockZoomButton
{
    QString caption;
    QRectF box;
};

// A label stock: the sheet, a regular grid of equal labels, the orientation in
// which one label is designed, and the named outlines inside the label area
// (rings of CD sheets, inlay parts) that clip figures and serve as zoom
// targets. All lengths in millimetres. Which guide and special behaviour a
// stock gets is decided from its name and id through the stock catalogue.
//
// Invariants: Landscape is 0 while the orientation is locked; Turned and
// BackSide are false unless the capabilities allow them.
class TEtikett
{
public:
    enum Capability : quint8 { LockedPortrait = 1, TurnAllowed = 2, BackSideAllowed = 4 };

    static inline const QString DefaultName = QStringLiteral("Standard");
    static inline const QString DefaultStockId = QStringLiteral("DIN A4 Seite");
    // Where the stock of a new document is kept in the settings.
    static inline const QString DefaultSection = QStringLiteral("Standard");
    static inline const QString DefaultKey = QStringLiteral("Default");
    // Ids of stocks made from a label product of the template database
    // begin with this; they never take a built-in guide.
    static inline const QString ProductIdPrefix = QStringLiteral("gLabels:");

    explicit TEtikett(const StockCatalogue &catalogue = StockCatalogue::builtIn());

    // A stock of the built-in list, with its caption in the user's language.
    static TEtikett FromCatalogue(
        const CatalogueRow &row, const StockCatalogue &catalogue = StockCatalogue::builtIn());

    void ResetToDefault();

    const QString &Name() const { return m_name; }
    const QString &StockId() const { return m_stockId; }
    float LabelWidth() const { return m_labelWidth; }
    float LabelHeight() const { return m_labelHeight; }
    float MarginLeft() const { return m_marginLeft; }
    float MarginTop() const { return m_marginTop; }
    float GapX() const { return m_gapX; }
    float GapY() const { return m_gapY; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    quint8 Landscape() const { return m_landscape; }
    bool StoredOption() const { return m_storedOption; }
    float CornerRadius() const { return m_cornerRadius; }
    bool BackSide() const { return m_backSide; }
    bool Turned() const { return m_turned; }
    float SheetHeight() const { return m_sheetHeight; }
    float SheetWidth() const { return m_sheetWidth; }
    quint8 Capabilities() const { return m_capabilities; }
    LabelShape Shape() const { return m_shape; }
    float DiscDiameter() const { return m_discDiameter; }
    float HoleDiameter() const { return m_holeDiameter; }
    // A stock made from a label product rather than the catalogue.
    bool IsProduct() const { return m_stockId.startsWith(ProductIdPrefix); }
    const TWasserzeichen &Guide() const { return m_guide; }
    const TPYRgnList &Outlines() const { return m_outlines; }

    // Plain setters, no side effects.
    void SetLabelWidth(float v) { m_labelWidth = v; }
    void SetLabelHeight(float v) { m_labelHeight = v; }
    void SetMarginLeft(float v) { m_marginLeft = v; }
    void SetMarginTop(float v) { m_marginTop = v; }
    void SetGapX(float v) { m_gapX = v; }
    void SetGapY(float v) { m_gapY = v; }
    void SetColumns(int v) { m_columns = v; }
    void SetRows(int v) { m_rows = v; }
    void SetStoredOption(bool v) { m_storedOption = v; }
    void SetCornerRadius(float v) { m_cornerRadius = v; }
    void SetSheetWidth(float v) { m_sheetWidth = v; }
    void SetSheetHeight(float v) { m_sheetHeight = v; }
    // The label's shape; the diameters count for a disc only.
    void SetShape(LabelShape shape, float discDiameter = 0, float holeDiameter = 0);

    // Store and Refresh.
    void SetName(const QString &name);
    void SetStockId(const QString &stockId);
    // Forced to 0 while the orientation is locked.
    void SetLandscape(quint8 landscape);
    // Forced to false unless allowed; Refresh (the outlines move).
    void SetTurned(bool turned);
    // Forced to false unless allowed.
    void SetBackSide(bool backSide);
    void SetCapabilities(quint8 capabilities);

    // The guide id resolved from "Name StockId"; "none" without a special guide.
    QString GuideId() const { return m_guide.GuideId(); }

    // Copies the layout, names, flags and radius of |other|, then Refresh.
    void Assign(const TEtikett &other);
    // Label size, margins, gaps, counts, sheet size, name and id all equal.
    bool SameLayout(const TEtikett &other) const;
    // "Name (w x hmm)", two decimals with the user's decimal separator.
    QString Caption() const;

    // The design area: (0, 0)-(w, h), w and h exchanged in landscape.
    float DesignWidth() const { return m_landscape ? m_labelHeight : m_labelWidth; }
    float DesignHeight() const { return m_landscape ? m_labelWidth : m_labelHeight; }
    QRect DesignRect(const TScaleCanvas &canvas) const;

    // Top-left corner on the sheet of the label with the 1-based |index|,
    // numbered row by row from the top-left.
    QPointF LabelOrigin(int index) const;
    // The area a printed label is clipped to: its cell grown by half the gap
    // towards each neighbour, or by half the margin where it has none.
    QRectF PrintCell(int index) const;

    void DrawSheet(TScaleCanvas &canvas) const;
    void DrawDesignBackground(TScaleCanvas &canvas, bool shadow) const;
    void DrawGuides(TScaleCanvas &canvas) const;
    // The label's outline alone, over whatever was drawn inside it.
    void DrawLabelOutline(TScaleCanvas &canvas) const;
    std::optional<Region> GuideClipRegion(TScaleCanvas &canvas) const;
    // Empties |list| and fills it with the device regions figures are
    // clipped to: the clip outlines, else the stock's fixed clip circles.
    void BuildClipRegions(const TCustomScaler &scaler, QList<Region> &list) const;

    // Catalogue data of the stock's guide, for the design window and printer.
    // Ring centres (mm) for moving and copying between rings, top ring first.
    QList<QPointF> RingCentres() const;
    // The ring whose centre lies nearest to |point| (mm), -1 without rings.
    int NearestRing(QPointF point) const;
    // What moves a selection from ring |from| to ring |to| (mm); (0, 0) for
    // an index without a ring.
    QPointF RingOffset(int from, int to) const;
    // Built-in zoom buttons of a one-label stock without zoom targets.
    QList<StockZoomButton> ZoomButtons() const;
    // The die-cut pieces the printer clips to piece by piece, already
    // mirrored for a turned sheet where the stock says so; grow is in mm.
    QList<PrintPiece> PrintPieces() const;
    double PrintPieceGrow() const;

    // The settings text form: 14 comma-separated items.
    QString DefinitionText() const;
    // False, and the default stock, unless |text| holds exactly 14 valid items.
    bool LoadDefinitionText(const QString &text);
    void StoreDefinition(TNZRegIniFile &settings, const QString &section, const QString &key) const;
    bool LoadDefinition(const TNZRegIniFile &settings, const QString &section, const QString &key);

    // The stock block of a design file.
    void WriteTo(TypedValueWriter &writer) const;
    void ReadFrom(TypedValueReader &reader);

    // Rebuilds the guide, the outlines and the capabilities from the name, id
    // and Turned.
    void Refresh();

    // A layout any stock that reaches a document may have: 1 to 1024 labels
    // per sheet, at least one per row and column, every length a finite
    // number within ten metres. Stocks read from files and settings are
    // checked against it, so a damaged value cannot stall drawing or printing.
    bool IsUsableLayout() const;

private:
    void RebuildOutlines();
    // The guide configured for drawing: generic when the stock has no guide
    // of its own, turned and mirrored as the stock is.
    TWasserzeichen PreparedGuide() const;
    // Splits the stored id into StockId and the extras (corner radius,
    // label shape).
    void TakeIdExtras(const QString &id);
    QString ExtrasText() const;
    void ReadOlderBlock(TypedValueReader &reader, const QString &name);
    const GuideProgram *Program() const { return m_guide.Program(); }
    QPointF MirroredOnSheet(QPointF p) const;
    QRectF MirroredOnSheet(const QRectF &box) const;

    const StockCatalogue *m_catalogue;
    QString m_name;
    QString m_stockId;
    float m_labelWidth = 210;
    float m_labelHeight = 297;
    float m_marginLeft = 0;
    float m_marginTop = 0;
    float m_gapX = 0;
    float m_gapY = 0;
    int m_columns = 1;
    int m_rows = 1;
    quint8 m_landscape = 0;
    bool m_storedOption = false;
    float m_cornerRadius = 0;
    bool m_backSide = false;
    bool m_turned = false;
    float m_sheetHeight = 297;
    float m_sheetWidth = 210;
    LabelShape m_shape = LabelShape::Rectangle;
    float m_discDiameter = 0;
    float m_holeDiameter = 0;
    TWasserzeichen m_guide;
    quint8 m_capabilities = 0;
    TPYRgnList m_outlines;
};
