/*
 * Reads and writes the translatable texts of Qt widgets and actions under the property names of
 * the language tables. Each public accessor dispatches on the property name, then tries
 * qobject_cast against a fixed list of types, so the first type that matches decides which Qt
 * property is used. Each getter and its setter test the types in the same order, so a text that is
 * read can be written back to the same place. Hints pack the tool tip and the status tip into one
 * "tip|status" string.
 */
#include "core/localisation/ComponentTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWizardPage>

namespace ComponentTexts {
namespace {

// These names form the second part of table keys such as "name.Caption" and "name.Items0", so they
// must match the language tables.
const QString Caption = QStringLiteral("Caption");
const QString Hint = QStringLiteral("Hint");
const QString Text = QStringLiteral("Text");
const QString Title = QStringLiteral("Title");
const QString Items = QStringLiteral("Items");
const QString Tabs = QStringLiteral("Tabs");
const QString Lines = QStringLiteral("Lines");

// The tab widget showing |widget| as one of its pages, and the page's index.
std::pair<QTabWidget *, int> tabPageOf(const QObject &object)
{
    // A tab widget's page is a child of a QStackedWidget whose parent is the QTabWidget. When
    // indexOf gives -1, the pair's first member is nullptr, and callers test only that member.
    auto *widget = qobject_cast<QWidget *>(const_cast<QObject *>(&object));
    auto *stack = widget ? qobject_cast<QStackedWidget *>(widget->parentWidget()) : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(widget) : -1;
    return { index >= 0 ? tabs : nullptr, index };
}

bool hasCaption(const QObject &object, bool isWindow)
{
    // Separators carry no text, so they get no Caption.
    if (const auto *action = qobject_cast<const QAction *>(&object))
        return !action->isSeparator();
    return isWindow || qobject_cast<const QMenu *>(&object) || qobject_cast<const QAbstractButton *>(&object)
        || qobject_cast<const QLabel *>(&object) || qobject_cast<const QGroupBox *>(&object)
        || qobject_cast<const QDockWidget *>(&object) || qobject_cast<const QMdiSubWindow *>(&object)
        || tabPageOf(object).first;
}

QString caption(const QObject &object, bool isWindow)
{
    // A menu is tested before isWindow, so a menu reports its title and not its window title.
    if (const auto *menu = qobject_cast<const QMenu *>(&object))
        return menu->title();
    if (isWindow)
        return static_cast<const QWidget &>(object).windowTitle();
    if (const auto *action = qobject_cast<const QAction *>(&object))
        return action->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&object))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(&object))
        return label->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(&object))
        return box->title();
    if (const auto [tabs, index] = tabPageOf(object); tabs)
        return tabs->tabText(index);
    // Widgets with no more specific text, such as dock widgets and MDI subwindows, use their
    // window title.
    if (const auto *widget = qobject_cast<const QWidget *>(&object))
        return widget->windowTitle();
    return QString();
}

// The order matches caption(), so a value read from one Qt property is written back to that same
// property.
void setCaption(QObject &object, const QString &value, bool isWindow)
{
    if (auto *menu = qobject_cast<QMenu *>(&object))
        menu->setTitle(value);
    else if (isWindow)
        static_cast<QWidget &>(object).setWindowTitle(value);
    else if (auto *action = qobject_cast<QAction *>(&object))
        action->setText(value);
    else if (auto *button = qobject_cast<QAbstractButton *>(&object))
        button->setText(value);
    else if (auto *label = qobject_cast<QLabel *>(&object))
        label->setText(value);
    else if (auto *box = qobject_cast<QGroupBox *>(&object))
        box->setTitle(value);
    else if (const auto [tabs, index] = tabPageOf(object); tabs)
        tabs->setTabText(index, value);
    else if (auto *widget = qobject_cast<QWidget *>(&object))
        widget->setWindowTitle(value);
}

// What Qt shows as an action's tool tip when none is set: its text without
// mnemonics and ellipsis.
QString automaticToolTip(const QAction &action)
{
    // "&Open..." becomes "Open". Because i still advances after a removal, a doubled "&&" leaves a
    // single "&".
    QString text = action.text();
    text.remove(QLatin1String("..."));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&')
            text.remove(i, 1);
    }
    return text.trimmed();
}

QString hint(const QObject &object)
{
    QString tip;
    QString status;
    if (const auto *action = qobject_cast<const QAction *>(&object)) {
        tip = action->toolTip();
        status = action->statusTip();
        // A tool tip equal to the one Qt derives from the action's text is treated as unset, so
        // only explicitly set tips are reported.
        if (tip == automaticToolTip(*action))
            tip.clear();
    } else if (const auto *widget = qobject_cast<const QWidget *>(&object)) {
        tip = widget->toolTip();
        status = widget->statusTip();
    }
    // Tip "Save" with status "Save the file" gives "Save|Save the file". An empty status, or one
    // equal to the tip, gives the tip alone.
    if (status.isEmpty() || status == tip)
        return tip;
    return tip + u'|' + status;
}

void setHint(QObject &object, const QString &value)
{
    if (auto *action = qobject_cast<QAction *>(&object)) {
        // A hint without "|" sets both tips to the whole string.
        action->setToolTip(shortHint(value));
        action->setStatusTip(longHint(value));
    } else if (auto *widget = qobject_cast<QWidget *>(&object)) {
        widget->setToolTip(shortHint(value));
        widget->setStatusTip(longHint(value));
    }
}

const QComboBox *editableCombo(const QObject &object)
{
    const auto *combo = qobject_cast<const QComboBox *>(&object);
    // A non-editable combo box has no free text, only items, so it gets no Text property.
    return combo && combo->isEditable() ? combo : nullptr;
}

QString plainText(const QObject &object)
{
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(&object))
        return edit->toPlainText();
    if (const auto *edit = qobject_cast<const QTextEdit *>(&object))
        return edit->toPlainText();
    return QString();
}

void setPlainText(QObject &object, const QString &text)
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(&object))
        edit->setPlainText(text);
    else if (auto *edit = qobject_cast<QTextEdit *>(&object))
        edit->setPlainText(text);
}

} // namespace

QString shortHint(const QString &hint)
{
    // "Open|Opens a file" splits into "Open" and "Opens a file". Only the first bar splits, so any
    // later bars stay in the status text.
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QStringList textProperties(const QObject &object, bool isWindow)
{
    QStringList names;
    if (hasCaption(object, isWindow))
        names << Caption;
    // Every widget and every action offers Hint, even when both of its tips are empty.
    if (qobject_cast<const QWidget *>(&object) || qobject_cast<const QAction *>(&object))
        names << Hint;
    if (qobject_cast<const QLineEdit *>(&object) || editableCombo(object))
        names << Text;
    if (qobject_cast<const QWizardPage *>(&object))
        names << Title;
    return names;
}

QString text(const QObject &object, const QString &property, bool isWindow)
{
    if (property == Caption)
        return caption(object, isWindow);
    if (property == Hint)
        return hint(object);
    if (property == Text) {
        if (const auto *edit = qobject_cast<const QLineEdit *>(&object))
            return edit->text();
        // The combo box's current text is read only when it is editable. For any other object,
        // Text yields an empty string.
        if (const QComboBox *combo = editableCombo(object))
            return combo->currentText();
    }
    if (property == Title) {
        if (const auto *page = qobject_cast<const QWizardPage *>(&object))
            return page->title();
    }
    return QString();
}

void setText(QObject &object, const QString &property, const QString &value, bool isWindow)
{
    if (property == Caption)
        setCaption(object, value, isWindow);
    else if (property == Hint)
        setHint(object, value);
    else if (property == Text) {
        if (auto *edit = qobject_cast<QLineEdit *>(&object))
            edit->setText(value);
        else if (editableCombo(object))
            static_cast<QComboBox &>(object).setEditText(value);
    } else if (property == Title) {
        if (auto *page = qobject_cast<QWizardPage *>(&object))
            page->setTitle(value);
    }
}

QStringList listProperties(const QObject &object)
{
    // These checks are tried in this order, and each object reports a single list property.
    if (qobject_cast<const QComboBox *>(&object) || qobject_cast<const QListWidget *>(&object))
        return { Items };
    if (qobject_cast<const QTabBar *>(&object))
        return { Tabs };
    if (qobject_cast<const QPlainTextEdit *>(&object) || qobject_cast<const QTextEdit *>(&object))
        return { Lines };
    return {};
}

QStringList items(const QObject &object, const QString &property)
{
    QStringList result;
    if (property == Items) {
        if (const auto *combo = qobject_cast<const QComboBox *>(&object)) {
            for (int i = 0; i < combo->count(); ++i)
                result << combo->itemText(i);
        } else if (const auto *list = qobject_cast<const QListWidget *>(&object)) {
            for (int i = 0; i < list->count(); ++i)
                result << list->item(i)->text();
        }
    } else if (property == Tabs) {
        if (const auto *bar = qobject_cast<const QTabBar *>(&object)) {
            for (int i = 0; i < bar->count(); ++i)
                result << bar->tabText(i);
        }
    } else if (property == Lines) {
        // Splitting an empty string would give one empty line, so empty text gives an empty list
        // instead.
        const QString text = plainText(object);
        if (!text.isEmpty())
            result = text.split(u'\n');
    }
    return result;
}

void setItem(QObject &object, const QString &property, qsizetype index, const QString &value)
{
    const int i = int(index);
    if (property == Items) {
        if (auto *combo = qobject_cast<QComboBox *>(&object)) {
            // Any index at or past the count appends at the end. Items land in place only when
            // indices arrive in ascending order from 0.
            if (i < combo->count())
                combo->setItemText(i, value);
            else
                combo->addItem(value);
        } else if (auto *list = qobject_cast<QListWidget *>(&object)) {
            if (i < list->count())
                list->item(i)->setText(value);
            else
                list->addItem(value);
        }
    } else if (property == Tabs) {
        if (auto *bar = qobject_cast<QTabBar *>(&object)) {
            if (i < bar->count())
                bar->setTabText(i, value);
            else
                bar->addTab(value);
        }
    } else if (property == Lines) {
        // Each call reads all lines, replaces or appends one, and then replaces the whole document
        // with plain text joined by "\n".
        QStringList lines = items(object, Lines);
        if (i < lines.size())
            lines[i] = value;
        else
            lines << value;
        setPlainText(object, lines.join(u'\n'));
    }
}

} // namespace ComponentTexts
