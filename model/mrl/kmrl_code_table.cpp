// The code-table record: see kmrl_nc_records.h.
#include "model/mrl/kmrl_nc_records.h"

#include "foundation/k_error_stack.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"
#include "model/mrl/kmrl_text_checks.h"

namespace {

// The codes of a new table, in KmrlCode order (null: none).
constexpr const char* kNewCodes[KmrlCodeCount] = {"*",   "%",   "#",   " ",   "",    "D01", "D02", "D03", "G01",
                                                  nullptr, nullptr, "G02", "G03", "M00", "M01", "M02", "M30"};

}  // namespace

// Entry k of kNewCodes fills code k, so the two must keep the same order. Entries 9 and 10 pass
// null to AssignText, while entry 4 passes an empty text. The extra codes start as kNewExtraCodes
// single blanks.
KmrlCodeTable::KmrlCodeTable()
{
    for (int k = 0; k < KmrlCodeCount; ++k)
        m_codes[std::size_t(k)].AssignText(kNewCodes[k]);
    m_extraCodes.Resize(kNewExtraCodes);
    for (std::int32_t i = 0; i < m_extraCodes.Count(); ++i)
        m_extraCodes[i].AssignText(" ");
}

int KmrlCodeTable::SetCode(KmrlCode code, const char* text)
{
    // The test comes before the assignment, so a refused text leaves the old code in place and
    // Changed() is not called.
    if (!KmrlTextIsPrintable(text))
        return KReportError(KmrlMsgNotPrintable);
    m_codes[static_cast<std::size_t>(code)].AssignText(text);
    Changed();
    return 1;
}

int KmrlCodeTable::CopyFrom(const KmrlCodeTable& other)
{
    for (int k = 0; k < KmrlCodeCount; ++k)
        m_codes[std::size_t(k)].Assign(other.m_codes[std::size_t(k)]);
    m_extraCodes.Assign(other.m_extraCodes);
    // One call covers the whole copy, made after the codes and the extra list are both in place.
    Changed();
    return 1;
}

void KmrlCodeTable::Release()
{
    for (KlayString& code : m_codes)
        code.Clear();
    m_extraCodes.Free();
}

void KmrlWriteCodeTable(PkArchive& archive, KmrlCodeTable& record)
{
    KmrlWriteMembers(archive, record.Members());
}

void KmrlReadCodeTable(PkArchive& archive, KmrlCodeTable& record)
{
    // Drops the blanks the constructor put in, so that reading starts from an empty list.
    record.m_extraCodes.Resize(0);
    KmrlReadMembers(archive, record.Members());
}
