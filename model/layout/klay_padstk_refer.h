// KlayPadstkRefer (class 12051, primitive kind 14): a padstack of the library placed at a point: a via, or a
// pin's pad with its hole. It holds the position (a dot), an angle, the range of layers it spans, the pad
// variant it chooses on each layer and an enable mask over the padstack's optional pads; its hole, pad
// shapes, boxes and containment come on demand from the padstack and the pad templates of the library.
//
// Stored after the primitive base part (big-endian):
//
//   offset  size  field
//   0       8     dot record (the position)
//   8       4     linked object (reference)
//   12      4     padstack (reference)
//   16      2     layer count L (entries of the variant table)
//   18      2     mask word count M (0: no mask, every optional pad enabled)
//   20      4     angle in degrees (float), kept in [0, 360)
//   24      2+2   first layer, last layer
//   28      1     hole attribute (copied from the padstack's first hole at creation)
//   29      1     option byte (bits 4-6 answered; bit 7 set when the padstack carries flag 0x0040)
//   30      1+1   extra bytes 1 and 2 (kept)
//   32      2L    variant per layer from the first on: 0-3, or -1 for no pad on that layer
//   +       4M    mask words: bit i enables the padstack's optional pad i
//
// A mask shorter than the padstack's optional pads is raised at load (the object marked modified): the
// added words are all ones. Lists and shapes handed out belong to the caller (KlayGeoList::Delete, delete).
#pragma once

#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_placement_prim.h"

#include <vector>

class KlayPadMgr;
class KlayPadstk;
class KlayPadTemp;

class KlayPadstkRefer : public KlayPlacementPrim<KlayPadstkRefer, KlayPrimPadstkRefer> {
    PK_PERSISTENT_CLASS(KlayPadstkRefer, KlayClassPadstkRefer)

public:
    KlayPadstkRefer(KlayPadstk* padstack, const KgeoPoint& point, double angle, std::uint16_t firstLayer,
                    std::uint16_t lastLayer);
    explicit KlayPadstkRefer(const KlayPadstkRefer& source);
    explicit KlayPadstkRefer(PkArchive& archive);
    ~KlayPadstkRefer() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    void SetAngle(double degrees) override;
    double GetAngle() const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    KgeoFigure* CreateFigureCopy() override { return nullptr; }
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;
    int OptionBit4() const override { return (m_option >> 4) & 1; }
    int OptionBit5() const override { return (m_option >> 5) & 1; }
    int OptionBit6() const override { return (m_option >> 6) & 1; }
    std::int32_t GetTestPadId() const override;
    std::int32_t GetProbeId() const override;
    int GetAttachPoint(KgeoPoint* out) const override { return KlayGetAttachPoint(*this, out); }
    int SetAttachPoint(const KgeoPoint& point) override { return KlaySetAttachPoint(*this, point); }
    int GetLayerFor(int kind, std::int16_t key, std::int16_t* out) const override;
    // A padstack reference spans layers: 20004 and 0.
    int GetLayer(std::int16_t* out) const override;

    // Operations added after those of the primitive base, in this order.
    virtual int IsOptPadEnabled(std::int16_t key) const;
    virtual int HasHole() const;
    // Appends the layer key of every optional pad of the padstack (skipping -1); the number appended.
    virtual int ListOptPadKeys(std::vector<std::int16_t>& keys) const;
    // A new list of the placed shapes of the pad template of a layer and variant; null for variant -1.
    // 0 (no list) without a layer-pad entry or after posting 20604 for a missing template.
    virtual int GetPadShapes(const KlayPadMgr* pads, std::int32_t layer, int variant, KlayGeoList** out) const;
    virtual int GetLayerPadShapes(const KlayPadMgr* pads, std::int32_t layer, KlayGeoList** out) const;
    // Where GetPadShapes takes its shapes from, without copying them: the list (a pad template's, or an
    // instance's own) and whether its shapes stand where the pad is drawn already (else PlaceFigure puts a
    // copy there). Answers and posts as GetPadShapes; no list where it gives none.
    struct PadShapeSource {
        const KlayGeoList* shapes = nullptr;
        bool placed = false;
    };
    virtual int FindPadShapes(const KlayPadMgr* pads, std::int32_t layer, int variant, PadShapeSource* out) const;
    // The same where the caller holds the pad template FindPadShapes would find for the layer and its
    // variant: that answer and those posts, without looking the template up again.
    virtual int FindPadShapesOf(const KlayPadTemp& pad, std::int32_t layer, PadShapeSource* out) const;
    // The same for a layer's own variant, as GetLayerPadShapes.
    int FindLayerPadShapes(const KlayPadMgr* pads, std::int32_t layer, PadShapeSource* out) const;
    // Rotates and moves a figure from the pad template's frame to this place, as PlaceShapes does a list.
    void PlaceFigure(KgeoFigure& figure) const;
    // A new list of copies of a source's shapes, placed unless they are already; null without memory.
    KlayGeoList* CopyOfShapes(const PadShapeSource& source) const;
    // The placed shapes of the enabled optional pad of a key; null when it is not enabled.
    virtual int GetOptPadShapes(const KlayPadMgr* pads, std::int16_t key, KlayGeoList** out) const;
    // A placed copy of the padstack's hole shape (entry 0); null when there is none.
    virtual int GetHoleShape(KlayGeometry** out) const;
    // The union of everything the padstack can put at this place.
    virtual int FullBoundingBox(KgeoBoxRep* out) const;
    virtual int ContainsPointOnAllLayers(const KgeoPoint& point, int optional) const;
    virtual int GetHoleAttribute2(std::uint16_t* out) const;

    KlayPadstk* Padstack() const;
    // The variant at a table index; -1 outside the table.
    std::int16_t GetVariantAt(std::int32_t index) const;
    // The variant of a layer number: -1 outside the range or the table.
    std::int16_t GetLayerVariant(std::int32_t layer) const;
    void SetVariant(std::int32_t layer, std::int16_t variant);
    // The index of the padstack's first optional pad with the key; 0xFFFF when none.
    std::uint16_t FindOptPad(std::int16_t key) const;
    int IsMaskBitSet(std::int32_t index) const;
    // Gives the reference a mask of n words, all enabled; false when the heap has no room.
    bool SetMaskWords(std::int32_t n, std::uint32_t value = 0xFFFFFFFF);
    int PlaceShapes(KlayGeoList& list) const;
    std::uint16_t FirstLayer() const { return m_firstLayer; }
    std::uint16_t LastLayer() const { return m_lastLayer; }
    std::int32_t LayerCount() const { return m_variants.Count(); }
    std::int32_t MaskWordCount() const { return m_mask.Count(); }
    std::uint32_t MaskWord(std::int32_t i) const { return m_mask[i]; }
    std::uint8_t HoleAttribute() const { return m_holeAttribute; }
    std::uint8_t OptionByte() const { return m_option; }
    void SetBytes(std::uint8_t option, std::uint8_t extra1, std::uint8_t extra2);

protected:
    // The pad manager of the library of the reference's database.
    const KlayPadMgr* PadManager() const;
    // The shapes of a pad template, cloned into a new list, placed; null for no template or no shapes.
    KlayGeoList* PlacedShapesOf(const KlayPadTemp* pad) const;
    // 1 when the placed hole passes the hole test and every placed list of the layers (and, with
    // `optional`, of the optional pads) passes the list test; the lists are deleted as they go.
    template <class HoleTest, class ListTest>
    int EveryPlacedShape(int optional, HoleTest holeTest, ListTest listTest) const;

private:
    KlayRef m_padstack;
    float m_angle = 0;
    std::uint16_t m_firstLayer = 0;
    std::uint16_t m_lastLayer = 0;
    std::uint8_t m_holeAttribute = 0;
    std::uint8_t m_option = 0;
    std::uint8_t m_extra1 = 0;
    std::uint8_t m_extra2 = 0;
    KlayHeapArray<std::int16_t> m_variants;
    KlayHeapArray<std::uint32_t> m_mask;
};
