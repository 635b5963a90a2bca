// The layout tool parameters: see kpara_lay_tools.h.
#include "model/params/kpara_lay_tools.h"

#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

#include <algorithm>

namespace {

// The versions whose objects get the upgrades after reading.
constexpr std::int32_t kBytePairVersion = 803;
constexpr std::int32_t kOptionItem5Version = 900;

}  // namespace

// A new object starts with the same minimum number of display sets that reading enforces, while
// the attribute set and the grid sets start absent.
KparaLayTools::KparaLayTools()
{
    m_displays.Resize(kMinDisplaySets);
}

// Reads the members in exactly the order in which Write stores them. The upgrades run last because
// they change the byte flags, the option table and the grid sets, which must all have been read by
// then.
KparaLayTools::KparaLayTools(PkArchive& archive) : PkObject(archive)
{
    const std::int32_t version = archive.Version();
    m_flags = archive.ReadBe<std::uint32_t>();
    for (KlayRef& ref : m_refs)
        KrulReadRef(archive, ref);
    // The set is made first because the reader fills an object of its caller. When the stored set
    // is absent it is dropped again, so GetLayerAttrs returns null and Write stores presence 0.
    KparaLayerAttrs& attrs = m_attrs.emplace();
    if (!KparaReadLayerAttrs(archive, attrs, version))
        m_attrs.reset();

    const std::uint16_t stored = archive.ReadBe<std::uint16_t>();
    // Tested before the resize, so an impossible count is refused before it can cause a large
    // allocation: 65535 sets need at least 262140 remaining bytes.
    if (std::size_t(stored) * 4 > archive.Remaining())   // a stored set takes 4 bytes at least
        archive.Corrupt();
    if (!m_displays.Resize(std::max<std::int32_t>(stored, kMinDisplaySets)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < stored; ++i)
        KparaReadLayerDisps(archive, m_displays[i]);
    // With 2 stored sets this fills sets 2 and 3. With none stored the loop starts at set 0, whose
    // copy onto itself returns at once, and the others then copy its defaults.
    for (std::int32_t i = stored; i < m_displays.Count(); ++i)
        m_displays[i].CopyFrom(m_displays[0]);

    for (KgeoBox& box : m_block.boxes)
        KparaReadBox(archive, box);
    m_block.number = archive.ReadBe<std::int32_t>();
    for (std::int16_t& value : m_block.shorts)
        value = archive.ReadBe<std::int16_t>();
    for (std::int16_t& value : m_block.shorts2)
        value = archive.ReadBe<std::int16_t>();
    for (std::uint8_t& value : m_block.byteFlags)
        value = archive.ReadBe<std::uint8_t>();
    for (std::int32_t& value : m_block.numbers)
        value = archive.ReadBe<std::int32_t>();
    KparaReadWordArray(archive, m_options);
    KparaReadPairArray(archive, m_pairs);
    KparaReadStringArray(archive, m_texts);
    for (auto& grid : m_grids) {
        KparaGridSet& set = grid.emplace();
        // Only a set that is kept gets its owner, and it needs one before the upgrade calls
        // MarkOwnerModified on it.
        if (KparaReadGridSet(archive, set, version))
            set.SetOwner(this);
        else
            grid.reset();
    }
    for (std::uint8_t& value : m_block.bytes)
        value = archive.ReadBe<std::uint8_t>();
    m_block.unit = archive.ReadBe<std::uint64_t>();
    KparaReadBoxArray(archive, m_boxes);
    for (std::int16_t& value : m_block.tail)
        value = archive.ReadBe<std::int16_t>();
    UpgradeOldVersion();
}

KparaLayTools::~KparaLayTools()
{
    KparaDeleting(this, [this] {
        for (const int k : {1, 0, 2})
            KparaDeleteTarget(m_refs[static_cast<std::size_t>(k)]);
    });
}

// Objects below 803 swap the meaning of bit 6 of the first byte flag into option-table item 4 and fill
// pair 4 of the grid sets; objects below 900 get option-table item 5. Both mark the object modified.
void KparaLayTools::UpgradeOldVersion()
{
    const std::int32_t version = GetVersion();
    if (version < kBytePairVersion) {
        SetModified();
        // Taken before the bit is flipped, since the option bit and the grid pairs both follow the
        // old state. A byte of 0x40 becomes 0 and sets bit 17 of item 4; a byte of 0 becomes 0x40
        // and clears that bit.
        const bool wasSet = (m_block.byteFlags[0] & kByteFlagBit) != 0;
        m_block.byteFlags[0] = static_cast<std::uint8_t>(m_block.byteFlags[0] ^ kByteFlagBit);
        SetTableBit17(wasSet);
        for (auto& grid : m_grids) {
            if (!grid)
                continue;
            grid->MarkOwnerModified();
            // Pair 4 repeats pair 3 when the bit was set and becomes {1, 1} otherwise.
            grid->pairs[3] = wasSet ? grid->pairs[2] : KparaGridPair{1, 1};
        }
    }
    // Not an else branch: an object of version 700 gets both upgrades, one of version 850 only
    // this one.
    if (version < kOptionItem5Version) {
        SetModified();
        if (KlayWord* item = m_options.ElementAt(5))
            *item = KlayWordArray::FromValue(1);
    }
}

// Sets or clears the bit in option-table item 4 and returns the item's old value without that bit,
// whatever was asked for. An old value of 0x20005 with on false stores 5 and returns 5. A missing
// item also gives 0, with the object already marked modified.
std::int32_t KparaLayTools::SetTableBit17(bool on)
{
    SetModified();
    KlayWord* item = m_options.ElementAt(4);
    if (!item)
        return 0;
    const auto old = static_cast<std::uint32_t>(*item);
    *item = KlayWordArray::FromValue(static_cast<std::int32_t>(on ? old | kOptionBit17 : old & ~kOptionBit17));
    return static_cast<std::int32_t>(old & ~kOptionBit17);
}

void KparaLayTools::Write(PkArchive& archive)
{
    archive.WriteBe<std::uint32_t>(m_flags);
    for (const KlayRef& ref : m_refs)
        KlayWriteRef(archive, ref);
    KparaWriteLayerAttrs(archive, GetLayerAttrs());
    // The count fits 16 bits, because m_displays is only ever sized from a stored u16 or from the
    // minimum of 4.
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_displays.Count()));
    for (std::int32_t i = 0; i < m_displays.Count(); ++i)
        KparaWriteLayerDisps(archive, &m_displays[i]);
    for (const KgeoBox& box : m_block.boxes)
        KparaWriteBox(archive, box);
    archive.WriteBe<std::int32_t>(m_block.number);
    for (const std::int16_t value : m_block.shorts)
        archive.WriteBe<std::int16_t>(value);
    for (const std::int16_t value : m_block.shorts2)
        archive.WriteBe<std::int16_t>(value);
    for (const std::uint8_t value : m_block.byteFlags)
        archive.WriteBe<std::uint8_t>(value);
    for (const std::int32_t value : m_block.numbers)
        archive.WriteBe<std::int32_t>(value);
    KparaWriteWordArray(archive, m_options);
    KparaWritePairArray(archive, m_pairs);
    KparaWriteStringArray(archive, m_texts);
    // An absent grid set is passed as null but still takes its place, since the reader expects
    // four sets in a row.
    for (const auto& grid : m_grids)
        KparaWriteGridSet(archive, grid ? &*grid : nullptr);
    for (const std::uint8_t value : m_block.bytes)
        archive.WriteBe<std::uint8_t>(value);
    archive.WriteBe<std::uint64_t>(m_block.unit);
    KparaWriteBoxArray(archive, m_boxes);
    for (const std::int16_t value : m_block.tail)
        archive.WriteBe<std::int16_t>(value);
}

// The store lets a released object go without its destructor (or loads it again in place), so every block
// goes back here: the records' arrays and the display-set array itself.
void KparaLayTools::ReleaseMembers()
{
    if (m_attrs)
        m_attrs->ReleaseArrays();
    // Each set returns its own group arrays before m_displays is freed, because the sets cannot be
    // reached afterwards.
    for (std::int32_t i = 0; i < m_displays.Count(); ++i)
        m_displays[i].ReleaseArrays();
    m_displays.Free();
    m_options.Free();
    m_pairs.Free();
    m_texts.Free();
    m_boxes.Free();
}

const KparaLayerDisps* KparaLayTools::GetDisplaySetAt(std::int32_t index) const
{
    // The cut to 16 bits makes -1 into 65535, which is never below the count and gives null, while
    // 65536 wraps to 0 and gives set 0.
    const std::int32_t i = static_cast<std::uint16_t>(index);
    return i < m_displays.Count() ? &m_displays[i] : nullptr;
}

const KparaGridSet* KparaLayTools::GridSet(int index) const
{
    // The range tests come first, so the array is not indexed with a bad value.
    if (index < 0 || index >= kGridSetCount || !m_grids[static_cast<std::size_t>(index)])
        return nullptr;
    return &*m_grids[static_cast<std::size_t>(index)];
}
