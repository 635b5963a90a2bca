// Skew groups and net-terminal groups: see krul_term_groups.h.
#include "model/rules/krul_term_groups.h"

#include "objectdb/pk_archive.h"

namespace {

// Loads, writes back and releases two kinds of group whose contents depend on the stored version.
// Reading takes the contents only from this version on, while writing puts them out without a
// version test.
constexpr std::int32_t kMembersVersion = 815;

}  // namespace

KrulSkewgroup::KrulSkewgroup(PkArchive& archive) : KlayPropOwner(archive, true)
{
    // Version 814 stops here with an empty name, no members and six zeros. The property list is
    // subject to the test too, so it is read below and not by the base constructor.
    if (archive.Version() < kMembersVersion)
        return;
    m_props.Read(archive);
    KparaReadString(archive, name);
    KmrlReadRefArray(archive, members);
    for (std::int32_t& value : values)
        value = archive.ReadBe<std::int32_t>();
}

void KrulSkewgroup::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KpartWriteRefList(archive, members);
    for (std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
}

void KrulSkewgroup::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    members.Free();
}

KrulNettermgroup::KrulNettermgroup(PkArchive& archive) : KlayPropOwner(archive, true)
{
    // The same version rule as for the skew group, with no name or numbers to read.
    if (archive.Version() >= kMembersVersion) {
        m_props.Read(archive);
        KmrlReadRefArray(archive, members);
    }
}

void KrulNettermgroup::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KpartWriteRefList(archive, members);
}

void KrulNettermgroup::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    members.Free();
}
