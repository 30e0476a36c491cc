#pragma once

#include <QString>
#include <QStringList>

// The comma-separated list form of settings values and file extras: items
// separated by commas; an item that is empty or holds a blank, a control
// character, a comma or a double quote is written in double quotes with inner
// quotes doubled. Reading also splits unquoted items at blanks, so texts
// written by older versions read the same.
namespace CommaText {

QString join(const QStringList &items);
QStringList split(const QString &text);

} // namespace CommaText
