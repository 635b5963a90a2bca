// The six small fields that circular and oblong hole primitives carry beside their figure (attributes 1 and
// 2 describe the hole; the others are kept and written back unchanged). The two classes store them in
// different orders:
//
//   circular hole  u16 value 1, u16 value 2, u8 attribute 1, u8 attribute 2, u8 attribute 3, u8 attribute 4
//   oblong hole    u8 attribute 1, u8 attribute 2, u16 value 1, u16 value 2, u8 attribute 3, u8 attribute 4
#pragma once

#include <cstdint>

class PkArchive;

struct KlayHoleFields {
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
    std::uint8_t attribute1 = 0;
    std::uint8_t attribute2 = 0;
    std::uint8_t attribute3 = 0;
    std::uint8_t attribute4 = 0;

    void ReadCircular(PkArchive& archive);
    void WriteCircular(PkArchive& archive) const;
    void ReadOblong(PkArchive& archive);
    void WriteOblong(PkArchive& archive) const;
};
