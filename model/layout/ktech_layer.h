// KtechLayer and KtechBoardLayer: the abstract bases of the layers of a board's layer stack (the technology,
// ktech_tech.h). Every layer answers what it is (foot, conductive, non-conductive or fixed-purpose layer),
// its name and number where it has them, and the layout layer (a primitive owner) whose primitives it
// describes; the four concrete layers are ktech_foot_layer.h, ktech_cond_layer.h, ktech_non_cond_layer.h and
// ktech_sub_layer.h. Neither base is stored by itself (class identifier 0). Stored forms (big-endian):
//
//   KtechLayer       property list (klay_prop_list.h), as a KlayPropOwner stores it
//   KtechBoardLayer  the KtechLayer part; references to the layout layer, the companion layer and a third
//                    layer (object ids, -1 for none)
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"

#include <cstdint>

class KlayPrimOwner;
class KtechLayerMap;
struct KtechLayerMapEntry;

enum KtechLayerType : int { KtechFootLayerType = 0, KtechCondLayerType = 1, KtechNonCondLayerType = 2, KtechSubLayerType = 3 };

class KtechLayer : public KlayPropOwner {
public:
    KtechLayer() = default;
    explicit KtechLayer(PkArchive& archive) : KlayPropOwner(archive, false) {}

    std::int32_t GetClassId() const override { return 0; }

    // Virtual operations added after those of KlayObject, in this order.
    virtual const char* GetName() const { return nullptr; }
    virtual std::int16_t GetNumber() const { return 0; }
    virtual int GetLayerType() const = 0;
    virtual int IsFootLayer() const { return 0; }
    virtual int IsBoardLayer() const { return 0; }
    virtual int IsCondLayer() const { return 0; }
    virtual int IsNonCondLayer() const { return 0; }
    virtual int IsSubLayer() const { return 0; }
    virtual PkObject* GetLayoutLayer() const { return nullptr; }
    virtual int SetLayoutLayer(const PkObject*) { return 0; }
    virtual int GetFlag() const { return 0; }
    // The first entry of the map that names this layer: as its footprint layer for a footprint layer, among
    // its board layers for a board layer; null when none does (null entries are skipped).
    virtual KtechLayerMapEntry* FindMapEntry(const KtechLayerMap* map) const;
};

class KtechBoardLayer : public KtechLayer {
public:
    KtechBoardLayer() = default;
    explicit KtechBoardLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    int IsBoardLayer() const override { return 1; }
    PkObject* GetLayoutLayer() const override { return m_layoutLayer.Get(); }
    // Marks modified and names the layout layer; 1.
    int SetLayoutLayer(const PkObject* layer) override;

    // The companion layer: the viewer reports the companion's layout layer under this layer's name.
    KtechLayer* GetCompanion() const;
    void SetCompanion(const KtechLayer* companion);
    KlayRef& ThirdLink() { return m_third; }

private:
    KlayRef m_layoutLayer;
    KlayRef m_companion;
    KlayRef m_third;
};
