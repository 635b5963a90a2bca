// Text checks of the manufacturing library: see kmrl_text_checks.h.
#include "model/mrl/kmrl_text_checks.h"

#include <cstdint>

// Both checks read up to the zero byte and answer false at the first character they refuse; a null
// pointer ends the loop before anything is read, so it passes.
bool KmrlTextIsPrintable(const char* text)
{
    for (const char* at = text; at && *at; ++at) {
        const auto byte = static_cast<std::int8_t>(*at);
        if (byte < 32 || byte > 125)
            return false;
    }
    return true;
}

bool KmrlNumberFormatIsValid(const char* text)
{
    int separators = 0;
    for (const char* at = text; at && *at; ++at) {
        if (*at == '.' || *at == 'V')
            ++separators;
        else if (*at != '0')
            return false;
    }
    return separators <= 1;
}
