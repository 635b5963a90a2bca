// Numbers as text (KschNumberToText, ksch_number.h): integers in any radix from 2 to 36 (digits above 9
// as lower-case letters), single floats with letter 'e' and 7 significant digits, doubles with letter
// 'd' and 15.
#include "scheme/ksch_number.h"

#include "scheme/ksch_runtime.h"

#include <algorithm>
#include <cmath>

namespace {

char DigitChar(std::uint32_t d)
{
    return char(d < 10 ? '0' + d : 'a' + (d - 10));
}

void IntegerText(KschWord number, int radix, std::string& out)
{
    KschBigNum big = KschBigOf(number);
    if (big.Count() == 0) {
        out += '0';
        return;
    }
    std::string digits;
    while (big.Count() != 0)
        digits += DigitChar(KschBigDivSmall(big, std::uint16_t(radix)));
    if (KschBigOf(number).sign)
        digits += '-';
    std::reverse(digits.begin(), digits.end());
    out += digits;
}

} // namespace

void KschFormatReal(double x, char letter, int precision, std::string& out)
{
    if (x == 0) {
        out += "0.0";
        return;
    }
    out += x < 0 ? '-' : '+';
    if (x < 0)
        x = -x;
    int e = int(std::floor(std::log(x) / std::log(10.0)));
    // One rounding only: powers of ten up to 10^22 are exact, so divide by them rather than multiply by
    // the inexact reciprocal.
    const double m = e >= 0 ? x / std::pow(10.0, e) : x * std::pow(10.0, -e);
    const double g = std::floor(m);
    double f = m - g;
    if (g >= 10)
        ++e;
    if (g < 1 || g >= 10) {
        out += "1.0";
    } else {
        out += DigitChar(std::uint32_t(g));
        out += '.';
        double epsilon = std::pow(10.0, -precision);
        if (f <= epsilon && f >= -epsilon)
            out += '0';
        while (f > epsilon || f < -epsilon) {
            f *= 10;
            const double digit = std::floor(f);
            out += DigitChar(std::uint32_t(digit));
            f -= digit;
            epsilon *= 10;
        }
    }
    if (e == 0 && (letter == 'e' || letter == 'E'))
        return;
    out += letter;
    out += std::to_string(e);
}

void KschNumberText(KschWord number, int radix, std::string& out)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    switch (KschNumberKind(number)) {
    case kKschNumFloat:
        KschFormatReal(KschFloatValue(number), 'e', KschFloatPrecision(), out);
        break;
    case kKschNumDouble:
        KschFormatReal(KschDoubleValue(number), 'd', KschDoublePrecision(), out);
        break;
    default:
        IntegerText(number, radix, out);
        break;
    }
}

const char* KschNumberToText(KschWord number, int radix)
{
    std::string text;
    KschNumberText(number, radix, text);
    KschTextBuffer& buffer = g_ksch.textBuffer;
    buffer.Reset();
    for (char c : text)
        buffer.Append(c);
    return buffer.Terminate();
}
