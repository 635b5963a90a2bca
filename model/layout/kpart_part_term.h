// KpartPartTerm (class 15011): a terminal of a part. Its pad data (the pad-name number, a 1-based index into
// the pad name table of root KR4, and a second value) is its own, or, once its part binds it (flags bit 0),
// that of the pin of the part's pin assignment at the terminal's place. Stored after the KlayPropOwner part
// (big-endian):
//
//   u8 flags (bit 0: pad data from the pin; bit 1: no pad data); u8 second byte; value (i32 from version
//   1100, u16 before); pad data, only when flags bits 0 and 1 are clear: i32 pad-name number, i32 second
//   value; i32 last word (from version 815; 0 before)
//
// Writing sets bit 1 of the stored flags when bit 0 is clear and the terminal has no pad data; reading flags
// with bit 0 or 1 set clears bit 1 in memory and leaves the terminal without pad data.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"

struct KpartPin;
class KpartPinAssign;

class KpartPartTerm : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KpartPartTerm, KpartClassPartTerm)

public:
    enum : std::uint8_t { FromPin = 0x01, NoPadData = 0x02 };
    static constexpr std::int32_t kWideValueVersion = 1100;
    static constexpr std::int32_t kLastWordVersion = 815;

    // A terminal with its own pad data.
    KpartPartTerm(std::int32_t padNameNumber, std::int32_t secondValue);
    // A terminal that takes its pad data from the pin at its place (flags bit 0), bound when its part first
    // looks it up.
    KpartPartTerm() : m_flags(FromPin) {}
    explicit KpartPartTerm(PkArchive& archive);
    ~KpartPartTerm() override;

    void Write(PkArchive& archive) override;

    std::uint8_t Flags() const { return m_flags; }
    // Whether the terminal has pad data: its own, or a bound pin.
    bool HasPadData() const { return m_ownPad != nullptr || m_boundPin >= 0; }
    // The pad-name number: the bound pin's, else the own pad data's first value; 0 without pad data.
    std::int32_t PadNameNumber() const;
    // The text of the pad-name number in the pad name table (KR4); null for 0, beyond the table, or without
    // a table.
    const char* PadName() const;
    // Binds the terminal to pin `index` of a pin assignment: marks modified, frees its own pad data and sets
    // flags bit 0.
    void BindToPin(KpartPinAssign* assign, std::int32_t index);

    std::uint8_t secondByte = 0;
    std::int32_t value = 0;
    std::int32_t lastWord = 0;

private:
    const KpartPin* BoundPin() const;

    std::uint8_t m_flags = 0;
    std::int32_t* m_ownPad = nullptr;   // two words in the database heap
    KlayRef m_boundAssign;
    std::int32_t m_boundPin = -1;
};
