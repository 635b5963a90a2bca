// The characters of a byte string for text output: drawing code passes byte strings in the design system's
// code set, and a font's character set says how they read. Shift-JIS strings (the Japanese code set, in
// the extended form of the system's first platform) and single-byte strings (the Western code page) are
// converted to Unicode code points through the C library's iconv. A byte that does not convert gives
// U+FFFD and the conversion goes on at the next byte.
#pragma once

#include <string>

enum class GdiCharset { SingleByte, ShiftJis };

std::u32string GdiDecodeText(const char* text, int length, GdiCharset charset);
