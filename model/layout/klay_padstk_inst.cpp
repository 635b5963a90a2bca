// Padstack instances: see klay_padstk_inst.h.
#include "model/layout/klay_padstk_inst.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "model/layout/klay_heap_object.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "objectdb/pk_archive.h"

#include <memory>

// Places a padstack in a layout and lets the placed copy carry shapes of its own: a hole, one list
// per spanned layer, one per optional pad of the padstack, and extra lists found by key. Queries
// look for an own shape first and fall back to KlayPadstkRefer, which answers from the shared
// padstack. Own shapes are kept in layout coordinates, so each movement is applied to the
// reference and then to them, while padstack boxes go through Place before use. List tables are
// sized with SetListCounts before the Ensure methods can fill a slot.
KlayPadstkInst::KlayPadstkInst(KlayPadstk* padstack, const KgeoPoint& point, double angle, std::uint16_t firstLayer,
                               std::uint16_t lastLayer)
    : KlayPadstkRefer(padstack, point, angle, firstLayer, lastLayer)
{
}

KlayPadstkInst::KlayPadstkInst(const KlayPadstkInst& source) : KlayPadstkRefer(source)
{
    // New shapes and lists come from the heap of this object, not from that of the source, so the
    // copy shares no list with it.
    PkMemHeap* heap = PkMemHeap::Of(this);
    if (source.m_hole) {
        m_hole = KlayHeapNew<KlayGeoOwner>(heap);
        if (m_hole && source.m_hole->Shape())
            m_hole->SetCopy(*source.m_hole->Shape());
    }
    SetListCounts(static_cast<std::uint16_t>(source.m_layerLists.Count()), static_cast<std::uint16_t>(source.m_optLists.Count()));
    // A slot that is null in the source stays null in the copy, which keeps its meaning: that
    // layer uses the padstack's pads.
    for (std::int32_t i = 0; i < m_layerLists.Count(); ++i)
        if (const KlayGeoList* list = source.m_layerLists[i]; list && EnsureLayerList(i))
            m_layerLists[i]->Copy(*list);
    for (std::int32_t i = 0; i < m_optLists.Count(); ++i)
        if (const KlayGeoList* list = source.m_optLists[i]; list && EnsureOptPadList(i))
            m_optLists[i]->Copy(*list);
    // The capacity is raised by the source's used count, not by its capacity, so free room at the
    // end of the source's table is not carried over.
    if (source.m_extraCount > 0 && GrowExtraLists(source.m_extraCount) && m_extra.Resize(source.m_extraCount)) {
        m_extraCount = source.m_extraCount;
        for (std::int32_t i = 0; i < m_extraCount; ++i)
            m_extra[i].Copy(source.m_extra[i], heap);
    }
}

KlayPadstkInst::KlayPadstkInst(PkArchive& archive) : KlayPadstkRefer(archive)
{
    // The shape readers take their format version from this variable, so it must be set before
    // ReadLists meets the first shape.
    KlayShapeReadVersion = archive.Version();
    try {
        ReadLists(archive);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so whatever was read
        // so far has to be freed here.
        FreeOwn();
        throw;
    }
}

void KlayPadstkInst::ReadLists(PkArchive& archive)
{
    if (archive.ReadBe<std::uint32_t>() != 0) {
        m_hole = KlayHeapNew<KlayGeoOwner>(PkMemHeap::Of(this));
        if (!m_hole)
            archive.Corrupt();
        m_hole->Read(archive);
    }
    // The two counts are checked against the bytes left before any table is sized. With 3 layers
    // and 2 options at least 20 bytes must remain, so a damaged count cannot cause a large
    // allocation.
    const std::uint16_t layers = archive.ReadBe<std::uint16_t>();
    const std::uint16_t options = archive.ReadBe<std::uint16_t>();
    // Every list stores at least its 4-byte marker.
    if ((std::size_t(layers) + options) * 4 > archive.Remaining() || !SetListCounts(layers, options))
        archive.Corrupt();
    for (std::int32_t i = 0; i < layers; ++i)
        m_layerLists[i] = KlayGeoList::ReadOptional(archive);
    for (std::int32_t i = 0; i < options; ++i)
        m_optLists[i] = KlayGeoList::ReadOptional(archive);
    // Extra entries are checked the same way at 8 bytes each, and a count above the stored
    // capacity is refused.
    const std::uint16_t extras = archive.ReadBe<std::uint16_t>();
    m_extraCapacity = archive.ReadBe<std::uint16_t>();
    if (extras > m_extraCapacity || std::size_t(extras) * 8 > archive.Remaining() || !m_extra.Resize(extras))
        archive.Corrupt();
    for (std::int32_t i = 0; i < extras; ++i) {
        m_extra[i].Read(archive);
        // The count rises only after an entry has been read completely, so it never covers one
        // that is still blank.
        m_extraCount = static_cast<std::uint16_t>(i + 1);
    }
    const std::uint16_t firstCount = archive.ReadBe<std::uint16_t>();
    const std::uint16_t secondCount = archive.ReadBe<std::uint16_t>();
    if ((std::size_t(firstCount) + secondCount) * 2 > archive.Remaining() || !m_first.Resize(firstCount) ||
        !m_second.Resize(secondCount))
        archive.Corrupt();
    // Both tables are read as blocks of 16-bit values with their bytes swapped from the stored
    // order; Write puts out the same values one at a time.
    archive.ReadSwapped(m_first.Items(), sizeof(std::uint16_t), firstCount);
    archive.ReadSwapped(m_second.Items(), sizeof(std::uint16_t), secondCount);
}

KlayPadstkInst::~KlayPadstkInst()
{
    FreeOwn();
}

// Runs after a failed load, from ReleaseMembers and from the destructor, so it can run twice on
// one object. It therefore leaves the hole null and the tables freed for the next run to find.
void KlayPadstkInst::FreeOwn()
{
    KlayHeapDelete(m_hole);
    m_hole = nullptr;
    for (KlayHeapArray<KlayGeoList*>* lists : {&m_layerLists, &m_optLists}) {
        for (std::int32_t i = 0; i < lists->Count(); ++i)
            KlayGeoList::Delete((*lists)[i]);
        lists->Free();
    }
    // The loop goes by the table size rather than m_extraCount, so an entry whose read failed
    // halfway is released too.
    for (std::int32_t i = 0; i < m_extra.Count(); ++i)
        m_extra[i].Release();
    m_extra.Free();
    m_extraCount = 0;
    m_first.Free();
    m_second.Free();
}

// The order must mirror ReadLists exactly: base, hole, both list counts, the lists, the extra
// entries, then the sizes of the two number tables and their contents.
void KlayPadstkInst::Write(PkArchive& archive)
{
    KlayPadstkRefer::Write(archive);
    archive.WriteBe<std::uint32_t>(m_hole ? 1 : 0);
    if (m_hole)
        m_hole->Write(archive);
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_layerLists.Count()));
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_optLists.Count()));
    for (std::int32_t i = 0; i < m_layerLists.Count(); ++i)
        KlayGeoList::WriteOptional(archive, m_layerLists[i]);
    for (std::int32_t i = 0; i < m_optLists.Count(); ++i)
        KlayGeoList::WriteOptional(archive, m_optLists[i]);
    archive.WriteBe<std::uint16_t>(m_extraCount);
    archive.WriteBe<std::uint16_t>(m_extraCapacity);
    for (std::int32_t i = 0; i < m_extraCount; ++i)
        m_extra[i].Write(archive);
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_first.Count()));
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_second.Count()));
    for (std::int32_t i = 0; i < m_first.Count(); ++i)
        archive.WriteBe<std::uint16_t>(m_first[i]);
    for (std::int32_t i = 0; i < m_second.Count(); ++i)
        archive.WriteBe<std::uint16_t>(m_second[i]);
}

void KlayPadstkInst::ReleaseMembers()
{
    KlayPadstkRefer::ReleaseMembers();
    FreeOwn();
}

// Hands the figure of each own shape to op: the hole, then the layer, optional and extra lists.
// Empty slots are skipped. The movement methods below rely on it to keep own shapes in step with
// the reference point.
template <class Op>
void KlayPadstkInst::ForEachOwn(Op op)
{
    if (m_hole && m_hole->Shape())
        op(*m_hole->Shape()->GetFigure());
    auto eachShape = [&](KlayGeoList* list) {
        for (std::int32_t s = 0; list && s < list->ItemCount(); ++s)
            if (KlayGeometry* shape = list->ShapeAt(s))
                op(*shape->GetFigure());
    };
    for (std::int32_t i = 0; i < m_layerLists.Count(); ++i)
        eachShape(m_layerLists[i]);
    for (std::int32_t i = 0; i < m_optLists.Count(); ++i)
        eachShape(m_optLists[i]);
    for (std::int32_t i = 0; i < m_extraCount; ++i)
        eachShape(m_extra[i].list);
}

int KlayPadstkInst::Move(const KgeoPoint& offset)
{
    KlayPadstkRefer::Move(offset);
    ForEachOwn([&](KgeoFigure& f) { f.Move(offset); });
    return 1;
}

int KlayPadstkInst::MoveTo(const KgeoPoint& point)
{
    KlayPadstkRefer::MoveTo(point);
    ForEachOwn([&](KgeoFigure& f) { f.MoveTo(point); });
    return 1;
}

int KlayPadstkInst::Rotate(double angle, const KgeoPoint& centre)
{
    // The base may refuse the rotation. Own shapes are then left alone, otherwise they would no
    // longer line up with the reference.
    if (!KlayPadstkRefer::Rotate(angle, centre))
        return 0;
    ForEachOwn([&](KgeoFigure& f) { f.Rotate(angle, centre); });
    return 1;
}

int KlayPadstkInst::MirrorPoint(const KgeoPoint& point)
{
    KlayPadstkRefer::MirrorPoint(point);
    ForEachOwn([&](KgeoFigure& f) { f.MirrorPoint(point); });
    return 1;
}

int KlayPadstkInst::MirrorX(const KgeoPoint& point)
{
    KlayPadstkRefer::MirrorX(point);
    ForEachOwn([&](KgeoFigure& f) { f.MirrorX(point); });
    return 1;
}

int KlayPadstkInst::MirrorY(const KgeoPoint& point)
{
    KlayPadstkRefer::MirrorY(point);
    ForEachOwn([&](KgeoFigure& f) { f.MirrorY(point); });
    return 1;
}

int KlayPadstkInst::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    KlayPadstkRefer::MirrorLine(a, b);
    ForEachOwn([&](KgeoFigure& f) { f.MirrorLine(a, b); });
    return 1;
}

void KlayPadstkInst::Transform(const KgeoAffine& affine)
{
    KlayPadstkRefer::Transform(affine);
    ForEachOwn([&](KgeoFigure& f) { f.Transform(affine); });
}

// Returns out whatever FullBoundingBox reports, so a caller that needs to know whether a box was
// found must call that method directly.
KgeoBoxRep* KlayPadstkInst::BoundingBox(KgeoBoxRep* out) const
{
    FullBoundingBox(out);
    return out;
}

// The layout creates the copy from this instance and may return null; attributes are copied only
// onto a copy that was made.
KlayLayoutPrim* KlayPadstkInst::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayPadstkInst* copy = layout->AddPadstkInst(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

// The optional table is not touched when the layer table cannot be resized.
bool KlayPadstkInst::SetListCounts(std::uint16_t layers, std::uint16_t options)
{
    return m_layerLists.Resize(layers) && m_optLists.Resize(options);
}

// The index is a position in the table, not a layer number; a layer sits at its number minus
// FirstLayer(). Null means an index outside the table or no room for a new list.
KlayGeoList* KlayPadstkInst::EnsureLayerList(std::int32_t index)
{
    if (index < 0 || index >= m_layerLists.Count())
        return nullptr;
    SetModified();
    if (!m_layerLists[index])
        m_layerLists[index] = KlayGeoList::New(PkMemHeap::Of(this));
    return m_layerLists[index];
}

// The index is that of the padstack's optional pad, the same one FindOptPad returns and the mask
// bits use.
KlayGeoList* KlayPadstkInst::EnsureOptPadList(std::int32_t index)
{
    if (index < 0 || index >= m_optLists.Count())
        return nullptr;
    SetModified();
    if (!m_optLists[index])
        m_optLists[index] = KlayGeoList::New(PkMemHeap::Of(this));
    return m_optLists[index];
}

KlayGeoOwner* KlayPadstkInst::EnsureHoleOwner()
{
    SetModified();
    if (!m_hole)
        m_hole = KlayHeapNew<KlayGeoOwner>(PkMemHeap::Of(this));
    return m_hole;
}

// Capacity grows by one only when the table is full. The key is not checked for duplicates, and
// lookups find the first match. The entry is returned even if its list could not be made, so
// callers should check list. Do not keep the pointer across another add, as resizing may move the
// entries.
KlayKeyedGeoList* KlayPadstkInst::AddExtraList(std::int16_t key)
{
    if (m_extraCount == m_extraCapacity && !GrowExtraLists(1))
        return nullptr;
    if (!m_extra.Resize(m_extraCount + 1))
        return nullptr;
    KlayKeyedGeoList& entry = m_extra[m_extraCount++];
    entry.key = key;
    entry.list = KlayGeoList::New(PkMemHeap::Of(this));
    return &entry;
}

bool KlayPadstkInst::SetTables(const std::vector<std::uint16_t>& first, const std::vector<std::uint16_t>& second)
{
    SetModified();
    // Both tables get their new size before either is filled, so nothing is copied unless there is
    // room for both.
    if (!m_first.Resize(static_cast<std::int32_t>(first.size())) || !m_second.Resize(static_cast<std::int32_t>(second.size())))
        return false;
    std::copy(first.begin(), first.end(), m_first.Items());
    std::copy(second.begin(), second.end(), m_second.Items());
    return true;
}

// Raises only the recorded capacity; the entries themselves come from resizing m_extra. The sum is
// formed as an int, so 65535 + 1 gives 65536 and is refused instead of wrapping to 0 in the 16-bit
// field.
bool KlayPadstkInst::GrowExtraLists(std::int32_t n)
{
    SetModified();
    if (m_extraCapacity + n > 0xFFFF)
        return false;
    m_extraCapacity = static_cast<std::uint16_t>(m_extraCapacity + n);
    return true;
}

// The count is at most 65535, so the highest index is 65534 and 0xFFFF is free to mean not found.
std::uint16_t KlayPadstkInst::FindExtraIndex(std::int16_t key) const
{
    for (std::int32_t i = 0; i < m_extraCount; ++i)
        if (m_extra[i].key == key)
            return static_cast<std::uint16_t>(i);
    return 0xFFFF;
}

// The padstack's own optional pads win over extra entries: once the key is found there, an empty
// slot gives null and the extra lists are not searched. The index is tested because the padstack
// may have more options than this instance has slots.
KlayGeoList* KlayPadstkInst::FindOptPadList(std::int16_t key) const
{
    if (const std::uint16_t index = FindOptPad(key); index != 0xFFFF)
        return index < m_optLists.Count() ? m_optLists[index] : nullptr;
    const std::uint16_t extra = FindExtraIndex(key);
    return extra != 0xFFFF ? m_extra[extra].list : nullptr;
}

// With layers 2 to 5, layer 4 is slot 2. A layer outside the span or the table reports an error,
// while a layer without an own list gives null silently. The object is marked modified because the
// caller receives a list it can change.
KlayGeoList* KlayPadstkInst::GetLayerList(std::int32_t layer)
{
    const std::int32_t index = layer - FirstLayer();
    if (layer < FirstLayer() || layer > LastLayer() || index >= m_layerLists.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    SetModified();
    return m_layerLists[index];
}

// The read-only lookup, which leaves the modified state alone. Null tells callers to use the
// padstack's shapes for the layer.
const KlayGeoList* KlayPadstkInst::OwnLayerList(std::int32_t layer, bool report) const
{
    const std::int32_t index = layer - FirstLayer();
    if (layer < FirstLayer() || layer > LastLayer() || index >= m_layerLists.Count()) {
        if (report)
            KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return m_layerLists[index];
}

// An extra entry is enabled simply by being there; only other keys are left to the base class.
int KlayPadstkInst::IsOptPadEnabled(std::int16_t key) const
{
    return FindExtraIndex(key) != 0xFFFF ? 1 : KlayPadstkRefer::IsOptPadEnabled(key);
}

int KlayPadstkInst::HasHole() const
{
    // An own hole entry without a shape overrides the padstack: the answer is 0 even when the
    // padstack has a hole.
    if (m_hole)
        return m_hole->Shape() ? 1 : 0;
    return KlayPadstkRefer::HasHole();
}

int KlayPadstkInst::ListOptPadKeys(std::vector<std::int16_t>& keys) const
{
    int count = KlayPadstkRefer::ListOptPadKeys(keys);
    for (std::int32_t i = 0; i < m_extraCount; ++i) {
        // Key -1 marks an entry without a usable key, so it is neither listed nor counted.
        if (m_extra[i].key != -1) {
            keys.push_back(m_extra[i].key);
            ++count;
        }
    }
    return count;
}

int KlayPadstkInst::FindPadShapes(const KlayPadMgr* pads, std::int32_t layer, int variant, PadShapeSource* out) const
{
    *out = {};
    // Variant -1 selects no pad: the call succeeds with an empty source, even if the layer has an
    // own list. For other variants an own list is used whatever the variant is.
    if (variant == -1)
        return 1;
    if (const KlayGeoList* own = OwnLayerList(layer, true)) {
        *out = {own, true};
        return 1;
    }
    return KlayPadstkRefer::FindPadShapes(pads, layer, variant, out);
}

// An own list on the layer takes the place of the given pad template, which is then not looked at.
int KlayPadstkInst::FindPadShapesOf(const KlayPadTemp& pad, std::int32_t layer, PadShapeSource* out) const
{
    if (const KlayGeoList* own = OwnLayerList(layer, true)) {
        *out = {own, true};
        return 1;
    }
    return KlayPadstkRefer::FindPadShapesOf(pad, layer, out);
}

int KlayPadstkInst::GetOptPadShapes(const KlayPadMgr* pads, std::int16_t key, KlayGeoList** out) const
{
    *out = nullptr;
    // A key that is switched off, or known neither to the padstack nor to the extra entries, is no
    // error: the result is 1 with a null list.
    if (!IsOptPadEnabled(key) || (FindOptPad(key) == 0xFFFF && FindExtraIndex(key) == 0xFFFF))
        return 1;
    const KlayGeoList* own = FindOptPadList(key);
    if (!own)
        return KlayPadstkRefer::GetOptPadShapes(pads, key, out);
    *out = CopyOfShapes({own, true});
    return 1;
}

int KlayPadstkInst::GetHoleShape(KlayGeometry** out) const
{
    // The caller gets a clone, so changing it does not alter the hole stored here.
    if (m_hole && m_hole->Shape()) {
        *out = m_hole->Shape()->CloneShape();
        return 1;
    }
    return KlayPadstkRefer::GetHoleShape(out);
}

int KlayPadstkInst::FullBoundingBox(KgeoBoxRep* out) const
{
    const KlayPadstk* padstack = Padstack();
    const KlayPadMgr* pads = padstack ? PadManager() : nullptr;
    bool found = false;
    KgeoBoxRep result;
    KgeoBoxRep part;
    // An own hole entry keeps the padstack's hole out of the box even if it gives no box itself.
    // Own boxes are united as they are, while padstack boxes are first turned and moved by Place.
    if (m_hole) {
        if (m_hole->GetBox(&part))
            KlayUniteBox(&found, &result, part);
    } else if (padstack && padstack->GetHoleBox(&part)) {
        KlayUniteBox(&found, &result, Place(part));
    }
    for (std::int32_t layer = FirstLayer(); layer <= LastLayer(); ++layer) {
        // An own list replaces the pad template even when it is empty, so the layer then adds
        // nothing.
        if (const KlayGeoList* own = OwnLayerList(layer, true)) {
            if (own->BoundingBox(&part))
                KlayUniteBox(&found, &result, part);
            continue;
        }
        const KlayPadstkLayerPads* entry = padstack ? padstack->GetSubItem(layer) : nullptr;
        // Number 0 stands for no pad, which is also what variant -1 yields, and the manager is not
        // asked for it.
        const std::uint16_t number = entry ? entry->PadNumber(GetLayerVariant(layer)) : 0;
        const KlayPadTemp* pad = pads && number ? pads->GetByNumber(number) : nullptr;
        if (pad && pad->GetShapesBox(&part))
            KlayUniteBox(&found, &result, Place(part));
    }
    for (std::int32_t i = 0; i < m_optLists.Count(); ++i) {
        // Optional pads that are switched off do not widen the box, even if they have own shapes.
        // The extra lists further down have no mask bit and always take part.
        if (!IsMaskBitSet(i))
            continue;
        if (const KlayGeoList* own = m_optLists[i]) {
            if (own->BoundingBox(&part))
                KlayUniteBox(&found, &result, part);
        } else if (padstack && padstack->GetOptPadBox(i, &part)) {
            KlayUniteBox(&found, &result, Place(part));
        }
    }
    for (std::int32_t i = 0; i < m_extraCount; ++i)
        if (m_extra[i].list && m_extra[i].list->BoundingBox(&part))
            KlayUniteBox(&found, &result, part);
    // When no part gave a box, the box of the plain reference point is used, and the result tells
    // whether that worked.
    if (!found)
        return KgeoDot::BoundingBox(out) != nullptr;
    *out = result;
    return 1;
}

// Applies a test to the own lists and stops at the first that fails. Empty slots are skipped, so
// an instance without own lists passes. Pads that come from the padstack are not tested.
template <class Test>
bool KlayPadstkInst::AllOwnLists(int optional, Test test) const
{
    for (std::int32_t i = 0; i < m_layerLists.Count(); ++i)
        if (m_layerLists[i] && !test(*m_layerLists[i]))
            return false;
    // With optional at 0 only the layer lists count; otherwise the optional and extra lists must
    // pass too, whether or not their pad is switched on.
    if (!optional)
        return true;
    for (std::int32_t i = 0; i < m_optLists.Count(); ++i)
        if (m_optLists[i] && !test(*m_optLists[i]))
            return false;
    for (std::int32_t i = 0; i < m_extraCount; ++i)
        if (m_extra[i].list && !test(*m_extra[i].list))
            return false;
    return true;
}

// The own hole is tested first and regardless of optional; one shape outside the figure is enough
// for 0.
int KlayPadstkInst::IsInside(const KgeoFigure& figure, int optional) const
{
    if (m_hole && m_hole->Shape() && !m_hole->Shape()->IsInside(figure))
        return 0;
    return AllOwnLists(optional, [&](const KlayGeoList& list) { return list.IsInside(figure) != 0; }) ? 1 : 0;
}

// The point must lie in the own hole, if it has a shape, and in each list tested, so a single miss
// gives 0.
int KlayPadstkInst::ContainsPointOnAllLayers(const KgeoPoint& point, int optional) const
{
    if (m_hole && m_hole->Shape() && !m_hole->Shape()->ContainsPoint(point))
        return 0;
    return AllOwnLists(optional, [&](const KlayGeoList& list) { return list.ContainsPoint(point) != 0; }) ? 1 : 0;
}
