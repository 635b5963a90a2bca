// The store's exception and its one raising helper: see pk_exception.h.
#include "objectdb/pk_exception.h"

#include <optional>

namespace {

// Raises the store's faults and remembers the latest one. PkRaise builds a PkException, copies it
// into this process-wide optional and then throws it, so a caller that swallowed the exception can
// still learn the code, place and detail through PkLastFault. The copy stays until another raise
// replaces it or PkClearLastFault empties it.
std::optional<PkException> g_lastFault;

}  // namespace

PkException::PkException(std::int32_t code) : m_code(code) {}

PkException::PkException(std::int32_t code, PkFaultSite site, const char* detail,
                         PkSourceLocation where)
    : m_code(code), m_site(site), m_sourceFile(where.file), m_sourceLine(where.line)
{
    m_detail.AssignText(detail);
}

PkException::PkException(const PkException& other)
    : std::exception(other),
      m_code(other.m_code),
      m_site(other.m_site),
      m_sourceFile(other.m_sourceFile),
      m_sourceLine(other.m_sourceLine)
{
    // Left out of the initializer list, so m_detail first starts on the process heap through its
    // default initializer and then takes the other's text.
    m_detail = other.m_detail;
}

PkException& PkException::operator=(const PkException& other)
{
    m_code = other.m_code;
    m_detail = other.m_detail;
    m_site = other.m_site;
    m_sourceFile = other.m_sourceFile;
    m_sourceLine = other.m_sourceLine;
    return *this;
}

const char* PkException::TextOf(std::int32_t code)
{
    switch (code) {
    case kPkFaultClassId: return "Illegal ClassID";
    case kPkFaultLoadObject: return "Illegal Load Object";
    case kPkFaultDatabaseId: return "Illegal DatabaseID";
    case kPkFaultRodPosition: return "Illegal File position of rod";
    case kPkFaultRodTable: return "Illegal Rodtable Initialize";
    case kPkFaultFreeBlock: return "Illegal FreeBlk";
    case kPkFaultAlignment: return "Illegal Alloc Aligenement";
    case kPkFaultFileSize: return "Illegal FileSize";
    // kPkFaultOutsideTransaction (8) has no case, so it gets this text too.
    default: return "Unknown kpos error";
    }
}

const char* PkException::what() const noexcept { return TextOf(m_code); }

void PkRaise(std::int32_t code, PkFaultSite site, const char* detail, PkSourceLocation where)
{
    PkException fault(code, site, detail, where);
    // Recorded before the throw, so a handler already finds it in PkLastFault.
    g_lastFault = fault;
    throw fault;
}

// The pointer leads into the optional itself: a later raise changes what it shows, and
// PkClearLastFault ends its use.
const PkException* PkLastFault() { return g_lastFault ? &*g_lastFault : nullptr; }

void PkClearLastFault() { g_lastFault.reset(); }
