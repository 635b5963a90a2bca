// The printer: writes a value to an output stream in the write form (reads back as the same datum where
// the datum has a written form), the display form (strings and characters raw) or the binary form of
// type bytes below. KschEvalString prints results in the write form; error reports print offending values
// and expressions in the display form.
//
// Binary form: a type byte, then the value's bytes (multi-byte integers big-endian unless said):
//   0 symbol        4 bytes: the symbol's serial number (unique while the process runs)
//   1 small integer 4 bytes
//   2 empty list, 3 false, 4 true
//   5 single-byte character: 1 byte;  6 double-byte character: 2 bytes
//   7 string, 8 string with double-byte text: 3 bytes length, the bytes (no NUL)
//   9 vector        3 bytes count, the elements
//  10 long integer  1 byte sign (1 negative), 3 bytes digit count, the 16-bit digits least significant
//                   first, each low byte first
//  11 single float  4 bytes little-endian;  12 double  8 bytes little-endian
//  13 list          the elements, then byte 14 and the final cdr (the empty list for a proper list)
// The unspecified value and the end-of-file object are written as their texts; other heap kinds write
// nothing.
//
// Pairs and vectors are walked with an explicit stack, so deep data cannot exhaust the machine's; printing
// stops when the stream fails (a full buffer), so a circular structure made by host code cannot run on
// into a bounded stream for ever.
#pragma once

#include "scheme/ksch_object.h"

#include <cstddef>
#include <iosfwd>
#include <string>

enum : int {
    kKschPrintDisplay = 0x2,
    kKschPrintOpaqueTrue = 0x4,   // opaque values print as #t
    kKschPrintBinary = 0x8,
};

void KschPrint(KschWord value, std::ostream& out, const int* flags);
// The printed form in at most `limit` bytes, cut with "..." when longer: error reports print offending
// values this way, since a value made at run time can be circular or shared into an enormous tree.
std::string KschPrintBounded(KschWord value, int flags, std::size_t limit);
inline constexpr std::size_t kKschReportValueMax = 4096;
void KschPrintChar(KschWord c, std::ostream& out, int flags);
// Heap objects other than pairs, vectors, strings and numbers.
void KschPrintObject(KschWord object, std::ostream& out, int flags);
