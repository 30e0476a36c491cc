#pragma once

#include "core/view/GridSteps.h"
#include "figures/FigureTools.h"
#include "platform/Color.h"

#include <QString>

class QWidget;
class TFillData;

// The tool bar's current values: the defaults of new figures and the values
// the tool bar applies to a selection.
// What a design window needs of the main window that holds it. The main
// window implements it; tests use a small fake.
class MasterFrame
{
public:
    virtual ~MasterFrame() = default;

    virtual ToolDefaults Defaults() const = 0;
    // The fill last chosen through the fill button's extra entries.
    virtual const TFillData &CurrentFill() const = 0;

    // True while the main window is moved or sized: designs draw outlines.
    virtual bool FrameMoving() const = 0;
    virtual bool PaintOffscreen() const = 0;
    // Lines and curves of the design window drawn antialiased; only the
    // screen picture changes, never what prints or is exported.
    virtual bool SmoothDrawing() const { return false; }
    virtual bool ShowGrid() const = 0;
    virtual bool ShowPrinterMargins() const = 0;
    // The grid and angle steps of every design view; they live as long as
    // the frame.
    virtual const GridSteps &Steps() const { return GridSteps::Defaults(); }

    // The refresh of command states runs once after the current action.
    virtual void RequestRefresh() = 0;
    virtual void ShowStatusText(const QString &text) = 0;
    // A saved document enters the recent-files list.
    virtual void AddRecentFile(const QString &path) = 0;
    // The select tool button goes down (after a creation or a context menu).
    virtual void ToolChanged(int tool) = 0;

    // New and Open of the design window are the main window's.
    virtual void NewDocument() = 0;
    virtual void OpenDocumentDialog() = 0;
    virtual void CentreOverFrame(QWidget &dialog) const = 0;
    virtual void SetFrameSize(int width, int height) = 0;
    // The path lies on a read-only medium: such documents save through
    // Save as.
    virtual bool IsOnCdRom(const QString &path) const = 0;
};
