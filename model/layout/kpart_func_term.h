// KpartFuncTerm (class 15012): a terminal of a function. Stored after the KlayPropOwner part (big-endian):
//
//   name (u16 length counting the zero, 0 for empty; bytes and zero); link (object id, -1 for none);
//   first value, second value (i32 from version 1100; u16 zero-extended before); u8 first byte; u8 second
//   byte; u16 last value
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "objectdb/pk_string.h"

class KpartFuncTerm : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KpartFuncTerm, KpartClassFuncTerm)

public:
    static constexpr std::int32_t kWideValueVersion = 1100;

    explicit KpartFuncTerm(const char* name);
    explicit KpartFuncTerm(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    const char* Name() const { return m_name.Text(); }

    // Kept and written back; not read by this system.
    KlayRef link;
    std::int32_t firstValue = 0;
    std::int32_t secondValue = 0;
    std::uint8_t firstByte = 0;
    std::uint8_t secondByte = 0;
    std::uint16_t lastValue = 0;

private:
    PkString m_name;
};
