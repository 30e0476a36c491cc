#pragma once

#include "app/CommandState.h"
#include "platform/Color.h"

#include <QString>

#include <functional>
#include <memory>

class MasterFrame;
class QWidget;
class TEtikett;
class TFillData;

// What the main window asks of one design window. The main window never
// needs the window's class: commands go by the name of their menu item, the
// tool bar's values through the Apply calls. The design window itself is
// Widget(), shown in the main window's MDI area; it closes (and answers its
// close query) like any widget, and this object dies with it.
class DesignWindow
{
public:
    virtual ~DesignWindow() = default;

    // Made without a parent; the main window puts it into its MDI area, or
    // deletes it when the window is discarded (a file that cannot be read).
    // This object never deletes it, and may die after it.
    virtual QWidget &Widget() = 0;

    virtual QString FileName() const = 0;
    // The caption becomes the file-name part.
    virtual void SetFileName(const QString &path) = 0;
    // True once the file name was chosen by the user (opened or saved as).
    virtual bool Named() const = 0;
    virtual void SetNamed(bool named) = 0;
    virtual bool Modified() const = 0;
    // The unsaved-changes question: true when the window may close. Answering
    // "No" discards the changes, so a second query does not ask again.
    virtual bool CloseQuery() = 0;

    // Reads a design file into the window; throws LocalizedError with the
    // user's message when it cannot.
    virtual void LoadFile(const QString &path) = 0;
    // Lays the window out for the stock: view size, sheet menus, bottom bar.
    virtual void ApplyStock(const TEtikett &stock) = 0;
    // The stock the window's document uses now.
    virtual const TEtikett &Stock() const = 0;
    // Fits the page into the view.
    virtual void FitPage() = 0;

    // A command named like its menu item ("mnuGruppieren"); false when the
    // window has no such command.
    virtual bool RunCommand(const QString &menuItemName) = 0;
    virtual CommandState StateOf(const QString &menuItemName) const = 0;

    virtual int Tool() const = 0;
    virtual void SetTool(int tool, const QString &autoShapeClass = QString()) = 0;

    virtual void ApplyPenColor(TColor color) = 0;
    virtual void ApplyPenWidth(float millimetres) = 0;
    virtual void ApplyFillColor(TColor color) = 0;
    virtual void ApplyFill(const TFillData &fill) = 0;
    virtual void ApplyFontName(const QString &name) = 0;
    virtual void ApplyFontSize(int points) = 0;
    // |style|: bold 1, italic 2, underline 4; |changed|: bold 1, italic 2,
    // underline 3.
    virtual void ApplyFontStyle(int style, int changed) = 0;
    virtual void ApplyFontColor(TColor color) = 0;
    virtual void ApplyTextAlign(int horizontal, int vertical) = 0;

    virtual void ZoomBy(double delta) = 0;
    // The view's zoom as a percentage (100 is the original size); setting it
    // keeps the centre of the view.
    virtual double ZoomPercent() const { return 100; }
    virtual void SetZoomPercent(double percent) { Q_UNUSED(percent); }
    virtual void Repaint() = 0;
    // Gives the keyboard focus back to the design view.
    virtual void FocusView() = 0;
};

// Makes the design window of a new document with the default stock and one
// empty design, inside |frame|.
using DesignWindowFactory = std::function<std::unique_ptr<DesignWindow>(MasterFrame &frame)>;
