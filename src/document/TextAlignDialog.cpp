/*
 * Builds the text alignment dialog from two radio groups and, when a preview painter is installed,
 * a preview that repaints on each toggle. Alignment reads the position of the checked button in
 * each group, and SetAlignment checks the buttons by index. The painter lives in one
 * function-local static shared by all dialogs. Each dialog decides at construction whether it gets
 * a preview.
 */
#include "document/TextAlignDialog.h"

#include "document/DialogRadioGroup.h"

#include "platform/Canvas.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace {

// Gives the position of the first checked button, or 0 when none is checked.
template<size_t N> int CheckedIndex(const std::array<QRadioButton *, N> &buttons)
{
    const auto found
        = std::find_if(buttons.begin(), buttons.end(), [](QRadioButton *b) { return b->isChecked(); });
    return found == buttons.end() ? 0 : int(found - buttons.begin());
}

// A function-local static, created on first use and shared by every dialog and preview.
TextAlignDialog::PreviewPainter &previewPainter()
{
    static TextAlignDialog::PreviewPainter painter;
    return painter;
}

// The sample text in the chosen alignment, drawn by the installed painter.
class AlignPreview : public QWidget
{
public:
    AlignPreview(TextAlignDialog &dialog, QWidget *parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
        setObjectName(QStringLiteral("pbPreview"));
        setMinimumSize(200, 110);
    }

protected:
    // Paints a white background and a dotted grey frame just outside a box inset by 6 pixels, then
    // lets the painter draw the sample with the dialog's current alignment.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        TCanvas canvas(&painter);
        const QRect box = rect().adjusted(6, 6, -6, -6);
        canvas.setPen(TPen(0xC0C0C0, 1, TPenStyle::Dot));
        canvas.setBrush(TBrush(0, TBrushStyle::Clear));
        canvas.Rectangle(box.left() - 1, box.top() - 1, box.right() + 2, box.bottom() + 2);
        // Tested again here because SetPreviewPainter may later install an empty function.
        if (previewPainter())
            previewPainter()(canvas, box, m_dialog.Alignment());
    }

private:
    TextAlignDialog &m_dialog;
};

} // namespace

void TextAlignDialog::SetPreviewPainter(PreviewPainter painter)
{
    previewPainter() = std::move(painter);
}

TextAlignDialog::TextAlignDialog(const TTextAlignment &alignment, QWidget *parent)
    : TLocalizerForm(parent, QStringLiteral("TextAlignDialog"))
{
    // Built-in texts are German; the language files replace them.
    setObjectName(QStringLiteral("TextAlignDialog"));
    setWindowTitle(QStringLiteral("Textausrichtung"));
    static const RadioChoice horizontalChoices[] = {
        { "rbLeft", "Links" },
        { "rbCentre", "Zentriert" },
        { "rbRight", "Rechts" },
        { "rbJustify", "Blocksatz" },
    };
    static const RadioChoice verticalChoices[] = {
        { "rbTop", "Oben" },
        { "rbMiddle", "Mitte" },
        { "rbBottom", "Unten" },
    };
    auto *groups = new QHBoxLayout;
    groups->addWidget(
        MakeRadioGroup(this, "gbHorizontal", QStringLiteral("Horizontal"), horizontalChoices, horizontal));
    groups->addWidget(
        MakeRadioGroup(this, "gbVertical", QStringLiteral("Vertikal"), verticalChoices, vertical));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    // Only a painter installed before construction gives a preview; otherwise pbPreview stays
    // null.
    if (previewPainter()) {
        pbPreview = new AlignPreview(*this, this);
        layout->addWidget(pbPreview, 1);
        // Toggling fires for both the button that loses the check and the one that gains it;
        // update() merges the two into one paint.
        for (QRadioButton *button : horizontal)
            connect(button, &QRadioButton::toggled, pbPreview, qOverload<>(&QWidget::update));
        for (QRadioButton *button : vertical)
            connect(button, &QRadioButton::toggled, pbPreview, qOverload<>(&QWidget::update));
    }
    layout->addLayout(createOkCancelRow());
    // Called after the connections, so the initial check also schedules a paint of the preview.
    SetAlignment(alignment);
}

TTextAlignment TextAlignDialog::Alignment() const
{
    return TTextAlignment { CheckedIndex(horizontal), CheckedIndex(vertical) };
}

void TextAlignDialog::SetAlignment(const TTextAlignment &alignment)
{
    // Out-of-range values are clamped: Horizontal 7 checks the last button (index 3), and -1
    // checks the first.
    horizontal[size_t(std::clamp(alignment.Horizontal, 0, int(horizontal.size()) - 1))]->setChecked(true);
    vertical[size_t(std::clamp(alignment.Vertical, 0, int(vertical.size()) - 1))]->setChecked(true);
}
