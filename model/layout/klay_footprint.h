// KlayFootprint (class 12007): the stored definition of a component outline in a footprint library: its
// pads (a table of toeprints), its layers of primitives (a circular list of KlayLayer), items, a box and
// properties, named through the footprint name table of the library root. KlayLayer (class 12031) is one
// layer: a primitive owner (klay_prim_owner.h) that is also an element of its footprint's layer list.
//
// KlayFootprint, stored after the object header (big-endian):
//
//   offset  size  field
//   0       4+4   layer list: reference to the last layer; i32 layer count
//   8       4     next footprint of the same dictionary bucket (reference)
//   12      4     property object id (-1: none; its KlayPropObject stores the properties)
//   16      12    status stamp
//   28      56    corner 1 x, y; corner 2 x, y; values 1-8; owned object id; referred object id (the
//                 primitive owner of the padstack positions, "PADSTK")
//   84      4     value 9
//   88      4     item count (high 16 bits), value 10 (low 16 bits)
//   92      4     value 11 (high 16 bits), name index (low 16 bits)
//   96      4+4   pad count; pad capacity (count <= capacity)
//   104     24n   n item records: u16, u16, u32, then x1, y1, x2, y2
//   +       4p    when the capacity is not 0: the pad count's pad object ids (-1: empty slot)
//   +       4     from format 802 on: the footprint's settings index in the library root (0 before)
//
// Pad slots from the count up to the capacity are empty and take no memory.
//
// KlayLayer, stored after the KlayPrimOwner part: references to its footprint, previous and next layer.
#pragma once

#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_status_stamp.h"
#include "pattern/kpat_dim_settings.h"

class KlayLayer;
class KlayPropObject;
class KlayToeprint;

struct KlayFootItem {
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
    std::uint32_t value3 = 0;
    KgeoPoint first{0, 0};
    KgeoPoint second{0, 0};
};

class KlayFootprint : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KlayFootprint, KlayClassFootprint)

public:
    explicit KlayFootprint(std::uint16_t nameIndex);
    explicit KlayFootprint(PkArchive& archive);
    ~KlayFootprint() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override;
    KlayPropList* GetMutablePropList() override { return GetPropList(); }
    // The text of the name index in the library's footprint name table.
    const char* GetDictName() override;
    void SetDictNext(KlayObject* next) override;
    KlayObject* GetDictNext() override;

    // The operation it adds: drops the footprint and what it holds from memory.
    virtual void Purge();

    // The pad object of a slot, loaded on demand; null beyond the pin limit or the capacity, or for an
    // empty slot.
    KlayToeprint* GetPadAt(std::int32_t index) const;
    std::int32_t PadCount() const { return m_pads.Count(); }
    std::uint32_t PadCapacity() const { return m_padCapacity; }
    std::int32_t LayerCount() const { return m_layers.count; }
    KlayLayer* LastLayer() const;
    KlayLayer* FirstLayer() const;
    // The first layer (in list order) whose technology layer is the object; null when none.
    KlayLayer* FindLayerOf(const PkObject* technologyLayer) const;
    void GetBox(KgeoBoxRep* box) const { *box = {m_corner1.x, m_corner1.y, m_corner2.x, m_corner2.y}; }
    // The settings record of the library index in the library root.
    const KpatDimSettings* GetLibraryItem() const;
    PkObject* GetRefObject() const;

    int DeleteLayers();
    int DeletePads();
    int DeleteOwnedObject();
    void DeletePropObject();
    int FreeItems();

    // Building.
    bool AppendLayer(KlayLayer* layer);
    // Puts a pad object into the next slot (the capacity grows with the count); false without room.
    bool AddPad(const KlayToeprint* pad);
    bool AddItem(const KlayFootItem& item);
    void SetCorners(const KgeoPoint& c1, const KgeoPoint& c2);
    void SetReferred(const PkObject* object);
    void SetOwned(const PkObject* object);
    void SetLibraryIndex(std::int32_t index) { SetModified(); m_libraryIndex = index; }
    void SetPropertyObject(KlayPropObject* object);
    void SetPadCapacity(std::uint32_t capacity);

    std::uint16_t NameIndex() const { return m_nameIndex; }
    std::int32_t LibraryIndex() const { return m_libraryIndex; }
    std::int32_t ItemCount() const { return m_items.Count(); }
    const KlayFootItem& ItemAt(std::int32_t i) const { return m_items[i]; }
    KlayStatusStamp& Stamp() { return m_stamp; }
    KlayListHead& Head() { return m_layers; }
    std::int32_t values[11] = {};   // values 1-9 (32-bit) and 10, 11 (16-bit), kept unchanged

private:
    KlayPropObject* PropertyObject() const;
    void ReadTables(PkArchive& archive);

    KlayListHead m_layers;
    KlayRef m_dictNext;
    KlayRef m_propObject;
    KlayStatusStamp m_stamp;
    KgeoPoint m_corner1{0, 0};
    KgeoPoint m_corner2{0, 0};
    KlayRef m_owned;
    KlayRef m_referred;
    std::uint16_t m_nameIndex = 0;
    std::uint32_t m_padCapacity = 0;
    KlayHeapArray<KlayFootItem> m_items;
    KlayHeapArray<PkRodEntry*> m_pads;   // the counted pad slots
    std::int32_t m_libraryIndex = 0;
};

class KlayLayer : public KlayPrimOwner {
    PK_PERSISTENT_CLASS(KlayLayer, KlayClassLayer)

public:
    KlayLayer() = default;
    explicit KlayLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // Detaches every primitive from its layout, then unlinks the layer from its footprint.
    int Detach() override;

    KlayLayer* GetNext() const;
    KlayListLinks& Links() { return m_links; }
    static const KlayListKind& ListKind();

private:
    KlayListLinks m_links;
};

// Iteration over a footprint's layers, first to last.
class KlayLayerIter : public KlayListIter {
public:
    explicit KlayLayerIter(KlayFootprint* footprint) : KlayListIter(footprint, KlayLayer::ListKind()) {}
    KlayLayer* First();
    KlayLayer* Next();
};

// Iteration over the pad slots of a footprint that hold a pad, from slot 0.
class KlayFootPadIter {
public:
    explicit KlayFootPadIter(const KlayFootprint* footprint);
    KlayToeprint* First();
    KlayToeprint* Current() const;
    KlayToeprint* Next();
    std::int32_t Index() const { return m_index; }

private:
    void Advance(std::int32_t from);

    const KlayFootprint* m_footprint;
    std::int32_t m_index = 0;
    std::int32_t m_slotCount;
};
