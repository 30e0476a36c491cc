/*
 * Adapts a TChild to the DesignWindow interface the main window uses. CreateChildWindow makes a
 * TChild for the frame and wraps it, and every override forwards to that child. Stock and zoom are
 * read through the child's document and design view. The wrapper holds the child only through a
 * QPointer and never deletes it: the MDI area owns the widget once it is shown, and this object
 * may outlive it.
 */
#include "app/ChildWindow.h"

#include "app/Child.h"
#include "core/view/PYWindow.h"
#include "document/LabelDocument.h"

#include <QPointer>

namespace {

// The main window's view of a TChild. The TChild itself lives in the MDI
// area; this object only forwards to it.
class ChildWindow final : public DesignWindow
{
public:
    // The TChild is made here and handed out through Widget(); from then on the main window, not
    // this wrapper, decides its lifetime.
    explicit ChildWindow(MasterFrame &frame)
        : m_child(new TChild(frame))
    { }

    // Dereferences the QPointer, so this and every forwarding call below are only valid while the
    // TChild still exists.
    QWidget &Widget() override { return *m_child; }
    QString FileName() const override { return m_child->FileName(); }
    void SetFileName(const QString &path) override { m_child->SetFileName(path); }
    bool Named() const override { return m_child->Named(); }
    void SetNamed(bool named) override { m_child->SetNamed(named); }
    bool Modified() const override { return m_child->Modified(); }
    bool CloseQuery() override { return m_child->CanClose(); }

    void LoadFile(const QString &path) override { m_child->LoadFile(path); }
    void ApplyStock(const TEtikett &stock) override { m_child->ApplyStock(stock); }
    const TEtikett &Stock() const override { return m_child->Document().Stock(); }
    // Laying the window out for its own stock again fits the page to the
    // view's present size and sets the rulers.
    void FitPage() override
    {
        // The stock is copied first, so the argument stays valid whatever ApplyStock does to the
        // document's own stock while it lays the window out again for the view's present size.
        const TEtikett stock = m_child->Document().Stock();
        m_child->ApplyStock(stock);
    }

    bool RunCommand(const QString &name) override { return m_child->RunCommand(name); }
    CommandState StateOf(const QString &name) const override { return m_child->StateOf(name); }
    int Tool() const override { return m_child->Tool(); }
    void SetTool(int tool, const QString &autoShapeClass) override { m_child->SetTool(tool, autoShapeClass); }

    void ApplyPenColor(TColor color) override { m_child->ApplyPenColor(color); }
    void ApplyPenWidth(float millimetres) override { m_child->ApplyPenWidth(millimetres); }
    void ApplyFillColor(TColor color) override { m_child->ApplyFillColor(color); }
    void ApplyFill(const TFillData &fill) override { m_child->ApplyFill(fill); }
    void ApplyFontName(const QString &name) override { m_child->ApplyFontName(name); }
    void ApplyFontSize(int points) override { m_child->ApplyFontSize(points); }
    void ApplyFontStyle(int style, int changed) override { m_child->ApplyFontStyle(style, changed); }
    void ApplyFontColor(TColor color) override { m_child->ApplyFontColor(color); }
    void ApplyTextAlign(int horizontal, int vertical) override
    {
        m_child->ApplyTextAlign(horizontal, vertical);
    }

    // The interface passes a double and TChild::ZoomBy takes a float, so the delta is narrowed
    // here.
    void ZoomBy(double delta) override { m_child->ZoomBy(float(delta)); }
    // Zoom() is a factor, so 1.0 reports 100 percent and 0.5 reports 50.
    double ZoomPercent() const override { return m_child->DesignView().Zoom() * 100.0; }
    void SetZoomPercent(double percent) override { m_child->SetZoomPercent(percent); }
    void Repaint() override { m_child->Repaint(); }
    void FocusView() override { m_child->DesignView().setFocus(); }

private:
    // Owned by the MDI area once shown (see DesignWindow::Widget).
    QPointer<TChild> m_child;
};

} // namespace

std::unique_ptr<DesignWindow> CreateChildWindow(MasterFrame &frame)
{
    // The caller owns the wrapper; the TChild inside it is left to the MDI area.
    return std::make_unique<ChildWindow>(frame);
}
