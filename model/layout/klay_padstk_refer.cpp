// Padstack references: see klay_padstk_refer.h.
#include "model/layout/klay_padstk_refer.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_ref_ids.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_swap.h"

#include <bit>
#include <memory>

namespace {

// Shape lists are released through KlayGeoList::Delete, so a plain unique_ptr would free them the
// wrong way. With this deleter, the early returns in EveryPlacedShape release the list they hold.
struct ListDeleter {
    void operator()(KlayGeoList* list) const { KlayGeoList::Delete(list); }
};
using ListHolder = std::unique_ptr<KlayGeoList, ListDeleter>;

}  // namespace

// Every layer of the range starts with variant 1. The range includes both ends: first layer 2 and
// last layer 5 give four table entries, entry 0 standing for layer 2. If the last layer lies
// before the first, no table is made and GetLayerVariant answers -1 for any layer. The mask stays
// empty, which counts as all optional pads enabled.
KlayPadstkRefer::KlayPadstkRefer(KlayPadstk* padstack, const KgeoPoint& point, double angle,
                                 std::uint16_t firstLayer, std::uint16_t lastLayer)
    : KlayPlacementPrim(KgeoDot(point))
{
    m_padstack.Assign(padstack);
    m_angle = ReduceAngle(angle);
    m_firstLayer = firstLayer;
    m_lastLayer = lastLayer;
    if (lastLayer >= firstLayer && m_variants.Resize(lastLayer - firstLayer + 1)) {
        for (std::int32_t i = 0; i < m_variants.Count(); ++i)
            m_variants[i] = 1;
    }
    if (!padstack)
        return;
    // Hole entries can be null, so the search goes on to the first one present. GetHoleShape
    // differs here: it looks at entry 0 alone.
    for (std::int32_t i = 0; i < padstack->HoleCount(); ++i) {
        if (const KlayPadstkHole* hole = padstack->GetItem(i)) {
            m_holeAttribute = hole->attribute1;
            break;
        }
    }
    if (padstack->Flags() & KlayPadstk::ReferenceFlag) {
        SetModified();
        m_option |= 0x80;
    }
}

// Only the position goes to the base constructor; the other base data of the source is not carried
// over here. CopyTo calls CopyAttributes afterwards for that.
KlayPadstkRefer::KlayPadstkRefer(const KlayPadstkRefer& source) : KlayPlacementPrim(KgeoDot(source.position))
{
    m_padstack = source.m_padstack;
    m_firstLayer = source.m_firstLayer;
    m_lastLayer = source.m_lastLayer;
    m_angle = ReduceAngle(source.GetAngle());
    if (m_variants.Resize(source.m_variants.Count()))
        std::copy(source.m_variants.Items(), source.m_variants.Items() + source.m_variants.Count(), m_variants.Items());
    if (m_mask.Resize(source.m_mask.Count()))
        std::copy(source.m_mask.Items(), source.m_mask.Items() + source.m_mask.Count(), m_mask.Items());
    SetBytes(source.m_option, source.m_extra1, source.m_extra2);
    m_holeAttribute = source.m_holeAttribute;
}

// Reads fields in exactly the order Write puts them out: base part, padstack reference, the two
// counts, the fixed fields, variants, then mask words. A change on one side needs the same change
// on the other, and in both branches below.
KlayPadstkRefer::KlayPadstkRefer(PkArchive& archive) : KlayPlacementPrim(archive)
{
    KlayReadStoredRef(archive, m_padstack);
    std::uint16_t layerCount = 0;
    std::uint16_t maskCount = 0;
    // The 16 bytes of fixed fields decoded where they lie when the image is in memory: every pad of a board
    // passes here. Else, or when the image ends among them, read one by one.
    if (const std::uint8_t* fixed = archive.ReadInPlace(16)) {
        // Offsets here count from the end of the padstack reference, so fixed + 4 is the angle
        // that the layout table in the header lists at offset 20.
        layerCount = PkReadBe16(fixed);
        maskCount = PkReadBe16(fixed + 2);
        m_angle = std::bit_cast<float>(PkReadBe32(fixed + 4));
        m_firstLayer = PkReadBe16(fixed + 8);
        m_lastLayer = PkReadBe16(fixed + 10);
        m_holeAttribute = fixed[12];
        m_option = fixed[13];
        m_extra1 = fixed[14];
        m_extra2 = fixed[15];
    } else {
        layerCount = archive.ReadBe<std::uint16_t>();
        maskCount = archive.ReadBe<std::uint16_t>();
        m_angle = archive.ReadBe<float>();
        m_firstLayer = archive.ReadBe<std::uint16_t>();
        m_lastLayer = archive.ReadBe<std::uint16_t>();
        m_holeAttribute = archive.ReadBe<std::uint8_t>();
        m_option = archive.ReadBe<std::uint8_t>();
        m_extra1 = archive.ReadBe<std::uint8_t>();
        m_extra2 = archive.ReadBe<std::uint8_t>();
    }
    // The counts come from the stored data, so they are checked against the bytes left before
    // anything is allocated. Four layers and one mask word need 4 * 2 + 1 * 4 = 12 bytes. The sum
    // is formed in size_t, so large counts do not overflow it.
    if (std::size_t(layerCount) * 2 + std::size_t(maskCount) * 4 > archive.Remaining() || !m_variants.Resize(layerCount))
        archive.Corrupt();
    archive.ReadSwapped(m_variants.Items(), sizeof(std::int16_t), layerCount);
    // Without a stored mask every optional pad is enabled however many the padstack has, so the
    // padstack need not be fetched at all.
    if (maskCount == 0)
        return;
    // The mask covers every optional pad the padstack has now; words it lacks enable their pads.
    const KlayNestedLoad nested(this);
    const KlayPadstk* padstack = Padstack();
    // Rounds up to whole words of 32 bits: 32 optional pads give 31 / 32 + 1 = 1 word, 33 give 32
    // / 32 + 1 = 2. If the padstack cannot be had, the stored count is kept.
    const std::int32_t needed = padstack ? (padstack->OptPadCount() - 1) / 32 + 1 : maskCount;
    if (needed > maskCount)
        SetModified();
    // Taking the larger count means a mask longer than the padstack now needs is kept whole, and
    // the read below has room for all stored words.
    if (!m_mask.Resize(std::max<std::int32_t>(needed, maskCount)))
        archive.Corrupt();
    archive.ReadSwapped(m_mask.Items(), sizeof(std::uint32_t), maskCount);
    for (std::int32_t i = maskCount; i < m_mask.Count(); ++i)
        m_mask[i] = 0xFFFFFFFF;
}

KlayPadstkRefer::~KlayPadstkRefer() = default;

// The counts are taken from the live arrays, so a mask lengthened at load is stored at its new
// length. Both counts precede the fixed fields because the reader needs them to size the tables
// that follow.
void KlayPadstkRefer::Write(PkArchive& archive)
{
    KlayPlacementPrim::Write(archive);
    KlayWriteRef(archive, m_padstack);
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_variants.Count()));
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(m_mask.Count()));
    archive.WriteBe<float>(m_angle);
    archive.WriteBe<std::uint16_t>(m_firstLayer);
    archive.WriteBe<std::uint16_t>(m_lastLayer);
    for (std::uint8_t byte : {m_holeAttribute, m_option, m_extra1, m_extra2})
        archive.WriteBe<std::uint8_t>(byte);
    for (std::int32_t i = 0; i < m_variants.Count(); ++i)
        archive.WriteBe<std::int16_t>(m_variants[i]);
    for (std::int32_t i = 0; i < m_mask.Count(); ++i)
        archive.WriteBe<std::uint32_t>(m_mask[i]);
}

void KlayPadstkRefer::ReleaseMembers()
{
    KlayPlacementPrim::ReleaseMembers();
    m_variants.Free();
    m_mask.Free();
}

// The reference is resolved anew on each call. The result can be null, and the callers in this
// class test for that before using it.
KlayPadstk* KlayPadstkRefer::Padstack() const
{
    return KlayExpectClass<KlayPadstk>(m_padstack.Get(), this);
}

// Null when no library is found. FindPadShapes then reports a missing template, while
// FullBoundingBox just leaves the pads out.
const KlayPadMgr* KlayPadstkRefer::PadManager() const
{
    const KlayFootContainer* library = KlayLibraryOf(this);
    return library ? library->PadManager() : nullptr;
}

void KlayPadstkRefer::SetAngle(double degrees)
{
    SetModified();
    m_angle = ReduceAngle(degrees);
}

// Reduced again on the way out because the archive constructor stores the angle as it was read,
// without reducing it.
double KlayPadstkRefer::GetAngle() const
{
    return ReduceAngle(m_angle);
}

// Takes one ready box from the padstack and places it, without looking at the variants or the
// mask. FullBoundingBox does the finer work per layer. Without a padstack only the box of the
// position dot is left.
KgeoBoxRep* KlayPadstkRefer::BoundingBox(KgeoBoxRep* out) const
{
    const KlayPadstk* padstack = Padstack();
    if (!padstack)
        return KgeoDot::BoundingBox(out);
    KgeoBoxRep box;
    padstack->GetPlacementBox(&box);
    *out = Place(box);
    return out;
}

KlayLayoutPrim* KlayPadstkRefer::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayPadstkRefer* copy = layout->AddPadstkReferCopy(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

// The source may be any primitive: the base attributes are copied in every case, the four bytes
// only from a padstack reference or a class derived from it. Padstack, angle, layer range,
// variants and mask are not touched.
int KlayPadstkRefer::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    if (const auto* refer = dynamic_cast<const KlayPadstkRefer*>(source)) {
        m_holeAttribute = refer->m_holeAttribute;
        m_option = refer->m_option;
        m_extra1 = refer->m_extra1;
        m_extra2 = refer->m_extra2;
    }
    return 1;
}

// The id is kept as a property, not as a field. 0 stands for no property, so a stored value of 0
// looks the same to the caller. The const_cast is there because the lookup is called on a
// non-const object.
std::int32_t KlayPadstkRefer::GetTestPadId() const
{
    const KlayPropEntry* entry = const_cast<KlayPadstkRefer*>(this)->FindPropById(KlayPropTestPadId);
    return entry ? entry->Value() : 0;
}

std::int32_t KlayPadstkRefer::GetProbeId() const
{
    const KlayPropEntry* entry = const_cast<KlayPadstkRefer*>(this)->FindPropById(KlayPropTpProbeId);
    return entry ? entry->Value() : 0;
}

// Kind 1 searches the padstack's layer pads by key, kind 2 its optional pads. Any other kind, an
// unknown key or a missing padstack gives 0 and leaves the output unchanged, so callers must test
// the answer first.
int KlayPadstkRefer::GetLayerFor(int kind, std::int16_t key, std::int16_t* out) const
{
    const KlayPadstk* padstack = Padstack();
    if (!padstack)
        return 0;
    if (kind == 1) {
        if (const KlayPadstkLayerPads* pads = padstack->FindByKey(key)) {
            *out = pads->Attribute();
            return 1;
        }
    } else if (kind == 2) {
        if (const std::uint16_t index = padstack->IndexOfKey(key); index != 0xFFFF) {
            *out = padstack->GetRecord(index)->Attribute();
            return 1;
        }
    }
    return 0;
}

int KlayPadstkRefer::GetLayer(std::int16_t*) const
{
    return KReportError(KlayMsgBadArgument);
}

std::int16_t KlayPadstkRefer::GetVariantAt(std::int32_t index) const
{
    return index >= 0 && index < m_variants.Count() ? m_variants[index] : -1;
}

// Turns a layer number into a table index: with first layer 3, layer 5 reads entry 2. GetVariantAt
// checks the index again because a loaded table can be shorter than the stored range.
std::int16_t KlayPadstkRefer::GetLayerVariant(std::int32_t layer) const
{
    if (layer < m_firstLayer || layer > m_lastLayer)
        return -1;
    return GetVariantAt(layer - m_firstLayer);
}

// The upper limit is the size of the table, not the last layer, so the write stays inside the
// array. A layer outside it is ignored silently and does not mark the object modified.
void KlayPadstkRefer::SetVariant(std::int32_t layer, std::int16_t variant)
{
    if (layer < m_firstLayer || layer - m_firstLayer >= m_variants.Count())
        return;
    SetModified();
    m_variants[layer - m_firstLayer] = variant;
}

std::uint16_t KlayPadstkRefer::FindOptPad(std::int16_t key) const
{
    const KlayPadstk* padstack = Padstack();
    return padstack ? padstack->IndexOfKey(key) : 0xFFFF;
}

// Index 37 is bit 5 of word 1. No mask, a negative index or one beyond the mask all count as
// enabled, so callers must rule out the 0xFFFF of a failed key search themselves.
int KlayPadstkRefer::IsMaskBitSet(std::int32_t index) const
{
    if (m_mask.Count() == 0 || index < 0 || index / 32 >= m_mask.Count())
        return 1;
    return (m_mask[index / 32] >> (index % 32)) & 1;
}

// Overwrites all words, so earlier enable bits are lost. With n = 0 the mask is empty and every
// optional pad counts as enabled.
bool KlayPadstkRefer::SetMaskWords(std::int32_t n, std::uint32_t value)
{
    SetModified();
    if (!m_mask.Resize(n))
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        m_mask[i] = value;
    return true;
}

void KlayPadstkRefer::SetBytes(std::uint8_t option, std::uint8_t extra1, std::uint8_t extra2)
{
    SetModified();
    m_option = option;
    m_extra1 = extra1;
    m_extra2 = extra2;
}

// The turn is about the origin of the template's frame, so it must come before the move. With a
// half turn and position (10, 5), the template point (1, 0) goes to (-1, 0) and then to (9, 5);
// moving first would give (-11, -5).
int KlayPadstkRefer::PlaceShapes(KlayGeoList& list) const
{
    if (const double radians = Radians(); radians != 0.0)
        list.Rotate(radians, {0, 0});
    list.Move(position);
    return 1;
}

// Must keep the same order of steps as PlaceShapes, or figures placed singly would not match the
// placed lists.
void KlayPadstkRefer::PlaceFigure(KgeoFigure& figure) const
{
    if (const double radians = Radians(); radians != 0.0)
        figure.Rotate(radians, {0, 0});
    figure.Move(position);
}

// The failed search is sorted out before the mask is asked, because IsMaskBitSet would answer 1
// for index 0xFFFF when the mask is empty or shorter than that.
int KlayPadstkRefer::IsOptPadEnabled(std::int16_t key) const
{
    const KlayPadstk* padstack = Padstack();
    const std::uint16_t index = padstack ? padstack->IndexOfKey(key) : 0xFFFF;
    return index == 0xFFFF ? 0 : IsMaskBitSet(index);
}

int KlayPadstkRefer::HasHole() const
{
    const KlayPadstk* padstack = Padstack();
    return padstack ? padstack->HasHole() : 0;
}

// Keys are added behind what the vector already holds. Pads switched off by the mask are listed
// too, and a key used by two optional pads appears twice.
int KlayPadstkRefer::ListOptPadKeys(std::vector<std::int16_t>& keys) const
{
    const KlayPadstk* padstack = Padstack();
    int appended = 0;
    for (std::int32_t i = 0; padstack && i < padstack->OptPadCount(); ++i) {
        if (const std::int16_t key = padstack->GetRecord(i)->key; key != -1) {
            keys.push_back(key);
            ++appended;
        }
    }
    return appended;
}

// The pad must not be null; GetOptPadShapes tests it before calling. The false flag says the
// shapes are still in the template's frame, so CopyOfShapes places them.
KlayGeoList* KlayPadstkRefer::PlacedShapesOf(const KlayPadTemp* pad) const
{
    return CopyOfShapes({&pad->Shapes(), false});
}

// The shapes are cloned before they are placed, since a template can serve many references and
// must not be moved itself.
KlayGeoList* KlayPadstkRefer::CopyOfShapes(const PadShapeSource& source) const
{
    KlayGeoList* list = KlayGeoList::New(nullptr, static_cast<std::uint16_t>(source.shapes->ItemCount()));
    if (!list)
        return nullptr;
    KlayCloneGeoList(*source.shapes, *list);
    if (!source.placed)
        PlaceShapes(*list);
    return list;
}

// Goes from layer to layer-pad entry, from the variant to a pad number, and from there to the
// template. A missing padstack answers 1 with no list; a missing entry answers 0 without a
// message. Pad number 0 is never looked up and is reported like a missing template.
int KlayPadstkRefer::FindPadShapes(const KlayPadMgr* pads, std::int32_t layer, int variant, PadShapeSource* out) const
{
    *out = {};
    const KlayPadstk* padstack = Padstack();
    if (!padstack)
        return 1;
    const KlayPadstkLayerPads* entry = padstack->GetSubItem(layer);
    if (!entry)
        return 0;
    const std::uint16_t number = entry->PadNumber(variant);
    const KlayPadTemp* pad = pads && number ? pads->GetByNumber(number) : nullptr;
    if (!pad)
        return KReportError(KlayMsgNoPadTemplate);
    // The qualified name bypasses virtual dispatch, so an override of FindPadShapesOf is not run
    // from here.
    return KlayPadstkRefer::FindPadShapesOf(*pad, layer, out);
}

// Hands out a pointer into the template, not a copy, so it must not be deleted or kept longer than
// the template.
int KlayPadstkRefer::FindPadShapesOf(const KlayPadTemp& pad, std::int32_t, PadShapeSource* out) const
{
    *out = {&pad.Shapes(), false};
    return 1;
}

int KlayPadstkRefer::FindLayerPadShapes(const KlayPadMgr* pads, std::int32_t layer, PadShapeSource* out) const
{
    const std::int16_t variant = GetLayerVariant(layer);
    // Variant -1 means no pad on this layer, which is a valid answer: 1 with an empty source.
    if (variant == -1) {
        *out = {};
        return 1;
    }
    return FindPadShapes(pads, layer, variant, out);
}

// The virtual FindPadShapes lets a derived class supply its own shapes. The answer comes from that
// search alone, so 1 can go with a null list, also when the copy got no memory.
int KlayPadstkRefer::GetPadShapes(const KlayPadMgr* pads, std::int32_t layer, int variant, KlayGeoList** out) const
{
    PadShapeSource source;
    const int answer = FindPadShapes(pads, layer, variant, &source);
    *out = source.shapes ? CopyOfShapes(source) : nullptr;
    return answer;
}

int KlayPadstkRefer::GetLayerPadShapes(const KlayPadMgr* pads, std::int32_t layer, KlayGeoList** out) const
{
    const std::int16_t variant = GetLayerVariant(layer);
    if (variant == -1) {
        *out = nullptr;
        return 1;
    }
    return GetPadShapes(pads, layer, variant, out);
}

// A disabled key or missing padstack is no error: the answer is 1 with a null list.
// IsOptPadEnabled is virtual, so an override may accept a key the padstack lacks; the index is
// therefore tested again below.
int KlayPadstkRefer::GetOptPadShapes(const KlayPadMgr* pads, std::int16_t key, KlayGeoList** out) const
{
    *out = nullptr;
    const KlayPadstk* padstack = Padstack();
    if (!padstack || !IsOptPadEnabled(key))
        return 1;
    const std::uint16_t index = FindOptPad(key);
    if (index == 0xFFFF)
        return KReportError(KlayMsgBadArgument);
    const std::uint16_t number = static_cast<std::uint16_t>(padstack->GetRecord(index)->pad);
    const KlayPadTemp* pad = pads && number ? pads->GetByNumber(number) : nullptr;
    if (!pad)
        return KReportError(KlayMsgNoPadTemplate);
    *out = PlacedShapesOf(pad);
    return 1;
}

// Works on a clone, so the padstack's own shape stays where it is. The answer is 1 even without a
// hole; callers must test the pointer.
int KlayPadstkRefer::GetHoleShape(KlayGeometry** out) const
{
    *out = nullptr;
    const KlayPadstk* padstack = Padstack();
    const KlayPadstkHole* hole = padstack ? padstack->GetItem(0) : nullptr;
    KlayGeometry* shape = hole && hole->Shape() ? hole->Shape()->CloneShape() : nullptr;
    if (!shape)
        return 1;
    if (const double radians = Radians(); radians != 0.0)
        shape->GetFigure()->Rotate(radians, {0, 0});
    shape->GetFigure()->Move(position);
    *out = shape;
    return 1;
}

// Joins the boxes in the padstack's frame and places the result once at the end. Optional pads
// count whether the mask enables them or not. A layer whose template is missing is skipped without
// a message.
int KlayPadstkRefer::FullBoundingBox(KgeoBoxRep* out) const
{
    const KlayPadstk* padstack = Padstack();
    if (!padstack)
        return KgeoDot::BoundingBox(out) != nullptr;
    const KlayPadMgr* pads = PadManager();
    bool found = false;
    KgeoBoxRep result;
    KgeoBoxRep part;
    if (padstack->GetHoleBox(&part))
        KlayUniteBox(&found, &result, part);
    // The 32-bit counter matters: a 16-bit one would wrap at last layer 65535 and never end the
    // loop.
    for (std::int32_t layer = m_firstLayer; layer <= m_lastLayer; ++layer) {
        const KlayPadstkLayerPads* entry = padstack->GetSubItem(layer);
        const std::uint16_t number = entry ? entry->PadNumber(GetLayerVariant(layer)) : 0;
        const KlayPadTemp* pad = pads && number ? pads->GetByNumber(number) : nullptr;
        if (pad && pad->GetShapesBox(&part))
            KlayUniteBox(&found, &result, part);
    }
    if (padstack->GetOptPadsBox(&part))
        KlayUniteBox(&found, &result, part);
    // With no hole or pad box there is nothing to place, so the box of the position dot is used.
    if (!found)
        return KgeoDot::BoundingBox(out) != nullptr;
    *out = Place(result);
    return 1;
}

// Fetches through the virtual getters, so a derived class is tested with its own shapes. It stops
// at the first failed test. A null hole or list counts as passed, whether there is no pad or the
// lookup failed, so a reference with no shapes at all answers 1.
template <class HoleTest, class ListTest>
int KlayPadstkRefer::EveryPlacedShape(int optional, HoleTest holeTest, ListTest listTest) const
{
    const KlayPadMgr* pads = PadManager();
    KlayGeometry* hole = nullptr;
    GetHoleShape(&hole);
    const std::unique_ptr<KlayGeometry> holeHolder(hole);
    if (hole && !holeTest(*hole))
        return 0;
    for (std::int32_t layer = m_firstLayer; layer <= m_lastLayer; ++layer) {
        KlayGeoList* list = nullptr;
        GetLayerPadShapes(pads, layer, &list);
        const ListHolder holder(list);
        if (list && !listTest(*list))
            return 0;
    }
    if (!optional)
        return 1;
    std::vector<std::int16_t> keys;
    ListOptPadKeys(keys);
    // The keys include disabled pads; GetOptPadShapes gives a null list for those, and they are
    // passed over.
    for (std::int16_t key : keys) {
        KlayGeoList* list = nullptr;
        GetOptPadShapes(pads, key, &list);
        const ListHolder holder(list);
        if (list && !listTest(*list))
            return 0;
    }
    return 1;
}

int KlayPadstkRefer::IsInside(const KgeoFigure& figure, int optional) const
{
    return EveryPlacedShape(
        optional, [&](const KlayGeometry& hole) { return hole.IsInside(figure) != 0; },
        [&](const KlayGeoList& list) { return list.IsInside(figure) != 0; });
}

// Each layer's list must contain the point, and so must the hole if there is one: a point inside
// the pads of two layers but outside that of a third gives 0.
int KlayPadstkRefer::ContainsPointOnAllLayers(const KgeoPoint& point, int optional) const
{
    return EveryPlacedShape(
        optional, [&](const KlayGeometry& hole) { return hole.ContainsPoint(point) != 0; },
        [&](const KlayGeoList& list) { return list.ContainsPoint(point) != 0; });
}

// No padstack gives a quiet 0, while a padstack without hole entry 0 is reported as a bad
// argument. In both cases the output is left unset.
int KlayPadstkRefer::GetHoleAttribute2(std::uint16_t* out) const
{
    const KlayPadstk* padstack = Padstack();
    if (!padstack)
        return 0;
    const KlayPadstkHole* hole = padstack->GetItem(0);
    if (!hole)
        return KReportError(KlayMsgBadArgument);
    return hole->GetAttribute2(out);
}
