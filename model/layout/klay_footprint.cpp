// Footprints and footprint layers: see klay_footprint.h.
#include "model/layout/klay_footprint.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_toeprint.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_exception.h"

namespace {

// Holds a footprint's stored state: a linked list of layers, tables of pads and items, and
// references to further objects. The archive constructor and Write go through the fields in the
// same order, so a change to one needs its match in the other. Pads are kept as database entries
// that GetPadAt resolves and KlayFootPadIter walks, whereas layers hang together by links that
// KlayLayerIter follows. The destructor deletes the parts and then gives back the use of the
// shared library record.
constexpr std::int32_t kLibraryIndexVersion = 802;
// Two u16, one u32 and two points of 8 bytes add up to 24.
constexpr std::size_t kItemRecordSize = 24;

// The append, unlink and first-layer calls below share this pair of accessors, one for the list
// head in the footprint and one for the links in the layer.
const KlayListKind kLayerList{&KlayHeadOf<KlayFootprint>, &KlayLinksOf<KlayLayer>};

}  // namespace

KlayFootprint::KlayFootprint(std::uint16_t nameIndex) : m_nameIndex(nameIndex)
{
    m_stamp.Init(this, false);
}

KlayFootprint::KlayFootprint(PkArchive& archive) : KlayPropOwner(archive, true)
{
    m_stamp.SetOwner(this);
    KpcbReadListHead(m_layers, archive);
    KrulReadRef(archive, m_dictNext);
    KrulReadRef(archive, m_propObject);
    m_stamp.Read(archive);
    KlayReadPoint(archive, m_corner1);
    KlayReadPoint(archive, m_corner2);
    for (int i = 0; i < 8; ++i)
        values[i] = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, m_owned);
    KrulReadRef(archive, m_referred);
    values[8] = archive.ReadBe<std::int32_t>();
    // The high half is the item count and the low half values[9]: 0x0003002A means 3 items and the
    // value 42.
    const std::uint32_t itemWord = archive.ReadBe<std::uint32_t>();
    values[9] = static_cast<std::int32_t>(itemWord & 0xFFFF);
    const std::uint32_t nameWord = archive.ReadBe<std::uint32_t>();
    values[10] = static_cast<std::int32_t>(nameWord >> 16);
    m_nameIndex = static_cast<std::uint16_t>(nameWord & 0xFFFF);
    const std::uint32_t padCount = archive.ReadBe<std::uint32_t>();
    m_padCapacity = archive.ReadBe<std::uint32_t>();
    // The sizes are checked against the bytes left before memory is taken: 3 items and 5 pads need
    // 3 * 24 + 5 * 4 = 92 bytes. A pad count above the capacity is refused too; AddPad and
    // SetPadCapacity keep that from arising.
    if (padCount > m_padCapacity || (itemWord >> 16) * kItemRecordSize + std::size_t(padCount) * 4 > archive.Remaining() ||
        !m_items.Resize(static_cast<std::int32_t>(itemWord >> 16)) || !m_pads.Resize(static_cast<std::int32_t>(padCount)))
        archive.Corrupt();
    ReadTables(archive);
    if (archive.Version() >= kLibraryIndexVersion)
        m_libraryIndex = archive.ReadBe<std::int32_t>();
}

void KlayFootprint::ReadTables(PkArchive& archive)
{
    for (std::int32_t i = 0; i < m_items.Count(); ++i) {
        KlayFootItem& item = m_items[i];
        item.value1 = archive.ReadBe<std::uint16_t>();
        item.value2 = archive.ReadBe<std::uint16_t>();
        item.value3 = archive.ReadBe<std::uint32_t>();
        KlayReadPoint(archive, item.first);
        KlayReadPoint(archive, item.second);
    }
    for (std::int32_t i = 0; i < m_pads.Count(); ++i)
        m_pads[i] = KlayReadEntry(archive);
}

KlayFootprint::~KlayFootprint()
{
    try {
        DeletePropObject();
        DeletePads();
        DeleteOwnedObject();
        DeleteLayers();
        if (KlayFootContainer* library = KlayLibraryOf(this))
            library->ReleaseRecordUse(m_libraryIndex);
    } catch (const PkException&) {
        // A damaged part stays; the store is marked damaged and writes nothing more.
    }
}

void KlayFootprint::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListHead(archive, m_layers);
    KlayWriteRef(archive, m_dictNext);
    KlayWriteRef(archive, m_propObject);
    m_stamp.Write(archive);
    KlayWritePoint(archive, m_corner1);
    KlayWritePoint(archive, m_corner2);
    for (int i = 0; i < 8; ++i)
        archive.WriteBe<std::int32_t>(values[i]);
    KlayWriteRef(archive, m_owned);
    KlayWriteRef(archive, m_referred);
    archive.WriteBe<std::int32_t>(values[8]);
    // Packed the way the constructor unpacks it. The item count fits because AddItem stops at
    // 65535; values[9] keeps its low 16 bits, so -1 comes back as 65535.
    archive.WriteBe<std::uint32_t>((std::uint32_t(m_items.Count()) << 16) | (std::uint32_t(values[9]) & 0xFFFF));
    archive.WriteBe<std::uint32_t>((std::uint32_t(values[10]) << 16) | m_nameIndex);
    archive.WriteBe<std::int32_t>(m_pads.Count());
    archive.WriteBe<std::uint32_t>(m_padCapacity);
    for (std::int32_t i = 0; i < m_items.Count(); ++i) {
        const KlayFootItem& item = m_items[i];
        archive.WriteBe<std::uint16_t>(item.value1);
        archive.WriteBe<std::uint16_t>(item.value2);
        archive.WriteBe<std::uint32_t>(item.value3);
        KlayWritePoint(archive, item.first);
        KlayWritePoint(archive, item.second);
    }
    for (std::int32_t i = 0; i < m_pads.Count(); ++i)
        KlayWriteRef(archive, KlayRef(m_pads[i]));
    archive.WriteBe<std::int32_t>(m_libraryIndex);
}

void KlayFootprint::ReleaseMembers()
{
    // Frees the tables but not the objects behind the pad entries, which is the work of
    // DeletePads.
    KlayPropOwner::ReleaseMembers();
    m_items.Free();
    m_pads.Free();
}

KlayPropObject* KlayFootprint::PropertyObject() const
{
    return KlayExpectClass<KlayPropObject>(m_propObject.Get(), this);
}

KlayPropList* KlayFootprint::GetPropList()
{
    if (m_propObject.IsNull())
        return &m_props;
    KlayPropObject* object = PropertyObject();
    return object ? &object->List() : nullptr;
}

void KlayFootprint::SetPropertyObject(KlayPropObject* object)
{
    SetModified();
    m_propObject.Assign(object);
}

const char* KlayFootprint::GetDictName()
{
    // The footprint keeps an index and no text, so the name is looked up at each call and is null
    // without a library or footprint manager.
    const KlayFootContainer* library = KlayLibraryOf(this);
    const KlayFootprintMgr* manager = library ? library->FootprintManager() : nullptr;
    return manager ? manager->GetName(m_nameIndex) : nullptr;
}

void KlayFootprint::SetDictNext(KlayObject* next)
{
    SetModified();
    m_dictNext.Assign(next);
}

KlayObject* KlayFootprint::GetDictNext()
{
    return KlayExpectClass<KlayObject>(m_dictNext.Get(), this);
}

void KlayFootprint::Purge()
{
    // The parts come first and the footprint last, because the way to them leads through its own
    // tables and references.
    for (std::int32_t i = 0; i < m_pads.Count(); ++i)
        if (KlayToeprint* pad = GetPadAt(i))
            pad->Purge();
    if (PkObject* owned = m_owned.Get()) {
        if (auto* layout = dynamic_cast<KlayLayout*>(owned))
            layout->Purge();
        else
            owned->ClearLoadedFlag();
    }
    KlayLayerIter it(this);
    for (KlayLayer* layer = it.First(); layer;) {
        // Next steps on from the current layer, so it runs before that layer's loaded flag is
        // cleared.
        KlayLayer* next = it.Next();
        layer->ClearLoadedFlag();
        layer = next;
    }
    for (KlayRef* ref : {&m_referred, &m_propObject})
        if (PkObject* object = ref->Get())
            object->ClearLoadedFlag();
    ClearLoadedFlag();
}

KlayToeprint* KlayFootprint::GetPadAt(std::int32_t index) const
{
    // An index out of range and an empty slot both answer null, so a walk over the table has to
    // skip nulls, as KlayFootPadIter does.
    if (index < 0 || !KlayPinCountOk(static_cast<std::uint32_t>(index)) || std::uint32_t(index) >= m_padCapacity ||
        index >= m_pads.Count())
        return nullptr;
    return KlayExpectClass<KlayToeprint>(PkDatabase::ObjectOfEntry(m_pads[index]), this);
}

KlayLayer* KlayFootprint::LastLayer() const
{
    return KlayExpectClass<KlayLayer>(m_layers.last.Get(), this);
}

KlayLayer* KlayFootprint::FirstLayer() const
{
    return KlayExpectClass<KlayLayer>(KlayListFirst(const_cast<KlayFootprint*>(this), kLayerList), this);
}

KlayLayer* KlayFootprint::FindLayerOf(const PkObject* technologyLayer) const
{
    KlayLayerIter it(const_cast<KlayFootprint*>(this));
    // Database entries are compared, not object pointers. A null argument matches no layer.
    for (KlayLayer* layer = it.First(); layer; layer = it.Next())
        if (technologyLayer && layer->TechLayer().Entry() == technologyLayer->GetRodEntry())
            return layer;
    return nullptr;
}

const KpatDimSettings* KlayFootprint::GetLibraryItem() const
{
    const KlayFootContainer* library = KlayLibraryOf(this);
    return library ? library->GetRecord(m_libraryIndex) : nullptr;
}

PkObject* KlayFootprint::GetRefObject() const
{
    return m_referred.Get();
}

int KlayFootprint::DeleteLayers()
{
    SetModified();
    KlayLayerIter it(this);
    for (KlayLayer* layer = it.First(); layer;) {
        // Fetched while this layer is still linked and alive, since the step needs its links.
        KlayLayer* next = it.Next();
        // A layer whose owner link names another object is not unlinked, as it does not belong to
        // this list; the error is reported and the layer is deleted all the same.
        if (layer->Links().owner.Entry() == GetRodEntry())
            KlayListUnlink(layer, kLayerList);
        else
            KReportError(KlayMsgNotManaged);
        delete layer;
        layer = next;
    }
    // The referred object goes together with the layers, so this call does more than empty the
    // layer list.
    delete m_referred.Get();
    m_referred.Clear();
    return 1;
}

int KlayFootprint::DeletePads()
{
    SetModified();
    for (std::int32_t i = 0; i < m_pads.Count(); ++i) {
        delete PkDatabase::ObjectOfEntry(m_pads[i]);
        // Cleared at once, so that if a later delete throws, the table holds no entry of a pad
        // already deleted.
        m_pads[i] = nullptr;
    }
    m_pads.Resize(0);
    return 1;
}

int KlayFootprint::DeleteOwnedObject()
{
    SetModified();
    delete m_owned.Get();
    m_owned.Clear();
    return 1;
}

void KlayFootprint::DeletePropObject()
{
    delete PropertyObject();
    m_propObject.Clear();
}

int KlayFootprint::FreeItems()
{
    SetModified();
    m_items.Free();
    return 1;
}

bool KlayFootprint::AppendLayer(KlayLayer* layer)
{
    return KlayListAppend(this, layer, kLayerList);
}

bool KlayFootprint::AddPad(const KlayToeprint* pad)
{
    if (!m_pads.Resize(m_pads.Count() + 1))
        return false;
    SetModified();
    // A null pad still takes up a slot, which then counts as empty.
    m_pads[m_pads.Count() - 1] = pad ? pad->GetRodEntry() : nullptr;
    // The capacity grows along with the table: at 4 pads of 4, one more makes it 5. Otherwise
    // GetPadAt would refuse the new index.
    m_padCapacity = std::max<std::uint32_t>(m_padCapacity, static_cast<std::uint32_t>(m_pads.Count()));
    return true;
}

bool KlayFootprint::AddItem(const KlayFootItem& item)
{
    // The count is stored in 16 bits, hence the limit.
    if (m_items.Count() >= 0xFFFF || !m_items.Resize(m_items.Count() + 1))
        return false;
    SetModified();
    m_items[m_items.Count() - 1] = item;
    return true;
}

void KlayFootprint::SetCorners(const KgeoPoint& c1, const KgeoPoint& c2)
{
    SetModified();
    m_corner1 = c1;
    m_corner2 = c2;
}

void KlayFootprint::SetReferred(const PkObject* object)
{
    SetModified();
    m_referred.Assign(object);
}

void KlayFootprint::SetOwned(const PkObject* object)
{
    SetModified();
    m_owned.Assign(object);
}

void KlayFootprint::SetPadCapacity(std::uint32_t capacity)
{
    SetModified();
    // A capacity below the pad count would be stored as given and then be refused as corrupt by
    // the archive constructor.
    m_padCapacity = std::max<std::uint32_t>(capacity, static_cast<std::uint32_t>(m_pads.Count()));
}

const KlayListKind& KlayLayer::ListKind()
{
    return kLayerList;
}

KlayLayer::KlayLayer(PkArchive& archive) : KlayPrimOwner(archive)
{
    try {
        KpcbReadListLinks(m_links, archive);
    } catch (...) {
        // The KlayPrimOwner base is already built and is still destroyed after a throw, so
        // ForgetList has to run before that.
        ForgetList();
        throw;
    }
}

void KlayLayer::Write(PkArchive& archive)
{
    KlayPrimOwner::Write(archive);
    KlayWriteListLinks(archive, m_links);
}

int KlayLayer::Detach()
{
    SetModified();
    const int detached = KlayPrimOwner::Detach();
    SetModified();
    KlayListUnlink(this, kLayerList);
    return detached;
}

KlayLayer* KlayLayer::GetNext() const
{
    return KlayExpectClass<KlayLayer>(m_links.next.Get(), this);
}

KlayLayer* KlayLayerIter::First()
{
    return KlayExpectClass<KlayLayer>(KlayListIter::First(), Current());
}

KlayLayer* KlayLayerIter::Next()
{
    // Read before the step, which moves Current on; the check below gets the layer that was left.
    PkObject* from = Current();
    return KlayExpectClass<KlayLayer>(KlayListIter::Next(), from);
}

// The slot count is taken once, so pads added later are not visited. A null footprint gives 0
// slots, and the pointer is then not followed.
KlayFootPadIter::KlayFootPadIter(const KlayFootprint* footprint)
    : m_footprint(footprint), m_slotCount(footprint ? footprint->PadCount() : 0)
{
    Advance(0);
}

void KlayFootPadIter::Advance(std::int32_t from)
{
    m_index = from;
    // With the slots empty, A, empty, B the iterator stops at 1, then at 3, then at 4, where
    // Current answers null.
    while (m_index < m_slotCount && !m_footprint->GetPadAt(m_index))
        ++m_index;
}

KlayToeprint* KlayFootPadIter::First()
{
    Advance(0);
    return Current();
}

KlayToeprint* KlayFootPadIter::Current() const
{
    return m_index >= 0 && m_index < m_slotCount ? m_footprint->GetPadAt(m_index) : nullptr;
}

KlayToeprint* KlayFootPadIter::Next()
{
    // At the end the index stays at the slot count, so further calls go on answering null.
    if (m_index < m_slotCount)
        Advance(m_index + 1);
    return Current();
}
