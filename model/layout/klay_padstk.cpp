// Padstacks: see klay_padstk.h.
#include "model/layout/klay_padstk.h"

#include "geometry/kgeo_box.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_heap_object.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_tech_layers.h"
#include "objectdb/pk_archive.h"

#include <cstring>

// Keeps a padstack as tables of holes, layer pads and optional pads, and reads, writes, edits and
// measures them. Pads are held as numbers and looked up in the library's pad manager when a box is
// wanted. Boxes are gathered through this helper, which copies the first box and unites later
// ones, so a result needs no starting value and means nothing until one is found. Write runs over
// the stored counts, so edits must keep these in step with the tables.
void KlayUniteBox(bool* found, KgeoBoxRep* result, const KgeoBoxRep& box)
{
    *result = *found ? (KgeoBox(*result) | KgeoBox(box)).Rep() : box;
    *found = true;
}

void KlayPadstkHole::WriteEntry(PkArchive& archive) const
{
    // The shape part comes first and the entry's own fields follow; ReadEntry relies on this
    // order.
    Write(archive);
    archive.WriteBe<std::uint16_t>(layer);
    archive.WriteBe<std::uint8_t>(attribute1);
    archive.WriteBe<std::uint8_t>(attribute2);
}

void KlayPadstkHole::ReadEntry(PkArchive& archive)
{
    Read(archive);
    layer = archive.ReadBe<std::uint16_t>();
    attribute1 = archive.ReadBe<std::uint8_t>();
    attribute2 = archive.ReadBe<std::uint8_t>();
}

int KlayPadstkHole::GetAttribute2(std::uint16_t* out) const
{
    *out = attribute2;
    return 1;
}

std::uint16_t KlayPadstkLayerPads::PadNumber(int variant) const
{
    // The high 16 bits are dropped, so 0x00030007 gives pad 7. A variant outside 0 to 3 gives 0,
    // which stands for no pad.
    return variant >= 0 && variant < 4 ? static_cast<std::uint16_t>(pads[variant]) : 0;
}

int KlayPadstkLayerPads::GetBox(const KlayPadMgr* manager, KgeoBoxRep* box) const
{
    bool found = false;
    // A null manager ends the loop at once, and the answer is 0.
    for (int variant = 0; variant < 4 && manager; ++variant) {
        KgeoBoxRep own;
        const KlayPadTemp* pad = PadNumber(variant) ? manager->GetByNumber(PadNumber(variant)) : nullptr;
        if (pad && pad->GetShapesBox(&own))
            KlayUniteBox(&found, box, own);
    }
    return found ? 1 : 0;
}

KlayPadstk::KlayPadstk()
{
    m_stamp.Init(this, false);
}

KlayPadstk::KlayPadstk(PkArchive& archive) : KlayPropOwner(archive, false)
{
    m_stamp.SetOwner(this);
    // Set before the tables are read, because the hole shapes are read by this shared version.
    KlayShapeReadVersion = archive.Version();
    KgeoBox box;
    KlayReadBox(archive, box);
    m_extent = box.Rep();
    m_nameNumber = archive.ReadBe<std::uint32_t>();
    m_flags = archive.ReadBe<std::uint16_t>();
    for (std::uint16_t& value : m_values)
        value = archive.ReadBe<std::uint16_t>();
    KlayReadBox(archive, box);
    m_placement = box.Rep();
    // Each count is followed by its capacity; Write lists the fields in the same order.
    for (std::uint16_t* field : {&m_holeCount, &m_holeCapacity, &m_layerPadCount, &m_layerPadCapacity, &m_optCount,
                                 &m_optCapacity})
        *field = archive.ReadBe<std::uint16_t>();
    m_stamp.Read(archive);
    // Checked before any table is sized. The editing methods keep the same rule, so that what
    // Write stores can be read again.
    if (m_holeCount > m_holeCapacity || m_layerPadCount > m_layerPadCapacity || m_optCount > m_optCapacity)
        archive.Corrupt();
    // The destructor does not run when a constructor throws, so entries already allocated must be
    // freed here.
    try {
        ReadTables(archive);
    } catch (...) {
        FreeTables();
        throw;
    }
}

void KlayPadstk::ReadTables(PkArchive& archive)
{
    // Every counted slot stores at least its presence word (an optional pad its 8 bytes).
    if (std::size_t(m_holeCount) * 4 + std::size_t(m_layerPadCount) * 4 + std::size_t(m_optCount) * 8 >
            archive.Remaining() ||
        !m_holes.Resize(m_holeCount) || !m_layerPads.Resize(m_layerPadCount) || !m_optPads.Resize(m_optCount))
        archive.Corrupt();
    // The counts now fit the data left: 2 holes, 6 layer slots and 1 optional pad need at least 8
    // + 24 + 8 = 40 bytes.
    PkMemHeap* heap = PkMemHeap::Of(this);
    for (std::int32_t i = 0; i < m_holeCount; ++i) {
        // An absent entry still takes up its slot, so the entries after it keep their index.
        if (archive.ReadBe<std::uint32_t>() == 0)
            continue;
        // The entry goes into the table before its fields are read, so that FreeTables finds it if
        // the reading throws.
        m_holes[i] = KlayHeapNew<KlayPadstkHole>(heap, this);
        if (!m_holes[i])
            archive.Corrupt();
        m_holes[i]->ReadEntry(archive);
    }
    for (std::int32_t i = 0; i < m_layerPadCount; ++i) {
        if (archive.ReadBe<std::uint32_t>() == 0)
            continue;
        KlayPadstkLayerPads* pads = m_layerPads[i] = KlayHeapNew<KlayPadstkLayerPads>(heap);
        if (!pads)
            archive.Corrupt();
        // The owner is not part of the stored data and has to be set again on reading.
        pads->owner = this;
        for (std::uint32_t& pad : pads->pads)
            pad = archive.ReadBe<std::uint32_t>();
        pads->layer = archive.ReadBe<std::uint16_t>();
        pads->attribute = archive.ReadBe<std::uint16_t>();
    }
    for (std::int32_t i = 0; i < m_optCount; ++i) {
        KlayPadstkOptPad& pad = m_optPads[i];
        pad.owner = this;
        pad.key = archive.ReadBe<std::int16_t>();
        pad.attribute = archive.ReadBe<std::uint16_t>();
        pad.pad = archive.ReadBe<std::uint32_t>();
    }
}

KlayPadstk::~KlayPadstk()
{
    // This also runs after ReleaseMembers, so freeing must leave the tables empty or the entries
    // would be deleted twice.
    FreeTables();
}

void KlayPadstk::FreeTables()
{
    // Holes and layer pads are separate heap objects and must go before the tables that point to
    // them. Optional pads lie in their table by value.
    for (std::int32_t i = 0; i < m_holes.Count(); ++i)
        KlayHeapDelete(m_holes[i]);
    for (std::int32_t i = 0; i < m_layerPads.Count(); ++i)
        KlayHeapDelete(m_layerPads[i]);
    m_holes.Free();
    m_layerPads.Free();
    m_optPads.Free();
}

void KlayPadstk::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteBox(archive, KgeoBox(m_extent));
    archive.WriteBe<std::uint32_t>(m_nameNumber);
    archive.WriteBe<std::uint16_t>(m_flags);
    for (std::uint16_t value : m_values)
        archive.WriteBe<std::uint16_t>(value);
    KlayWriteBox(archive, KgeoBox(m_placement));
    for (std::uint16_t field : {m_holeCount, m_holeCapacity, m_layerPadCount, m_layerPadCapacity, m_optCount, m_optCapacity})
        archive.WriteBe<std::uint16_t>(field);
    m_stamp.Write(archive);
    for (std::int32_t i = 0; i < m_holeCount; ++i) {
        // The presence word lets empty slots survive storing; ReadTables skips a slot whose word
        // is 0.
        archive.WriteBe<std::uint32_t>(m_holes[i] ? 1 : 0);
        if (m_holes[i])
            m_holes[i]->WriteEntry(archive);
    }
    for (std::int32_t i = 0; i < m_layerPadCount; ++i) {
        const KlayPadstkLayerPads* pads = m_layerPads[i];
        archive.WriteBe<std::uint32_t>(pads ? 1 : 0);
        if (!pads)
            continue;
        for (std::uint32_t pad : pads->pads)
            archive.WriteBe<std::uint32_t>(pad);
        archive.WriteBe<std::uint16_t>(pads->layer);
        archive.WriteBe<std::uint16_t>(pads->attribute);
    }
    for (std::int32_t i = 0; i < m_optCount; ++i) {
        archive.WriteBe<std::int16_t>(m_optPads[i].key);
        archive.WriteBe<std::uint16_t>(m_optPads[i].attribute);
        archive.WriteBe<std::uint32_t>(m_optPads[i].pad);
    }
}

void KlayPadstk::ReleaseMembers()
{
    FreeTables();
    KlayPropOwner::ReleaseMembers();
}

const KlayPadMgr* KlayPadstk::PadManager() const
{
    const KlayFootContainer* library = KlayLibraryOf(this);
    return library ? library->PadManager() : nullptr;
}

const char* KlayPadstk::GetName() const
{
    const KlayFootContainer* library = KlayLibraryOf(this);
    const KlayPadstkMgr* manager = library ? library->PadstkManager() : nullptr;
    return manager ? manager->NameText(static_cast<std::int32_t>(m_nameNumber & 0xFFFF)) : nullptr;
}

std::string KlayPadstk::GetNameText() const
{
    const char* name = GetName();
    std::string shown = name ? name : "";
    // The side suffix is cut before the brace is looked for. With both flags, "VIA{1-2}_BOT"
    // becomes "VIA{1-2}" and then "VIA".
    if (m_flags & BottomSide)
        shown.resize(shown.size() >= 4 ? shown.size() - 4 : 0);
    if (!shown.empty() && (m_flags & CutAtBrace)) {
        // The search is for the last brace, so "A{1}{2}" keeps "A{1}".
        if (const std::size_t brace = shown.rfind('{'); brace != std::string::npos)
            shown.resize(brace);
    }
    return shown;
}

KlayPadstkHole* KlayPadstk::GetItem(std::int32_t index) const
{
    // Only the low 16 bits count: 0x10002 gives slot 2, and -1 becomes 65535, which lies past the
    // largest table.
    const std::int32_t i = index & 0xFFFF;
    return i < m_holes.Count() ? m_holes[i] : nullptr;
}

KlayPadstkLayerPads* KlayPadstk::GetSubItem(std::int32_t index) const
{
    // The index is not masked here, so a negative one gives null. A valid slot may also be empty
    // and give null.
    return index >= 0 && index < m_layerPads.Count() ? m_layerPads[index] : nullptr;
}

KlayPadstkOptPad* KlayPadstk::GetRecord(std::int32_t index) const
{
    // The caller gets a pointer to the entry in the table, not a copy, so changes through it reach
    // the padstack.
    return index >= 0 && index < m_optPads.Count() ? const_cast<KlayPadstkOptPad*>(&m_optPads[index]) : nullptr;
}

KlayPadstkLayerPads* KlayPadstk::FindByKey(std::int16_t layer) const
{
    // The layer kept in the record is compared, not the slot index. The key is compared as
    // unsigned 16 bits, so -1 matches a stored 0xFFFF.
    for (std::int32_t i = 0; i < m_layerPads.Count(); ++i)
        if (m_layerPads[i] && m_layerPads[i]->layer == static_cast<std::uint16_t>(layer))
            return m_layerPads[i];
    return nullptr;
}

std::uint16_t KlayPadstk::IndexOfKey(std::int16_t layer) const
{
    for (std::int32_t i = 0; i < m_optPads.Count(); ++i)
        if (m_optPads[i].key == layer)
            return static_cast<std::uint16_t>(i);
    // This cannot be a real index, because AddOptPad stops at 0xFFFF entries and the last index is
    // then 0xFFFE.
    return 0xFFFF;
}

int KlayPadstk::HasHole() const
{
    for (std::int32_t i = 0; i < m_holes.Count(); ++i)
        if (m_holes[i])
            return 1;
    return 0;
}

int KlayPadstk::GetLayerRange(std::uint16_t* first, std::uint16_t* last) const
{
    *first = *last = 0;
    const std::int32_t layers = KlayConductiveLayerCount(this);
    // Without conductive layers there is no range: the result is 0 and both ends stay 0.
    if (layers <= 0)
        return 0;
    const auto lastLayer = static_cast<std::uint16_t>(layers - 1);
    // A hole outweighs the pads and takes the whole stack: with 8 layers the range is 0 to 7.
    if (HasHole()) {
        *last = lastLayer;
        return 1;
    }
    bool found = false;
    // The range comes from slot indexes and ignores gaps: pads in slots 2 and 5 alone give 2 to 5.
    for (std::int32_t i = 0; i < m_layerPads.Count(); ++i) {
        if (!m_layerPads[i])
            continue;
        if (!found)
            *first = static_cast<std::uint16_t>(i);
        *last = static_cast<std::uint16_t>(i);
        found = true;
    }
    if (found)
        return 1;
    // With neither holes nor layer pads the flags decide, and AllLayers wins over BottomSide. With
    // 8 layers they give 0 to 7 and 7 to 7; with neither flag the range stays 0 to 0.
    if (m_flags & AllLayers)
        *last = lastLayer;
    else if (m_flags & BottomSide)
        *first = *last = lastLayer;
    return 1;
}

int KlayPadstk::GetHoleBox(KgeoBoxRep* box) const
{
    bool found = false;
    for (std::int32_t i = 0; i < m_holes.Count(); ++i) {
        KgeoBoxRep own;
        if (m_holes[i] && m_holes[i]->GetBox(&own))
            KlayUniteBox(&found, box, own);
    }
    return found ? 1 : 0;
}

int KlayPadstk::GetLayerPadsBox(KgeoBoxRep* box) const
{
    // The manager is fetched once for all slots; outside a library it is null and no slot yields a
    // box.
    const KlayPadMgr* manager = PadManager();
    bool found = false;
    for (std::int32_t i = 0; i < m_layerPads.Count(); ++i) {
        KgeoBoxRep own;
        if (m_layerPads[i] && m_layerPads[i]->GetBox(manager, &own))
            KlayUniteBox(&found, box, own);
    }
    return found ? 1 : 0;
}

int KlayPadstk::GetOptPadBox(std::int32_t index, KgeoBoxRep* box) const
{
    const KlayPadstkOptPad* pad = GetRecord(index);
    const KlayPadMgr* manager = pad ? PadManager() : nullptr;
    // A pad number whose low 16 bits are 0 means no pad, so it is not looked up.
    const KlayPadTemp* temp = manager && (pad->pad & 0xFFFF) ? manager->GetByNumber(pad->pad & 0xFFFF) : nullptr;
    return temp ? temp->GetShapesBox(box) : 0;
}

int KlayPadstk::GetOptPadsBox(KgeoBoxRep* box) const
{
    bool found = false;
    for (std::int32_t i = 0; i < m_optPads.Count(); ++i) {
        KgeoBoxRep own;
        if (GetOptPadBox(i, &own))
            KlayUniteBox(&found, box, own);
    }
    return found ? 1 : 0;
}

int KlayPadstk::GetFullBox(KgeoBoxRep* box) const
{
    bool found = false;
    KgeoBoxRep part;
    // Parts without a box are left out, so they do not pull the result towards the origin. Boxes
    // (0, 0)-(10, 10) and (5, -5)-(20, 5) unite to (0, -5)-(20, 10).
    for (auto get : {&KlayPadstk::GetHoleBox, &KlayPadstk::GetLayerPadsBox, &KlayPadstk::GetOptPadsBox})
        if ((this->*get)(&part))
            KlayUniteBox(&found, box, part);
    return found ? 1 : 0;
}

int KlayPadstk::ClearHoles()
{
    SetModified();
    for (std::int32_t i = 0; i < m_holes.Count(); ++i)
        KlayHeapDelete(m_holes[i]);
    m_holes.Free();
    // The count must drop with the table, or Write would run over freed slots. The capacity stays
    // as it was.
    m_holeCount = 0;
    return 1;
}

int KlayPadstk::ClearLayerPads()
{
    SetModified();
    for (std::int32_t i = 0; i < m_layerPads.Count(); ++i)
        KlayHeapDelete(m_layerPads[i]);
    m_layerPads.Free();
    m_layerPadCount = 0;
    return 1;
}

int KlayPadstk::ClearOptPads()
{
    SetModified();
    m_optPads.Free();
    m_optCount = 0;
    return 1;
}

KlayPadstkHole* KlayPadstk::AddHole(KlayGeometry* shape, std::uint16_t layer)
{
    // The count is stored in 16 bits, so one more than 0xFFFF would wrap to 0.
    if (m_holeCount == 0xFFFF || !m_holes.Resize(m_holeCount + 1))
        return nullptr;
    SetModified();
    KlayPadstkHole* hole = m_holes[m_holeCount] = KlayHeapNew<KlayPadstkHole>(PkMemHeap::Of(this), this);
    // On a null result the shape has not been adopted and remains with the caller.
    if (!hole)
        return nullptr;
    hole->Adopt(shape);
    hole->layer = layer;
    ++m_holeCount;
    // The capacity may not fall below the count, since the reading constructor rejects such data.
    m_holeCapacity = std::max(m_holeCapacity, m_holeCount);
    return hole;
}

KlayPadstkLayerPads* KlayPadstk::SetLayerPads(std::int32_t index)
{
    // The table grows to reach the index: asking for 5 in a table of 2 makes 6 slots, with 2 to 4
    // left empty. Index 0xFFFF is refused because the count would no longer fit 16 bits.
    if (index < 0 || index >= 0xFFFF || (index >= m_layerPadCount && !m_layerPads.Resize(index + 1)))
        return nullptr;
    SetModified();
    // An existing record is returned with its pads and layer unchanged.
    if (!m_layerPads[index]) {
        m_layerPads[index] = KlayHeapNew<KlayPadstkLayerPads>(PkMemHeap::Of(this));
        if (!m_layerPads[index])
            return nullptr;
        m_layerPads[index]->owner = this;
        // A new record takes its slot index as layer, so FindByKey finds it under the same number.
        m_layerPads[index]->layer = static_cast<std::uint16_t>(index);
    }
    m_layerPadCount = static_cast<std::uint16_t>(m_layerPads.Count());
    m_layerPadCapacity = std::max(m_layerPadCapacity, m_layerPadCount);
    return m_layerPads[index];
}

KlayPadstkOptPad* KlayPadstk::AddOptPad(std::int16_t key, std::uint32_t pad)
{
    if (m_optCount == 0xFFFF || !m_optPads.Resize(m_optCount + 1))
        return nullptr;
    SetModified();
    KlayPadstkOptPad& entry = m_optPads[m_optCount++];
    // The attribute starts at 0 and the owner is this padstack; the pad number is taken without
    // looking it up.
    entry = {key, 0, pad, this};
    m_optCapacity = std::max(m_optCapacity, m_optCount);
    // This points into the table itself, so ClearOptPads makes it invalid.
    return &entry;
}

void KlayPadstk::SetBoxes(const KgeoBoxRep& extent, const KgeoBoxRep& placement)
{
    SetModified();
    m_extent = extent;
    m_placement = placement;
}

void KlayPadstk::SetCapacities(std::uint16_t holes, std::uint16_t layerPads, std::uint16_t options)
{
    SetModified();
    // A capacity below the present count is raised to it: asking for 2 with 5 holes stores 5.
    m_holeCapacity = std::max(holes, m_holeCount);
    m_layerPadCapacity = std::max(layerPads, m_layerPadCount);
    m_optCapacity = std::max(options, m_optCount);
}
