// KparaDimParameter (class 17015): the dimension command parameter, derived from PkObject directly. Stored
// (big-endian, no base part, 48 bytes):
//
//   offset  size  member
//   0       24    6 × i32
//   24      4     flag pair word (kpara_flag_pair.h): bit 0 first flag, bit 1 second flag
//   28      8     2 × i32
//   36      4     4 × u8
//   40      8     f64
//
// Reading has no version branch. An object whose stored version is 1100 is written in the layout of that
// format (the same members; its flag word drops a second flag), and the downgrade check reports a second
// flag that the layout cannot hold.
#pragma once

#include "model/params/kpara_class_ids.h"
#include "objectdb/pk_object.h"

#include <array>
#include <cstdint>

struct KparaDimParamValues {
    std::array<std::int32_t, 6> leading{};
    bool first = false;
    bool second = false;
    std::array<std::int32_t, 2> trailing{};
    std::array<std::uint8_t, 4> bytes{};
    double real = 0.0;

    bool operator==(const KparaDimParamValues&) const = default;
};

class KparaDimParameter final : public PkObject {
    PK_PERSISTENT_CLASS(KparaDimParameter, KparaClassDimParameter)

public:
    KparaDimParameter() = default;
    explicit KparaDimParameter(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void CheckDowngrade(const PkDowngradeReport& report, std::int32_t version) override;

    KparaDimParamValues& Values() { return m_values; }
    const KparaDimParamValues& Values() const { return m_values; }

private:
    KparaDimParamValues m_values;
};
