#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The translatable texts of one widget or action, under the property names of
// the language tables:
//   Caption  window title, button/label/action text, menu and group-box title,
//            tab text of a tab widget's page
//   Hint     tool tip and status tip, written "tool tip|status text"
//   Text     line-edit text, editable combo-box text
//   Title    wizard-page title
//   Items    combo-box and list-widget items (one key per item: Items0, ...)
//   Tabs     tab-bar tabs
//   Lines    lines of a plain or rich text edit
namespace ComponentTexts {

// The text properties of |object|; |isWindow| makes "Caption" the window title.
QStringList textProperties(const QObject &object, bool isWindow);
QString text(const QObject &object, const QString &property, bool isWindow);
void setText(QObject &object, const QString &property, const QString &value, bool isWindow);

QStringList listProperties(const QObject &object);
QStringList items(const QObject &object, const QString &property);
// Replaces item |index|, or appends when |index| is the item count.
void setItem(QObject &object, const QString &property, qsizetype index, const QString &value);

// Splits a hint into its tool tip (before the first "|") and status text
// (after it); a hint without "|" is both.
QString shortHint(const QString &hint);
QString longHint(const QString &hint);

} // namespace ComponentTexts
