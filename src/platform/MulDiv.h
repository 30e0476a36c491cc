#pragma once

// a * b / c in 64 bits, rounded to the nearest integer with halves away from
// zero, as the Windows MulDiv that sizes, bands and font heights were
// defined with. Answers -1 when c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);
