// The format part of the NC formats, and what new formats share: see kmrl_format.h.
#include "model/mrl/kmrl_format.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_mb_convert.h"

#include <cstring>
#include <string>

namespace {

// Gives new NC formats their starting values and implements the part that the kinds of format
// share: the kind, two flags and a description. The reading constructor and Write use the same
// Members() listing, so the stored order agrees both ways, and both handle the base entry part
// first. SetDescription may convert its text to Shift-JIS before storing it.
constexpr std::int32_t kNewTemplateCount = 16;

}  // namespace

void KmrlSetNewFormatRecords(KmrlSeqNumber& numbers, KmrlCoordFormat& coords, KmrlCodeTable& codes,
                             KmrlFormatWords& words, const char* coordDigits, float resolution, const char* endOfBlock)
{
    // In this order, so that the step is checked against the record's own last number (999).
    numbers.SetPrefix("N");
    numbers.SetDigits("0000");
    numbers.SetStart(1);
    numbers.SetStep(1);
    numbers.SetLast(9999);
    numbers.SetMode(0);
    coords.SetDigits(coordDigits);
    coords.SetResolution(resolution);
    coords.SetMode(0);
    coords.SetOption1(1);
    coords.SetOption2(2);
    coords.SetOption3(1);
    coords.SetOption4(1);
    coords.SetOption5(0);
    codes.SetCode(KmrlCode::EndOfBlock, endOfBlock);
    for (const KmrlCode code : {KmrlCode::Code2, KmrlCode::Code3, KmrlCode::Code4, KmrlCode::Code5})
        codes.SetCode(code, " ");
    words.SetWord3(512);
}

void KmrlSetNewTemplateList(KmrlStringArray& list)
{
    list.Resize(kNewTemplateCount);
    for (std::int32_t i = 0; i < list.Count(); ++i)
        list[i].AssignText("");
}

KmrlFormat::KmrlFormat(std::int16_t formatKind, const char* name)
    : KmrlLibPrim(KmrlEntryFormat), m_formatKind(formatKind)
{
    m_description.AssignText("");
    SetName(name);
}

KmrlFormat::KmrlFormat(PkArchive& archive) : KmrlLibPrim(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlFormat::Write(PkArchive& archive)
{
    KmrlLibPrim::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlFormat::ReleaseMembers()
{
    KmrlLibPrim::ReleaseMembers();
    m_description.Clear();
}

PkObject* KmrlFormat::CloneInto(const PkObject*) const
{
    return nullptr;
}

void KmrlFormat::SetDescription(const char* text, bool convert)
{
    // Comes ahead of the branches, so the early return below also leaves the format marked.
    SetModified();
    const int codeSet = KGetMbCodeSet();
    // Bit 0x200 is the test for a double-byte code set; Shift-JIS itself is excluded because its
    // text needs no conversion.
    const bool otherDoubleByte = (codeSet & 0x200) != 0 && codeSet != KMbCodeSetSjis;
    if (!text || !*text || !convert || !otherDoubleByte) {
        m_description.AssignText(text);
        return;
    }
    // Shift-JIS is never longer than the text it comes from.
    std::string converted(std::strlen(text) + 1, '\0');
    // The size passed includes the terminating zero, so a 10-byte text gets 11 bytes. A negative
    // result means failure, and the text is then stored unconverted.
    const bool done = KMbToSjis(text, converted.data(), static_cast<int>(converted.size())) >= 0;
    m_description.AssignText(done ? converted.c_str() : text);
}
