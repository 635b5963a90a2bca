// Trace rule stacks: see krul_trc_rule_stk.h.
#include "model/rules/krul_trc_rule_stk.h"

#include "objectdb/pk_archive.h"

namespace {

// Loads, writes back and releases trace rule stacks, and supplies the record and array routines
// they are built on. A stack passes its array to the array routines, which call the single-record
// routines for each element. The use counts are plain stored numbers here: nothing in this code
// recomputes them from the records.
constexpr std::int32_t kNetclassCountVersion = 902;
// Five integers of 4 bytes make 5 x 4 = 20; a record has no variable part, so this is its exact
// stored size.
constexpr std::size_t kRec20Bytes = 20;

}  // namespace

void KrulReadRec20(PkArchive& archive, KrulRec20& record)
{
    for (std::int32_t& value : record.values)
        value = archive.ReadBe<std::int32_t>();
}

void KrulWriteRec20(PkArchive& archive, const KrulRec20& record)
{
    for (std::int32_t value : record.values)
        archive.WriteBe<std::int32_t>(value);
}

void KrulReadRec20Array(PkArchive& archive, KrulRec20Array& array)
{
    KlayReadSized(archive, array, kRec20Bytes, [&](KrulRec20& record) { KrulReadRec20(archive, record); });
}

void KrulWriteRec20Array(PkArchive& archive, const KrulRec20Array& array)
{
    KlayWriteEach(archive, array, [&](const KrulRec20& record) { KrulWriteRec20(archive, record); });
}

KrulTrcRuleStk::KrulTrcRuleStk(PkArchive& archive) : KlayObject(archive)
{
    KparaReadString(archive, name);
    KrulReadRec20Array(archive, records);
    netRuleCount = archive.ReadBe<std::uint16_t>();
    pinpairCount = archive.ReadBe<std::uint16_t>();
    // A stack of version 901 ends after pinpairCount, and reading on would take bytes that are not
    // its own.
    if (archive.Version() >= kNetclassCountVersion)
        netclassCount = archive.ReadBe<std::uint16_t>();
}

void KrulTrcRuleStk::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KparaWriteString(archive, name);
    KrulWriteRec20Array(archive, records);
    archive.WriteBe<std::uint16_t>(netRuleCount);
    archive.WriteBe<std::uint16_t>(pinpairCount);
    archive.WriteBe<std::uint16_t>(netclassCount);
}

void KrulTrcRuleStk::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    name.Clear();
    records.Free();
}
