// The coordinate-format record: see kmrl_nc_records.h.
#include "model/mrl/kmrl_nc_records.h"

#include "foundation/k_error_stack.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"
#include "model/mrl/kmrl_text_checks.h"

// Keeps a record of how coordinates are formatted, starting with a digit pattern and the two axis
// letters. Setters change one value and then call Changed(); those for the digits and the
// resolution test first and leave the record as it was when they refuse. Loading and storing both
// go through Members(), so the stored order is fixed in one place.
KmrlCoordFormat::KmrlCoordFormat()
{
    m_digits.AssignText("000.000");
    m_xLetter.AssignText("X");
    m_yLetter.AssignText("Y");
}

// T is deduced from both arguments, so a setter whose parameter type differs from its member's
// does not compile instead of converting silently.
template <class T>
void KmrlCoordFormat::Store(T& member, T value)
{
    member = value;
    Changed();
}

void KmrlCoordFormat::SetMode(std::int16_t n) { Store(m_mode, n); }
void KmrlCoordFormat::SetOption1(std::int16_t n) { Store(m_option1, n); }
void KmrlCoordFormat::SetOption2(std::int16_t n) { Store(m_option2, n); }
void KmrlCoordFormat::SetOption3(std::int32_t n) { Store(m_option3, n); }
void KmrlCoordFormat::SetOption4(std::int16_t n) { Store(m_option4, n); }
void KmrlCoordFormat::SetOption5(std::int16_t n) { Store(m_option5, n); }

int KmrlCoordFormat::SetDigits(const char* text)
{
    if (!KmrlNumberFormatIsValid(text))
        return KReportError(KmrlMsgBadNumberFormat);
    m_digits.AssignText(text);
    Changed();
    return 1;
}

int KmrlCoordFormat::SetResolution(float x)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. 0 and 1 are accepted. Unlike SetDigits, a refusal is only returned, not reported.
    if (!(x >= 0.0f && x <= 1.0f))
        return 0;
    Store(m_resolution, x);
    return 1;
}

// Assigns the members directly, without the setters' tests, and calls Changed() once at the end.
int KmrlCoordFormat::CopyFrom(const KmrlCoordFormat& other)
{
    m_mode = other.m_mode;
    m_digits.Assign(other.m_digits);
    m_xLetter.Assign(other.m_xLetter);
    m_yLetter.Assign(other.m_yLetter);
    m_factor = other.m_factor;
    m_resolution = other.m_resolution;
    m_option1 = other.m_option1;
    m_option2 = other.m_option2;
    m_option3 = other.m_option3;
    m_option4 = other.m_option4;
    m_option5 = other.m_option5;
    Changed();
    return 1;
}

void KmrlCoordFormat::Release()
{
    m_digits.Clear();
    m_xLetter.Clear();
    m_yLetter.Clear();
}

void KmrlWriteCoordFormat(PkArchive& archive, KmrlCoordFormat& record)
{
    KmrlWriteMembers(archive, record.Members());
}

void KmrlReadCoordFormat(PkArchive& archive, KmrlCoordFormat& record)
{
    KmrlReadMembers(archive, record.Members());
}
