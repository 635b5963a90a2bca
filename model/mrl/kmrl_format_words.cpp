// The record of four format settings: see kmrl_nc_records.h.
#include "model/mrl/kmrl_nc_records.h"

#include "foundation/k_error_stack.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

// Sets, copies and stores a record of format settings. The single-word setters go through Store,
// which takes a slot counted from 0 (word 4 is slot 3) and calls Changed after the write.
void KmrlFormatWords::Store(int k, std::int16_t n)
{
    m_words[std::size_t(k)] = n;
    Changed();
}

void KmrlFormatWords::SetWord1(std::int16_t n) { Store(0, n); }
void KmrlFormatWords::SetWord2(std::int16_t n) { Store(1, n); }
void KmrlFormatWords::SetWord4(std::int16_t n) { Store(3, n); }

int KmrlFormatWords::SetWord3(std::int16_t n)
{
    // Zero is refused before Store, so the old word stays and Changed is not called.
    if (n == 0)
        return KReportError(KmrlMsgBadRange);
    Store(2, n);
    return 1;
}

int KmrlFormatWords::CopyFrom(const KmrlFormatWords& other)
{
    m_words = other.m_words;
    Changed();
    return 1;
}

void KmrlWriteFormatWords(PkArchive& archive, KmrlFormatWords& record)
{
    KmrlWriteMembers(archive, record.Members());
}

void KmrlReadFormatWords(PkArchive& archive, KmrlFormatWords& record)
{
    KmrlReadMembers(archive, record.Members());
}
