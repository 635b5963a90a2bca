// The design rule's default block and pad rule records: see krul_value_record.h.
#include "model/rules/krul_value_record.h"

#include "model/rules/krul_net_rule_grp.h"
#include "objectdb/pk_archive.h"

// Converts the design rule's default block and its pad rule records between memory and their
// stored form. The block's layout grew over time, so Read consults this shared variable, which
// must be set beforehand; left at 0 it selects the oldest layout. Write ignores it and puts out
// the newest layout. The pad records have a single layout, and their array routines call the
// single-record routines for each element.
std::int32_t KrulCurrentRuleVersion = 0;

namespace {

constexpr std::int32_t kValuesVersion = 815;
constexpr std::int32_t kTextVersion = 900;
constexpr std::int32_t kStacksVersion = 1000;
// The least stored sizes of the records (null strings).
constexpr std::size_t kQuPadstkBytes = 12;
// Two 16-bit values take 4 of the 8 bytes, which leaves 4 for the two null strings. A pad stack
// record has four such values, hence 8 + 4 = 12.
constexpr std::size_t kQuTestPadBytes = 8;

}  // namespace

void KrulRuleValueRecord::Read(PkArchive& archive)
{
    KrulReadRef(archive, dsnRuleStk1);
    KrulReadRef(archive, trcRuleStk2);
    KrulReadWordPairArray(archive, pairs3);
    KrulReadWordPairArray(archive, pairs4);
    for (std::int32_t& value : ints5to8)
        value = archive.ReadBe<std::int32_t>();
    for (std::int16_t& value : shorts9to10)
        value = archive.ReadBe<std::int16_t>();
    for (std::int32_t& value : ints11to12)
        value = archive.ReadBe<std::int32_t>();
    // Items 1 to 12 above are common to all layouts; from here on the version decides.
    const std::int32_t version = KrulCurrentRuleVersion;
    // The limits rise in stored order, so each return also rules out the later groups. Version
    // 950, for example, reads up to item 25 and leaves the three references. A return touches
    // nothing, so the defaults are those of the member initializers and hold for a newly built
    // record.
    if (version < kValuesVersion)
        return;
    KparaReadString(archive, text13);
    // The list holds addresses so that the loop stores into the members themselves, in stored
    // order.
    for (float* real : {&real14, &real15, &real16})
        *real = archive.ReadBe<float>();
    int17 = archive.ReadBe<std::int32_t>();
    int18 = archive.ReadBe<std::int32_t>();
    for (float* real : {&real19, &real20, &real21, &real22})
        *real = archive.ReadBe<float>();
    int23 = archive.ReadBe<std::int32_t>();
    if (version < kTextVersion)
        return;
    int24 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text25);
    if (version < kStacksVersion)
        return;
    for (KlayRef& ref : dsnRuleStks26to28)
        KrulReadRef(archive, ref);
}

// Since every group is written, a block read at version 815 goes out with items 24 to 28 at their
// defaults. Read takes all of them back only when the version it is given is 1000 or higher.
void KrulRuleValueRecord::Write(PkArchive& archive) const
{
    KlayWriteRef(archive, dsnRuleStk1);
    KlayWriteRef(archive, trcRuleStk2);
    KrulWriteWordPairArray(archive, pairs3);
    KrulWriteWordPairArray(archive, pairs4);
    for (std::int32_t value : ints5to8)
        archive.WriteBe<std::int32_t>(value);
    for (std::int16_t value : shorts9to10)
        archive.WriteBe<std::int16_t>(value);
    for (std::int32_t value : ints11to12)
        archive.WriteBe<std::int32_t>(value);
    KparaWriteString(archive, text13);
    // Copies are enough here, unlike in Read, because the values are only written out.
    for (float real : {real14, real15, real16})
        archive.WriteBe<float>(real);
    archive.WriteBe<std::int32_t>(int17);
    archive.WriteBe<std::int32_t>(int18);
    for (float real : {real19, real20, real21, real22})
        archive.WriteBe<float>(real);
    archive.WriteBe<std::int32_t>(int23);
    archive.WriteBe<std::int32_t>(int24);
    KparaWriteString(archive, text25);
    for (const KlayRef& ref : dsnRuleStks26to28)
        KlayWriteRef(archive, ref);
}

// Clears the two strings and nothing else; the word-pair arrays and the references stay as they
// are.
void KrulRuleValueRecord::ReleaseStrings()
{
    text25.Clear();
    text13.Clear();
}

// The strings sit between the two pairs of 16-bit values and vary in length, so the fields have to
// be read one by one in this order.
void KrulReadQuPadstk(PkArchive& archive, KrulQuPadstk& record)
{
    record.value1 = archive.ReadBe<std::int16_t>();
    record.value2 = archive.ReadBe<std::int16_t>();
    KparaReadString(archive, record.text3);
    KparaReadString(archive, record.text4);
    record.value5 = archive.ReadBe<std::int16_t>();
    record.value6 = archive.ReadBe<std::int16_t>();
}

void KrulWriteQuPadstk(PkArchive& archive, const KrulQuPadstk& record)
{
    archive.WriteBe<std::int16_t>(record.value1);
    archive.WriteBe<std::int16_t>(record.value2);
    KparaWriteString(archive, record.text3);
    KparaWriteString(archive, record.text4);
    archive.WriteBe<std::int16_t>(record.value5);
    archive.WriteBe<std::int16_t>(record.value6);
}

// Here the strings come first and the 16-bit values last, unlike in a pad stack record.
void KrulReadQuTestPad(PkArchive& archive, KrulQuTestPad& record)
{
    KparaReadString(archive, record.text1);
    KparaReadString(archive, record.text2);
    record.value3 = archive.ReadBe<std::int16_t>();
    record.value4 = archive.ReadBe<std::int16_t>();
}

void KrulWriteQuTestPad(PkArchive& archive, const KrulQuTestPad& record)
{
    KparaWriteString(archive, record.text1);
    KparaWriteString(archive, record.text2);
    archive.WriteBe<std::int16_t>(record.value3);
    archive.WriteBe<std::int16_t>(record.value4);
}

// The least size given is that of a record with null strings; a field added to the record must be
// added to that figure as well.
void KrulReadQuPadstkArray(PkArchive& archive, KrulQuPadstkArray& array)
{
    KlayReadSized(archive, array, kQuPadstkBytes, [&](KrulQuPadstk& record) { KrulReadQuPadstk(archive, record); });
}

void KrulWriteQuPadstkArray(PkArchive& archive, const KrulQuPadstkArray& array)
{
    KlayWriteEach(archive, array, [&](const KrulQuPadstk& record) { KrulWriteQuPadstk(archive, record); });
}

void KrulReadQuTestPadArray(PkArchive& archive, KrulQuTestPadArray& array)
{
    KlayReadSized(archive, array, kQuTestPadBytes, [&](KrulQuTestPad& record) { KrulReadQuTestPad(archive, record); });
}

void KrulWriteQuTestPadArray(PkArchive& archive, const KrulQuTestPadArray& array)
{
    KlayWriteEach(archive, array, [&](const KrulQuTestPad& record) { KrulWriteQuTestPad(archive, record); });
}
