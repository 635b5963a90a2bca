// KtkKey: construction of special keys and the plain-character test.
#include "toolkit/ktk_key.h"

KtkKey KtkKey::MakeSpecial(int code)
{
    KtkKey key;
    key.code_ = static_cast<std::uint8_t>(code);
    key.special_ = 1;
    return key;
}

int KtkKey::AsciiChar() const
{
    if (special_ || second_ || character_ >= 128)
        return 0;
    return character_;
}
