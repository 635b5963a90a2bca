// KpartCodedObject: the named object of the part and package libraries that carries a pair of 16-bit codes
// in one 32-bit word: the first code in the low half, the second in the high half. Setting one code marks
// the object modified and leaves the other half as it was. The subclass stores the word where its stored
// form puts it.
#pragma once

#include "model/layout/klay_id_object.h"

#include <cstdint>

class KpartCodedObject : public KlayIDObject {
public:
    explicit KpartCodedObject(const char* name) : KlayIDObject(name) {}
    explicit KpartCodedObject(PkArchive& archive) : KlayIDObject(archive) {}

    void SetFirstCode(std::int16_t code) override
    {
        SetModified();
        m_codes = (m_codes & 0xFFFF0000u) | static_cast<std::uint16_t>(code);
    }
    std::int16_t GetFirstCode() const override { return static_cast<std::int16_t>(m_codes & 0xFFFF); }
    void SetSecondCode(std::int16_t code) override
    {
        SetModified();
        m_codes = (m_codes & 0xFFFFu) | (std::uint32_t{static_cast<std::uint16_t>(code)} << 16);
    }
    std::int16_t GetSecondCode() const override { return static_cast<std::int16_t>(m_codes >> 16); }

protected:
    std::uint32_t m_codes = 0;
};
