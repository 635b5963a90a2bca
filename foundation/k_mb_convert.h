// Conversions between Shift-JIS, EUC-JP and JIS codes of JIS X 0208 text: one character at a time, and
// whole zero-terminated strings. The pair conversions are the row-and-cell arithmetic of the standard;
// every pair inside the accepted ranges is converted, assigned or not. All results are 0 on success
// and -1 for bytes outside the accepted ranges (nothing is stored then); the string forms stop there.
#pragma once

#include <cstdint>

// One Shift-JIS pair to EUC-JP. Refused: first byte outside 0x81-0x9F and 0xE0-0xEA, second byte outside
// 0x40-0xFC or 0x7F, and the unassigned stretches 0x823E-0x824E, 0x83DE-0x843E, 0x84CE-0x889E,
// 0x987F-0x989E and everything from 0xEAAE on.
int KMbSjisToEuc(const unsigned char* src, unsigned char* dst);
// One EUC-JP pair (both bytes 161-254) to Shift-JIS.
int KMbEucToSjis(const unsigned char* src, unsigned char* dst);
// A Shift-JIS code as a 16-bit value (first byte in the high half) to the JIS code in the same form;
// the output is left untouched on failure.
int KMbSjisToJisSwapped(const std::uint16_t* src, std::uint16_t* dst);
// One EUC-JP character to two JIS bytes: a pair above 160 loses bit 7 of both bytes; 142 and a katakana
// byte (161-223) give that byte and 0 (-1 for another byte); 143 copies the next two bytes; anything else
// gives the byte and 0.
int KMbEucToJis(const unsigned char* src, unsigned char* dst);

// Whole strings into a buffer of dstSize bytes: ASCII is copied, half-width katakana takes (or loses)
// the EUC prefix 142, other bytes convert as pairs. Returns the bytes stored including the NUL (0 for an
// empty input), or -1 at the first bad pair or when the result would not fit in dstSize bytes.
int KMbSjisToEucString(const char* src, char* dst, int dstSize);
int KMbEucToSjisString(const char* src, char* dst, int dstSize);

// Copies between Shift-JIS and the process code set (a plain copy except in the EUC code set 513).
// Return the length of dst, or -1 for a bad pair or when the result would not fit in dstSize bytes.
int KMbFromSjis(const char* src, char* dst, int dstSize);
int KMbToSjis(const char* src, char* dst, int dstSize);
