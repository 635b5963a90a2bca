// Decimal numbers in cell texts.
#include "toolkit/grid/ktk_grid_numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// Written out because isdigit and isspace are undefined for negative char values, which Shift-JIS
// bytes can be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::size_t KtkGridReadDecimal(const char* text, double& value, int& decimals)
{
    const char* p = text;
    while (isSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Starts after the sign, because from_chars does not accept a plus.
    const char* mantissa = p;
    int integerDigits = 0, fractionDigits = 0;
    while (isDigit(*p))
        ++p, ++integerDigits;
    if (*p == '.') {
        ++p;
        while (isDigit(*p))
            ++p, ++fractionDigits;
    }
    // A lone sign or point is no number; value and decimals stay untouched.
    if (integerDigits + fractionDigits == 0)
        return 0;
    int exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // An exponent needs a digit: "5em" reads as 5 with length 1.
        if (isDigit(*e)) {
            exponent = static_cast<int>(std::clamp(std::strtol(p + 1, nullptr, 10), -1000L, 1000L));
            while (isDigit(*e))
                ++e;
            p = e;
        }
    }
    double magnitude = 0;
    std::from_chars(mantissa, p, magnitude, std::chars_format::general);
    value = negative ? -magnitude : magnitude;
    // "1.25e1" has 2 - 1 = 1 decimal, "1e-3" has 3, and "12e3" would have -3 and gets 0.
    decimals = std::max(fractionDigits - exponent, 0);
    return static_cast<std::size_t>(p - text);
}

int KtkGridReadsAsNumber(const char* text, int integer)
{
    const char* end = text;
    if (integer) {
        char* stop = nullptr;
        // Only the stopping place matters; the number itself is dropped.
        std::strtol(text, &stop, 10);
        if (stop == text)
            return 0;
        end = stop;
    } else {
        double value = 0;
        int decimals = 0;
        const std::size_t length = KtkGridReadDecimal(text, value, decimals);
        if (length == 0)
            return 0;
        end = text + length;
    }
    // Without the cast, bytes from 128 up could be negative and pass as control characters. "12\n"
    // is accepted, "12 " is not.
    return *end == '\0' || static_cast<unsigned char>(*end) < 32;
}
