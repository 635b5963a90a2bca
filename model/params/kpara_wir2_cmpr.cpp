// The second wiring command parameters: see kpara_wir2_cmpr.h.
#include "model/params/kpara_wir2_cmpr.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"

#include <algorithm>
#include <cstring>

namespace {

// Loads, upgrades and writes wiring command parameters: integers, reals, texts, typed entries and
// records. The constructor reads these in stored order and then calls Upgrade, which sizes the
// tables and uses the Defaults helper to fill in what the object's version lacks. KindOf tells the
// typed table which array an index holds, using the constants here, so changing them changes how
// stored entries are read. Write has a second form, with fixed counts, for one old version.
constexpr std::int32_t kTextEntries[] = {0,  1,  3,  4,  5,  6,  9,  10, 11, 14, 17, 18, 21, 24, 27, 30, 31, 34, 35,
                                         38, 41, 42, 43, 44, 47, 50, 51, 55, 58, 61, 64, 65, 69, 70, 71, 75, 92};
constexpr std::int32_t kRealEntry = 29;
constexpr std::int32_t kUntypedEntry = 16;   // no type name: read and written as texts

// Three 2-byte, three 4-byte and four 2-byte fields: 6 + 12 + 8 = 26. It must agree with what
// ReadRecord reads.
constexpr std::size_t kRecordBytes = 26;

void ReadRecord(PkArchive& archive, KparaWir2Record& r)
{
    r.f1 = archive.ReadBe<std::int16_t>();
    r.f2 = archive.ReadBe<std::int16_t>();
    r.f3 = archive.ReadBe<std::int16_t>();
    r.f4 = archive.ReadBe<std::int32_t>();
    r.f5 = archive.ReadBe<std::int32_t>();
    r.f6 = archive.ReadBe<std::int32_t>();
    r.f7 = archive.ReadBe<std::int16_t>();
    r.f8 = archive.ReadBe<std::int16_t>();
    r.f9 = archive.ReadBe<std::int16_t>();
    r.f10 = archive.ReadBe<std::int16_t>();
}

void WriteRecord(PkArchive& archive, const KparaWir2Record& r)
{
    for (const std::int16_t v : {r.f1, r.f2, r.f3})
        archive.WriteBe<std::int16_t>(v);
    for (const std::int32_t v : {r.f4, r.f5, r.f6})
        archive.WriteBe<std::int32_t>(v);
    for (const std::int16_t v : {r.f7, r.f8, r.f9, r.f10})
        archive.WriteBe<std::int16_t>(v);
}

// The defaults that the versions after an object's own introduced, block by block (Upgrade).
class Defaults {
public:
    explicit Defaults(Kpara_WIR2_CmPr& o) : m_o(o) {}

    void Set(std::int32_t item, std::int32_t value) { m_o.Ints().SetValueAt(item, value); }
    void SetRange(std::int32_t first, std::int32_t last, std::int32_t value)
    {
        for (std::int32_t item = first; item <= last; ++item)
            Set(item, value);
    }
    // Clearing comes before setting, so a bit named in both masks ends up set. From 0x1F, set 0x3
    // and clear 0x1C give 0x3.
    void Bits(std::int32_t item, std::uint32_t set, std::uint32_t clear)
    {
        const auto word = static_cast<std::uint32_t>(m_o.Ints().ValueAt(item));
        Set(item, static_cast<std::int32_t>((word & ~clear) | set));
    }
    void Real(std::int32_t i, double value) { m_o.SetRealAt(i, value); }
    // A text of the text table, grown with null strings to reach it; null makes the string null.
    void Text(std::int32_t i, const char* text)
    {
        KlayStringArray& texts = m_o.Texts();
        if (i >= texts.Count() && !texts.Resize(i + 1))
            return;
        texts[i].AssignText(text);
    }

private:
    Kpara_WIR2_CmPr& m_o;
};

}  // namespace

Kpara_WIR2_CmPr::Kpara_WIR2_CmPr(PkArchive& archive) : PkObject(archive)
{
    KparaReadWordArray(archive, m_ints);
    KparaReadPairArray(archive, m_reals);
    KparaReadStringArray(archive, m_texts);
    m_entries.Read(archive);
    // An archive of an earlier version has no records read from it, so the array stays empty.
    if (archive.Version() >= kRecordsVersion)
        KlayReadSized(archive, m_records, kRecordBytes, [&](KparaWir2Record& r) { ReadRecord(archive, r); });
    Upgrade();
}

KparaEntryKind Kpara_WIR2_CmPr::KindOf(std::int32_t index)
{
    if (index == kRealEntry)
        return KparaEntryKind::Pairs;
    const bool listed = std::ranges::find(kTextEntries, index) != std::end(kTextEntries);
    // Indexes from kEntryCount on count as texts, so a longer stored table still has a kind for
    // each entry until Upgrade cuts it. Index 29 gives pairs, 16 and 17 give texts, 2 gives words.
    if (index == kUntypedEntry || index >= kEntryCount || listed)
        return KparaEntryKind::Texts;
    return KparaEntryKind::Words;
}

double Kpara_WIR2_CmPr::RealAt(std::int32_t i) const
{
    double value = 0.0;
    // The items are 8-byte units, so the double's bytes are copied rather than its value
    // converted. The index is not checked here: it must lie below the count of m_reals.
    std::memcpy(&value, &m_reals[i], sizeof value);
    return value;
}

void Kpara_WIR2_CmPr::SetRealAt(std::int32_t i, double value)
{
    std::memcpy(&m_reals[i], &value, sizeof value);
}

// Sizes the tables, then applies every block of defaults whose version the object predates, oldest first.
// It does not mark the object modified.
void Kpara_WIR2_CmPr::Upgrade()
{
    // Sizing comes first because Real writes by index without a check.
    if (!m_ints.Resize(kIntCount) || !m_reals.Resize(kRealCount, true) || !m_entries.SetCount(kEntryCount))
        return;   // a heap without room: the store reports it on the next write
    const std::int32_t version = GetVersion();
    Defaults d(*this);
    // Each block tests the version on its own: an object of version 1000 takes only the last two,
    // and one of 1200 or more takes none.
    if (version < 800) {
        d.Text(48, nullptr);
        d.SetRange(264, 273, 0);
        d.Real(19, 0.0);
        d.Real(20, 0.0);
        d.Set(275, 1);
        d.SetRange(276, 279, 0);
        d.Real(21, 90.0);
        d.Bits(274, 0, 0x1FFFF);                     // bits 0-16
        d.Bits(75, 0, 0x00FC0000 | 0x3E000000);      // bits 18-23 and 25-29; bit 24 stays
        d.Text(51, "");
        d.SetRange(280, 284, 0);
        d.Set(285, 1);
        d.Text(52, "*");
        d.Text(49, "");
        d.Real(22, 1.0);
    }
    if (version < 803)
        d.SetRange(286, 288, 0);
    if (version < 813) {
        d.Bits(214, 0, 0x1F800000);                  // bits 23-28
        d.Bits(290, 0, 0xF);                         // bits 0-3
        d.Bits(75, 0xC0000000, 0);                   // bits 30, 31
        d.Bits(291, 0x3, 0x1C);                      // bits 0, 1 set; 2-4 cleared
    }
    if (version < 814)
        d.Text(54, "NET0");
    if (version < 1000) {
        d.SetRange(300, 302, 0);
        d.Text(55, "");
    }
    if (version < 1100) {
        // Item 303 + k takes values[k]: k = 13 puts 100 in item 316 and k = 14 puts 3000 in item
        // 317.
        constexpr std::int32_t values[] = {0, 0, 3, 1, 2, 3, 1, 3, 0, 2, 1, 1, 1, 100, 3000};   // items 303-317
        for (std::int32_t k = 0; k < 15; ++k)
            d.Set(303 + k, values[k]);
        d.Real(24, 0.01);
        // An item that was 0 becomes 0xFF6; bits from 13 up are kept.
        d.Bits(318, 0x2 | 0x4 | 0xFF0, 0x1 | 0x8 | 0x1000);   // bits 1, 2, 4-11 set; 0, 3, 12 cleared
    }
    if (version < 1200) {
        d.Bits(291, 0, 0x7FC000);                    // bits 14-22
        d.Bits(290, 0, 0xF00000);                    // bits 20-23
        d.SetRange(319, 323, 0);
        d.Set(324, 1);
        d.SetRange(325, 326, -1);
        d.Bits(327, 0, 0x3);
        d.SetRange(328, 332, 0);
    }
}

void Kpara_WIR2_CmPr::WriteOldInts(PkArchive& archive) const
{
    archive.WriteBe<std::int32_t>(kOldIntCount);
    for (std::int32_t i = 0; i < kOldIntCount; ++i) {
        // The old form has a fixed count: missing items go out as 0 and extra ones are left out.
        std::int32_t value = i < m_ints.Count() ? m_ints.ValueAt(i) : 0;
        // A 7 is written as it is and an 8 becomes 0; only the written value changes, not m_ints.
        if (i == 205 && value > 7)
            value = 0;
        archive.WriteBe<std::int32_t>(value);
    }
}

void Kpara_WIR2_CmPr::WriteTexts(PkArchive& archive, std::int32_t count) const
{
    const KlayString none;
    archive.WriteBe<std::int32_t>(count);
    for (std::int32_t i = 0; i < count; ++i)
        KparaWriteString(archive, i < m_texts.Count() ? m_texts[i] : none);
}

void Kpara_WIR2_CmPr::Write(PkArchive& archive)
{
    // An equality test, not a range: other versions, lower ones included, get the tables at their
    // own counts.
    const bool old = GetVersion() == kOldVersion;
    if (old)
        WriteOldInts(archive);
    else
        KparaWriteWordArray(archive, m_ints);
    KparaWritePairArray(archive, m_reals);
    WriteTexts(archive, old ? kOldTextCount : m_texts.Count());
    m_entries.Write(archive, old ? kOldEntryCount : -1);
    KlayWriteEach(archive, m_records, [&](const KparaWir2Record& r) { WriteRecord(archive, r); });
}

void Kpara_WIR2_CmPr::ReleaseMembers()
{
    m_ints.Free();
    m_reals.Free();
    m_texts.Free();
    m_entries.Free();
    m_records.Free();
}

int Kpara_WIR2_CmPr::GetFlag20() const
{
    // A value of 5 gives 1 and 4 gives 0; a table of 20 items or fewer gives 0.
    return m_ints.Count() > 20 ? m_ints.ValueAt(20) & 1 : 0;
}

KparaTypedEntry* Kpara_WIR2_CmPr::GetEntry(std::int32_t index)
{
    // Indexes 45 to 50 are refused like those outside the table, before ObtainFor could create an
    // entry there and mark the object modified.
    if (index < 0 || index >= kEntryCount || (index >= 45 && index <= 50)) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_entries.ObtainFor(*this, index);
}
