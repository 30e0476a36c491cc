#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// Formats a message pattern the way the language texts are written:
// "%" [index ":"] ["-"] [width] ["." precision] type, with the types
//   d  integer (precision: minimum digits)     u  unsigned integer
//   x  hexadecimal, upper case                  s  text (precision: maximum length)
//   f  fixed-point (precision default 2)        e  scientific
//   g  shortest of both (precision default 15)  n  fixed-point with digit grouping
// and "%%" for a percent sign. An index addresses an argument from 0 and the
// following specifiers continue after it. Numbers use the user's locale.
//
// Answers nothing when the pattern is malformed, an argument is missing or
// has the wrong type, so callers can fall back to the unformatted text.
std::optional<QString> applyFormat(const QString &pattern, const QVariantList &arguments);
