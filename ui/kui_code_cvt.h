// Conversion between the multibyte text of the system (the ANSI code page: Shift-JIS, code page 932, on
// Japanese systems, else code page 1252) and the 16-bit units in which the UI layer keeps editable text.
// CodeCvt converts byte for byte (a byte widens to one unit, a unit keeps its low byte); LocaleCvt
// converts through the code page with iconv and fails (null) on text the code page cannot carry. The
// process converter is a LocaleCvt (kui_statics.h), and KuiBytesToWide and KuiWideToBytes fall back to the
// byte-for-byte conversion when it fails, so that every byte survives a round trip.
//
// Every converter answers a new zero-terminated block that the caller frees with delete[], and stores the
// units or bytes written, without the terminator, through its last argument.
#pragma once

#include <cstdint>

using KuiWChar = std::uint16_t;

class CodeCvt {
public:
    virtual ~CodeCvt() = default;
    virtual char* ToBytes(const KuiWChar* units, int count, int* outLength);
    virtual KuiWChar* ToWide(const char* bytes, int count, int* outLength);
};

class LocaleCvt : public CodeCvt {
public:
    // A null input gives null and length 0; zero bytes or units give an empty block.
    char* ToBytes(const KuiWChar* units, int count, int* outLength) override;
    KuiWChar* ToWide(const char* bytes, int count, int* outLength) override;
};

// The ANSI code page of the process: 932 when the process code set is Shift-JIS, else 1252.
int KuiAnsiCodePage();

KuiWChar* KuiBytesToWide(const char* bytes, int count, int* outLength);
char* KuiWideToBytes(const KuiWChar* units, int count, int* outLength);
// Units before the first zero unit; 0 for null.
int KuiWideLength(const KuiWChar* units);
