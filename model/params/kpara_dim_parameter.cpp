// The dimension command parameter: see kpara_dim_parameter.h.
#include "model/params/kpara_dim_parameter.h"

#include "model/params/kpara_flag_pair.h"
#include "objectdb/pk_archive.h"

// Reads and writes a dimension parameter as leading integers, one word packing two flags, trailing
// integers, bytes and a double. The constructor and Write must keep the same order.
KparaDimParameter::KparaDimParameter(PkArchive& archive) : PkObject(archive)
{
    for (std::int32_t& value : m_values.leading)
        value = archive.ReadBe<std::int32_t>();
    const auto word = archive.ReadBe<std::uint32_t>();
    // Bit 0 is the first flag and bit 1 the second: word 3 sets both, word 2 only the second.
    // Higher bits are not kept.
    m_values.first = (word & 1u) != 0;
    m_values.second = (word & 2u) != 0;
    for (std::int32_t& value : m_values.trailing)
        value = archive.ReadBe<std::int32_t>();
    for (std::uint8_t& value : m_values.bytes)
        value = archive.ReadBe<std::uint8_t>();
    m_values.real = archive.ReadBe<double>();
}

void KparaDimParameter::Write(PkArchive& archive)
{
    for (const std::int32_t value : m_values.leading)
        archive.WriteBe<std::int32_t>(value);
    archive.WriteBe<std::uint32_t>(KparaFlagPairWord(m_values.first, m_values.second, GetVersion()));
    for (const std::int32_t value : m_values.trailing)
        archive.WriteBe<std::int32_t>(value);
    for (const std::uint8_t value : m_values.bytes)
        archive.WriteBe<std::uint8_t>(value);
    archive.WriteBe<double>(m_values.real);
}

void KparaDimParameter::CheckDowngrade(const PkDowngradeReport& report, std::int32_t version)
{
    // Only the second flag takes part in the check; the first is not passed.
    KparaCheckFlagPairDowngrade(report, m_values.second, version);
}
