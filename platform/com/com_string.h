// Strings that cross a dispatch interface: 16-bit, length-prefixed, zero-terminated blocks owned by whoever
// the interface's rules name (an argument stays the caller's, a result or an out-parameter becomes the
// caller's, which frees it once with ComFreeString).
//
// Layout of one block (what ComAllocString returns points at the first unit):
//   offset -4   4   byte length of the text, without the terminator (host byte order)
//   offset  0   2n  the n 16-bit units of the text
//   offset 2n   2   terminating zero unit
// A null string stands for the empty string everywhere.
//
// Byte strings convert through a code page: 932 (Shift-JIS), 1252 (Western) or 65001 (UTF-8). The
// thread code page is the one the control uses in both directions, so that a name handed to the host
// comes back as the same bytes. File-system paths are not texts of a code page: they cross in the
// file-system encoding (ComStringFromPath, ComPathFromString), whatever the thread code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

using ComChar = char16_t;
using ComString = ComChar*;

constexpr int kComCodePageJapanese = 932;
constexpr int kComCodePageWestern = 1252;
constexpr int kComCodePageUtf8 = 65001;

// A new string with the units of text up to its zero unit; null for null text or when memory runs out.
ComString ComAllocString(const ComChar* text);
// A new string of length units copied from text (zeros when text is null); null when memory runs out or
// the length cannot be stored.
ComString ComAllocStringLen(const ComChar* text, std::uint32_t length);
// A new string of the UTF-16 text.
ComString ComAllocString(std::u16string_view text);
// Frees a string made by the functions above; null is ignored.
void ComFreeString(ComString text);
// Units of the text (from its prefix); 0 for null.
std::uint32_t ComStringLen(const ComChar* text);
// The text as a view (empty for null).
std::u16string_view ComStringView(const ComChar* text);

// The calling thread's code page, 1252 until set.
int ComThreadCodePage();
void ComSetThreadCodePage(int codePage);

// Bytes in codePage to a new string; a byte sequence the code page does not define becomes "?" for each
// byte. Null for null bytes or an unknown code page.
ComString ComStringFromBytes(const char* bytes, int codePage);
ComString ComStringFromBytes(std::string_view bytes, int codePage);
// The text in codePage; a character the code page cannot write becomes "?". Empty for null.
std::string ComBytesFromString(const ComChar* text, int codePage);

// A file-system path: its bytes as the file system takes them. A handler that takes or answers one (see
// com_dispatch_map.h) converts it with the functions below. Made from bytes without ceremony, so that a
// handler's direct callers pass file names as they hold them.
struct ComPath {
    ComPath() = default;
    ComPath(std::string path) : bytes(std::move(path)) {}
    ComPath(const char* path) : bytes(path ? path : "") {}
    std::string bytes;
};

// A file-system path (UTF-8 bytes as Linux names files) as a string. A byte that is not part of a valid
// UTF-8 sequence becomes the lone unit 0xDC00 + byte, so that every byte string survives the way back
// exactly. Null for null bytes.
ComString ComStringFromPath(std::string_view bytes);
ComString ComStringFromPath(const char* bytes);
// The path bytes of a string: UTF-8, with a lone unit 0xDC80-0xDCFF written back as the byte it stands
// for; any other lone surrogate becomes "?". Empty for null.
std::string ComPathFromString(const ComChar* text);
// The same for UTF-16 held elsewhere (a host's own string class).
std::string ComPathFromUnits(std::u16string_view units);
std::u16string ComUnitsFromPath(std::string_view bytes);
