// Electrical-net net classes: see krul_enet_netclass.h.
#include "model/rules/krul_enet_netclass.h"

#include "objectdb/pk_archive.h"

namespace {

// Loads and stores one net class record. The reading constructor takes its fields in the order in
// which Write puts them out, so a field added to one needs the same place and width in the other,
// and a version test for older data.
constexpr std::int32_t kMembersVersion = 900;

}  // namespace

KrulEnetNetclass::KrulEnetNetclass(PkArchive& archive) : KlayPropOwner(archive, true)
{
    if (archive.Version() < kMembersVersion)
        return;
    // The property list is read here, after the version test, because the base constructor was
    // passed true; Write leaves that list to KlayPropOwner::Write.
    m_props.Read(archive);
    KparaReadString(archive, name);
    KparaReadString(archive, text3);
    values.Read(archive);
    value14 = archive.ReadBe<std::int32_t>();
    flags = archive.ReadBe<std::uint16_t>();
    value16 = archive.ReadBe<std::int32_t>();
    value17 = archive.ReadBe<std::int32_t>();
    value18 = archive.ReadBe<std::int16_t>();
    KparaReadString(archive, text19);
    value20 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text21);
}

void KrulEnetNetclass::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KparaWriteString(archive, text3);
    values.Write(archive);
    archive.WriteBe<std::int32_t>(value14);
    archive.WriteBe<std::uint16_t>(flags);
    archive.WriteBe<std::int32_t>(value16);
    archive.WriteBe<std::int32_t>(value17);
    archive.WriteBe<std::int16_t>(value18);
    KparaWriteString(archive, text19);
    archive.WriteBe<std::int32_t>(value20);
    KparaWriteString(archive, text21);
}

void KrulEnetNetclass::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    // The numeric members are left as they are.
    for (KlayString* text : {&name, &text3, &text19, &text21})
        text->Clear();
}
