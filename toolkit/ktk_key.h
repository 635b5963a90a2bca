// KtkKey: the four-byte key value that toolkit key events carry: the character code, a second byte (the
// trail byte of a double-byte character), the special-key code and the special-key flag, in this order.
// A plain value: the window binding fills it from a key stroke, menus keep copies as accelerators.
#pragma once

#include <cstdint>

// Special-key codes (the code byte when the flag byte is 1).
enum : int {
    KtkKeyF1 = 1,       // F1 .. F12 are 1 .. 12
    KtkKeyF12 = 12,
    KtkKeyUp = 13,
    KtkKeyDown = 14,
    KtkKeyLeft = 15,
    KtkKeyRight = 16,
    KtkKeyPageUp = 17,
    KtkKeyPageDown = 18,
    KtkKeyHome = 19,
    KtkKeyEnd = 20,
    KtkKeyInsert = 21,
    KtkKeyDelete = 22,
};

class KtkKey {
public:
    KtkKey() = default;
    explicit KtkKey(int ch) : character_(static_cast<std::uint8_t>(ch)) {}
    KtkKey(int ch, int second) : character_(static_cast<std::uint8_t>(ch)), second_(static_cast<std::uint8_t>(second)) {}

    static KtkKey MakeSpecial(int code);
    void Clear() { *this = KtkKey(); }

    int IsSpecial() const { return special_; }
    int SpecialCode() const { return code_; }
    int Character() const { return character_; }
    int SecondByte() const { return second_; }
    // The character when the key is a plain 7-bit character (9 for Tab), else 0.
    int AsciiChar() const;
    bool operator==(const KtkKey& other) const = default;

private:
    std::uint8_t character_ = 0;
    std::uint8_t second_ = 0;
    std::uint8_t code_ = 0;
    std::uint8_t special_ = 0;
};
