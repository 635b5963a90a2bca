// The value series of drag filling: splitting a cell text around its number, learning the step, and the
// next values.
#include "toolkit/grid/ktk_grid_series.h"

#include "toolkit/grid/ktk_grid_numbers.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

KtkGridSeries::Parts KtkGridSeries::split(const char* text)
{
    Parts parts;
    if (!text || !*text)
        return parts;
    const std::size_t length = std::strlen(text);
    double value = 0;
    int decimals = 0;
    const std::size_t read = KtkGridReadDecimal(text, value, decimals);
    if (read == length) {
        parts.hasNumber = true;
        parts.number = value;
        parts.decimals = decimals;
        return parts;
    }
    if (read > 0 && value != 0) {
        parts.hasNumber = true;
        parts.number = value;
        parts.decimals = decimals;
        parts.suffix.Assign(text + read);
        return parts;
    }
    // No number in front (or a zero followed by text): a number at the end, after the prefix.
    if (!isDigit(text[length - 1])) {
        parts.prefix.Assign(text);
        return parts;
    }
    int stop = static_cast<int>(length) - 1;
    bool dot = false;
    for (; stop >= 0; --stop) {
        if (isDigit(text[stop]))
            continue;
        if (text[stop] == '.' && !dot) {
            dot = true;
            continue;
        }
        break;
    }
    parts.prefix.Assign(text, stop + 1);
    const char* rest = text + stop + 1;
    parts.hasNumber = true;
    KtkGridReadDecimal(rest, parts.number, parts.decimals);
    return parts;
}

void KtkGridSeries::Init(int direction)
{
    direction_ = direction;
    count_ = 0;
    prefix_.Assign("");
    suffix_.Assign("");
    step_ = 0;
    last_ = 0;
    hasNumber_ = 0;
}

void KtkGridSeries::Reset()
{
    prefix_.Assign("");
    suffix_.Assign("");
    count_ = 0;
}

int KtkGridSeries::AddSample(const char* text)
{
    const Parts parts = split(text);
    if (count_ == 0) {
        prefix_ = parts.prefix;
        suffix_ = parts.suffix;
        hasNumber_ = parts.hasNumber ? 1 : 0;
        // The step of a single sample is one unit of its last written decimal, read from the text: the
        // binary value of "0.07" has no last decimal.
        last_ = parts.hasNumber ? parts.number : 0;
        step_ = parts.hasNumber ? std::pow(10.0, -std::min(parts.decimals, 300)) : 0;
        if (direction_ == 0)
            step_ = -step_;
        count_ = 1;
        return 1;
    }
    if (!prefix_.IsEqual(parts.prefix) || !suffix_.IsEqual(parts.suffix) || hasNumber_ != (parts.hasNumber ? 1 : 0))
        return 0;
    const double diff = step_ - (parts.number - last_);
    if (std::fabs(diff) < 1e-6) {
        last_ = parts.number;
        ++count_;
        return 1;
    }
    if (count_ == 1) {
        step_ = parts.number - last_;
        last_ = parts.number;
        ++count_;
        return 1;
    }
    return 0;
}

void KtkGridSeries::Next(KString& out)
{
    if (count_ == 0)
        return;
    last_ += step_;
    if (std::fabs(last_) < 1e-6)
        last_ = 0;
    out = prefix_;
    if (hasNumber_) {
        out.AppendDouble(last_);
        out.Append(suffix_);
    }
}
