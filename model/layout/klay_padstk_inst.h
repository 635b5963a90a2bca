// KlayPadstkInst (class 12075, primitive kind 15): a padstack reference that may keep its own copies of the
// shapes, already placed in board coordinates: its own hole, its own pads per layer of its range, its own
// shapes per optional pad of the padstack, and extra shape lists under layer keys the padstack's optional
// pads do not have. Where it has its own shapes they are used as they are; elsewhere the padstack's pads,
// placed as for a reference.
//
// Stored after the padstack reference fields (big-endian):
//
//   u32 hole flag (non-zero: a hole owner follows); [the hole shape record, klay_geometry.h]
//   u16 layer list count Nl; u16 optional-pad list count No
//   Nl optional lists (klay_geo_list.h: -1, or count and list); No optional lists
//   u16 extra count Ne; u16 extra capacity Ce (Ne <= Ce); Ne keyed lists (klay_keyed_geo_list.h)
//   u16 first table count; u16 second table count; the two tables of u16 values (kept, never read)
//
// The shapes are read with the shape-reading version set to the instance's stored version. The lists,
// tables and hole owner live in the heap of the instance's database.
#pragma once

#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_keyed_geo_list.h"
#include "model/layout/klay_padstk_refer.h"

class KlayPadstkInst : public KlayPadstkRefer {
    PK_PERSISTENT_CLASS(KlayPadstkInst, KlayClassPadstkInst)

public:
    // A new instance placing a padstack (no own shapes).
    KlayPadstkInst(KlayPadstk* padstack, const KgeoPoint& point, double angle, std::uint16_t firstLayer,
                   std::uint16_t lastLayer);
    // A copy of another instance with copies of its own shapes; its two tables start empty.
    explicit KlayPadstkInst(const KlayPadstkInst& source);
    explicit KlayPadstkInst(PkArchive& archive);
    ~KlayPadstkInst() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    int PrimKind() const override { return KlayPrimPadstkInst; }
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& point) override;
    int Rotate(double angle, const KgeoPoint& centre) override;
    int MirrorPoint(const KgeoPoint& point) override;
    int MirrorX(const KgeoPoint& point) override;
    int MirrorY(const KgeoPoint& point) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void Transform(const KgeoAffine& affine) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;

    int IsOptPadEnabled(std::int16_t key) const override;
    int HasHole() const override;
    int ListOptPadKeys(std::vector<std::int16_t>& keys) const override;
    int FindPadShapes(const KlayPadMgr* pads, std::int32_t layer, int variant, PadShapeSource* out) const override;
    int FindPadShapesOf(const KlayPadTemp& pad, std::int32_t layer, PadShapeSource* out) const override;
    int GetOptPadShapes(const KlayPadMgr* pads, std::int16_t key, KlayGeoList** out) const override;
    int GetHoleShape(KlayGeometry** out) const override;
    int FullBoundingBox(KgeoBoxRep* out) const override;
    int ContainsPointOnAllLayers(const KgeoPoint& point, int optional) const override;

    // The own list of a layer, for changing (marks modified); null after pushing 20004 for a layer outside
    // the range or beyond the layer lists.
    KlayGeoList* GetLayerList(std::int32_t layer);
    // Marks modified; n more extra entries (new entries: key -1, no list); false without room.
    bool GrowExtraLists(std::int32_t n);
    // The index of the first extra list with the key; 0xFFFF when none.
    std::uint16_t FindExtraIndex(std::int16_t key) const;
    // The own list of the optional pad of a key, else of the first extra list with it; null when neither.
    KlayGeoList* FindOptPadList(std::int16_t key) const;

    // Building: own hole, own lists per layer and optional pad (made empty on first use), extra lists.
    KlayGeoOwner* EnsureHoleOwner();
    bool SetListCounts(std::uint16_t layers, std::uint16_t options);
    KlayGeoList* EnsureLayerList(std::int32_t index);
    KlayGeoList* EnsureOptPadList(std::int32_t index);
    KlayKeyedGeoList* AddExtraList(std::int16_t key);
    bool SetTables(const std::vector<std::uint16_t>& first, const std::vector<std::uint16_t>& second);

    const KlayGeoOwner* HoleOwner() const { return m_hole; }
    std::int32_t LayerListCount() const { return m_layerLists.Count(); }
    std::int32_t OptPadListCount() const { return m_optLists.Count(); }
    const KlayGeoList* LayerListAt(std::int32_t i) const { return m_layerLists[i]; }
    const KlayGeoList* OptPadListAt(std::int32_t i) const { return m_optLists[i]; }
    std::int32_t ExtraCount() const { return m_extraCount; }
    std::int32_t ExtraCapacity() const { return m_extraCapacity; }
    const KlayKeyedGeoList& ExtraAt(std::int32_t i) const { return m_extra[i]; }
    std::int32_t FirstTableCount() const { return m_first.Count(); }
    std::int32_t SecondTableCount() const { return m_second.Count(); }

private:
    // Applies a transform to the own hole and every own list.
    template <class Op>
    void ForEachOwn(Op op);
    // Every own list that the tests of the placement cover: the layer lists, and with `optional` the
    // optional-pad and extra lists.
    template <class Test>
    bool AllOwnLists(int optional, Test test) const;
    const KlayGeoList* OwnLayerList(std::int32_t layer, bool report) const;
    void ReadLists(PkArchive& archive);
    void FreeOwn();

    KlayGeoOwner* m_hole = nullptr;
    KlayHeapArray<KlayGeoList*> m_layerLists;
    KlayHeapArray<KlayGeoList*> m_optLists;
    std::uint16_t m_extraCount = 0;
    std::uint16_t m_extraCapacity = 0;
    KlayHeapArray<KlayKeyedGeoList> m_extra;   // the entries in use (m_extraCount); the free ones take no memory
    KlayHeapArray<std::uint16_t> m_first;
    KlayHeapArray<std::uint16_t> m_second;
};
