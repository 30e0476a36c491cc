/*
 * Fills an editable combo with the installed families that are not private, paints each row
 * through a delegate that reads the combo's preview text, and sends both list picks and typed
 * entries through Commit. Commit trims the text and checks its length, then SetFontName stores the
 * name and selects a matching row if there is one. Only Commit emits fontNameSelected, so setting
 * a name in code stays silent. Closing the list emits popupClosed once the base class has hidden
 * it.
 */
#include "app/controls/FontNameCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int ItemHeight = 24;

// Draws a family's name in its face, then the combo's preview text in the
// same face and a lighter colour. Symbol faces would turn the name into
// pictures, so their name keeps the list's font.
class FontFamilyDelegate : public QStyledItemDelegate
{
public:
    // The delegate takes the combo as its parent, so it is deleted with the combo and the stored
    // reference never outlives it.
    explicit FontFamilyDelegate(const FontNameCombo &combo)
        : QStyledItemDelegate(const_cast<FontNameCombo *>(&combo))
        , m_combo(combo)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style draws the row with its text cleared, which gives the selection and hover
        // background while the name itself is painted by hand below.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString family = plain.text;
        plain.text.clear();
        const QWidget *view = option.widget;
        (view ? view->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);

        QFont face(family);
        // Names are drawn 20 percent larger than the list font; for example, a 9 pt list font
        // gives 10.8 pt faces.
        face.setPointSizeF(option.font.pointSizeF() * 1.2);
        const bool symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
        const bool selected = option.state & QStyle::State_Selected;
        QRect text = option.rect.adjusted(4, 0, -4, 0);
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(symbol ? option.font : face);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, family);
        // The preview starts 12 pixels after the name, measured in whichever font the name was
        // drawn with.
        text.setLeft(text.left() + painter->fontMetrics().horizontalAdvance(family) + 12);
        // The preview is skipped when it is empty or when the name has already used all the width.
        if (!m_combo.PreviewText().isEmpty() && text.width() > 0) {
            QColor light = painter->pen().color();
            light.setAlphaF(0.55);
            painter->setPen(light);
            painter->setFont(face);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(m_combo.PreviewText(), Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least 24 pixels tall so that the enlarged faces fit.
        size.setHeight(std::max(size.height(), ItemHeight));
        return size;
    }

private:
    const FontNameCombo &m_combo;
};

bool acceptableName(const QString &name)
{
    return !name.isEmpty() && name.size() <= FontNameCombo::MaximumNameLength;
}

} // namespace

FontNameCombo::FontNameCombo(QWidget *parent)
    : QComboBox(parent)
    , m_previewText(QStringLiteral("AaBbYyZz 123"))
{
    setEditable(true);
    // Typed names are not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    // The line edit stops typing at the same limit that acceptableName checks.
    lineEdit()->setMaxLength(MaximumNameLength);
    QStringList families;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            families.append(family);
    }
    addItems(families);
    setItemDelegate(new FontFamilyDelegate(*this));
    view()->setMinimumWidth(360);
    setMinimumContentsLength(14);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    connect(this, &QComboBox::activated, this, [this](int index) { Commit(itemText(index)); });
    // Return and leaving the field both finish an entry; a name picked from
    // the list has been taken by then.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Comparing with the stored name keeps a second editingFinished for the same text from
        // announcing the name again.
        if (currentText().trimmed() != m_fontName)
            Commit(currentText());
    });
}

void FontNameCombo::SetFontName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!acceptableName(trimmed))
        return;
    m_fontName = trimmed;
    // MatchFixedString ignores case; a name with no row keeps the current index, and only the edit
    // text shows it.
    const int index = findText(trimmed, Qt::MatchFixedString);
    if (index >= 0)
        setCurrentIndex(index);
    // The edit text is set after the index, so it shows the name as given even when the row's
    // spelling differs in case.
    setEditText(trimmed);
}

void FontNameCombo::SetPreviewText(const QString &text)
{
    m_previewText = text;
    view()->viewport()->update();
}

// A typed name that cannot be a face name is taken back.
void FontNameCombo::Commit(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!acceptableName(trimmed)) {
        // The last accepted name is put back in the field and nothing is emitted.
        setEditText(m_fontName);
        return;
    }
    SetFontName(trimmed);
    emit fontNameSelected(m_fontName);
}

void FontNameCombo::hidePopup()
{
    QComboBox::hidePopup();
    emit popupClosed();
}
