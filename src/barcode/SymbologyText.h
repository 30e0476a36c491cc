#pragma once

#include <QChar>
#include <QString>

// Small text rules the symbologies share.

// (10 - S mod 10) mod 10 for S the sum of the digits weighted from the right:
// the rightmost by |weightOfLast|, then alternately |otherWeight|.
int DecimalCheckDigit(const QString &digits, int weightOfLast, int otherWeight);
bool AllDigits(const QString &text);
// Editing keys (below 32) and any key with Ctrl held pass every filter.
bool PassesAlways(QChar key, bool controlHeld);
