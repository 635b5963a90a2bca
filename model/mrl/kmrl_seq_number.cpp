// The owner of the NC format records and the sequence-number record: see kmrl_nc_records.h.
#include "model/mrl/kmrl_nc_records.h"

#include "foundation/k_error_stack.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"
#include "model/mrl/kmrl_text_checks.h"
#include "objectdb/pk_object.h"

// Keeps the settings of a sequence-number record and marks the owning object, if there is one, as
// modified after a change. The setters that can refuse a value test it before storing, so a
// refusal leaves both record and owner as they were.
void KmrlRecordOwner::Changed() const
{
    if (m_owner)
        m_owner->SetModified();
}

KmrlSeqNumber::KmrlSeqNumber()
{
    m_prefix.AssignText("N");
    m_digits.AssignText("000");
}

int KmrlSeqNumber::SetPrefix(const char* text)
{
    if (!KmrlTextIsPrintable(text))
        return KReportError(KmrlMsgNotPrintable);
    m_prefix.AssignText(text);
    Changed();
    return 1;
}

int KmrlSeqNumber::SetDigits(const char* text)
{
    if (!KmrlNumberFormatIsValid(text))
        return KReportError(KmrlMsgBadNumberFormat);
    m_digits.AssignText(text);
    Changed();
    return 1;
}

int KmrlSeqNumber::SetStart(std::uint16_t n)
{
    // Start may equal last but not pass it, so the order of calls matters when a range moves up:
    // from 1-10 to 20-30, SetLast(30) must come before SetStart(20).
    if (n > m_last)
        return KReportError(KmrlMsgBadRange);
    m_start = n;
    Changed();
    return 1;
}

int KmrlSeqNumber::SetStep(std::uint16_t n)
{
    // The step may be as large as the whole range: with start 10 and last 100, 90 is accepted and
    // 91 refused.
    if (int(n) > int(m_last) - int(m_start))
        return KReportError(KmrlMsgBadRange);
    m_step = n;
    Changed();
    return 1;
}

int KmrlSeqNumber::SetLast(std::uint16_t n)
{
    // When a range moves down, SetStart has to come first, the reverse of the order for moving up.
    if (n < m_start)
        return KReportError(KmrlMsgBadRange);
    m_last = n;
    Changed();
    return 1;
}

void KmrlSeqNumber::SetMode(std::int32_t n)
{
    m_mode = n;
    Changed();
}

int KmrlSeqNumber::CopyFrom(const KmrlSeqNumber& other)
{
    // The values are taken over without the setters' checks. The owner is not copied: Changed()
    // marks this record's own owner.
    m_prefix.Assign(other.m_prefix);
    m_digits.Assign(other.m_digits);
    m_start = other.m_start;
    m_step = other.m_step;
    m_last = other.m_last;
    m_mode = other.m_mode;
    Changed();
    return 1;
}

void KmrlSeqNumber::Release()
{
    m_prefix.Clear();
    m_digits.Clear();
}

void KmrlWriteSeqNumber(PkArchive& archive, KmrlSeqNumber& record)
{
    KmrlWriteMembers(archive, record.Members());
}

void KmrlReadSeqNumber(PkArchive& archive, KmrlSeqNumber& record)
{
    KmrlReadMembers(archive, record.Members());
}
