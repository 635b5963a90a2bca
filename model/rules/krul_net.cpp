// Nets of the rule netlist: see krul_net.h.
#include "model/rules/krul_net.h"

#include "objectdb/pk_archive.h"

namespace {

// Loads and writes nets, whose two terminal counts grew from 16 to 32 bits at this archive
// version. Loading picks the width from the version, so 1099 takes the narrow form and 1100 the
// wide one, while writing uses the wide form throughout.
constexpr std::int32_t kWideCountVersion = 1100;

}  // namespace

KrulNet::KrulNet(PkArchive& archive) : KpcbNamed(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KparaReadString(archive, m_name);
    value4 = archive.ReadBe<std::int16_t>();
    if (archive.Version() >= kWideCountVersion) {
        funcTermCount = archive.ReadBe<std::uint32_t>();
        compTermCount = archive.ReadBe<std::uint32_t>();
    } else {
        // Read unsigned before widening, so a stored 40000 stays 40000.
        funcTermCount = archive.ReadBe<std::uint16_t>();
        compTermCount = archive.ReadBe<std::uint16_t>();
    }
    // Outside the version branch because this count is 16 bits wide in both forms.
    busCount = archive.ReadBe<std::uint16_t>();
}

void KrulNet::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::int16_t>(value4);
    archive.WriteBe<std::uint32_t>(funcTermCount);
    archive.WriteBe<std::uint32_t>(compTermCount);
    archive.WriteBe<std::uint16_t>(busCount);
}
