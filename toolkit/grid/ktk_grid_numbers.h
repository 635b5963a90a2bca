// Reading numbers in cell texts: a decimal real number (sign, digits with an optional fraction, an optional
// exponent; no hexadecimal, infinity or NaN) and a base-10 integer.
#pragma once

#include <cstddef>

// The length of the decimal number at the start of text (after white space), 0 when there is none; its value
// and the count of decimals written (after the point, less the exponent, at least 0).
std::size_t KtkGridReadDecimal(const char* text, double& value, int& decimals);
// 1 when the text reads completely as a decimal real number (kind 2) or a base-10 integer (kind 3), where
// reading may also stop at a control character.
int KtkGridReadsAsNumber(const char* text, int integer);
