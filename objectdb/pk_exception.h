// PkException, the exception of the object store, and PkRaise, the one helper through which every
// structural fault is thrown. A fault is a damaged database file (a count, position or tag that cannot be
// right), an unknown class, or a store call made where the store refuses it. The exception carries the code
// whose text `what` gives, the place in our source that found the fault, and the file position or object
// involved; the last raised fault is also kept process-wide for the caller that reports a refused open.
#pragma once

#include "objectdb/pk_string.h"

#include <cstdint>
#include <exception>

// Where in our source a fault was found. As a default argument, Current() names the caller's place.
struct PkSourceLocation {
    static constexpr PkSourceLocation Current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE())
    {
        return PkSourceLocation{file, line};
    }
    const char* file;
    unsigned line;
};

// Codes of PkException; `what` gives their texts. Codes without a text read "Unknown kpos error".
enum : std::int32_t {
    kPkFaultClassId = 0,          // "Illegal ClassID": an image names a class that is not registered
    kPkFaultLoadObject = 1,       // "Illegal Load Object": a class's factory failed on an image
    kPkFaultDatabaseId = 2,       // "Illegal DatabaseID"
    kPkFaultRodPosition = 3,      // "Illegal File position of rod": a record position that cannot be right
    kPkFaultRodTable = 4,         // "Illegal Rodtable Initialize": directory tables damaged or in the wrong state
    kPkFaultFreeBlock = 5,        // "Illegal FreeBlk": a block tag or free-list link that cannot be right
    kPkFaultAlignment = 6,        // "Illegal Alloc Aligenement": a block size that is not a multiple of 32
    kPkFaultFileSize = 7,         // "Illegal FileSize": the file cannot be sized, read or written
    kPkFaultOutsideTransaction = 8,   // a change or root load outside a transaction while checking is on
};

// Where a fault was found in the data: the file position of the record, the object identifier, or both.
struct PkFaultSite {
    std::int64_t position = -1;
    std::int32_t objectId = -1;
};

class PkException : public std::exception {
public:
    explicit PkException(std::int32_t code);
    PkException(std::int32_t code, PkFaultSite site, const char* detail, PkSourceLocation where);
    PkException(const PkException& other);
    PkException& operator=(const PkException& other);

    const char* what() const noexcept override;
    std::int32_t Code() const { return m_code; }
    // A message for the case, when it has one (the mended process ends of the original say what was called).
    const PkString& Detail() const { return m_detail; }
    PkFaultSite Site() const { return m_site; }
    const char* SourceFile() const { return m_sourceFile; }
    std::uint32_t SourceLine() const { return m_sourceLine; }

    static const char* TextOf(std::int32_t code);

private:
    std::int32_t m_code;
    PkString m_detail{PkMemHeap::GetProcHeap()};
    PkFaultSite m_site;
    const char* m_sourceFile = "";
    std::uint32_t m_sourceLine = 0;
};

// Records the fault as the last one and throws it. Every structural fault of the store goes through here.
[[noreturn]] void PkRaise(std::int32_t code, PkFaultSite site = {}, const char* detail = nullptr,
                          PkSourceLocation where = PkSourceLocation::Current());

// The last fault raised in this process, or null; PkClearLastFault forgets it.
const PkException* PkLastFault();
void PkClearLastFault();
