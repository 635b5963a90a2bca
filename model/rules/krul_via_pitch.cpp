// Via pitches and component clearances: see krul_via_pitch.h.
#include "model/rules/krul_via_pitch.h"

#include "objectdb/pk_archive.h"

// Loads, writes back and releases via pitches and component clearances. The base class deals with
// the property list before the fields, and each constructor reads in the order its Write uses. The
// via pitch is the less regular one, because the length of its last list is stored apart from the
// values.
KrulViaPitch::KrulViaPitch(PkArchive& archive) : KlayPropOwner(archive, false)
{
    archive.ReadSwapped(numbers, sizeof numbers[0], 10);
    KparaReadWordArray(archive, array);
    // The count comes before value14 and the values after it, so it is held until both have been
    // read.
    const auto count = archive.ReadBe<std::uint16_t>();
    value14 = archive.ReadBe<std::int16_t>();
    // Checked before any storage is taken: with 10 bytes left, 10 / 4 = 2, so a count of 3 is
    // refused. Dividing what remains avoids multiplying the count.
    if (count > archive.Remaining() / sizeof(std::int32_t) || !values.Resize(count))
        archive.Corrupt();
    if (count > 0)
        archive.ReadSwapped(values.Items(), sizeof(std::int32_t), count);
}

void KrulViaPitch::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    archive.WriteSwapped(numbers, sizeof numbers[0], 10);
    KparaWriteWordArray(archive, array);
    archive.WriteBe<std::uint16_t>(ValueCount());
    archive.WriteBe<std::int16_t>(value14);
    // An empty list has no block to write from, and its count of 0 tells the reader that nothing
    // follows.
    if (values.Count() > 0)
        archive.WriteSwapped(values.Items(), sizeof(std::int32_t), static_cast<std::size_t>(values.Count()));
}

void KrulViaPitch::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    array.Free();
    values.Free();
}

KrulCompClearance::KrulCompClearance(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KparaReadString(archive, first);
    KparaReadString(archive, second);
    value = archive.ReadBe<std::int32_t>();
    short5 = archive.ReadBe<std::int16_t>();
    short6 = archive.ReadBe<std::int16_t>();
}

void KrulCompClearance::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, first);
    KparaWriteString(archive, second);
    archive.WriteBe<std::int32_t>(value);
    archive.WriteBe<std::int16_t>(short5);
    archive.WriteBe<std::int16_t>(short6);
}

// Only the two names are cleared; the numbers lie inside the object.
void KrulCompClearance::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    first.Clear();
    second.Clear();
}
