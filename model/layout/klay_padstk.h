// KlayPadstk (class 12017): what a via or a component pin is made of, layer by layer: its holes (each a
// shape with a layer and two attribute bytes), the pad templates on each layer (up to four variants per
// layer, by number in the pad manager) and optional pads that a padstack reference may switch on. Listed by
// number in the padstack manager (klay_lib_mgr.h), named by the manager's name table.
//
// Stored after the object header (big-endian):
//
//   offset  size  field
//   0       var   property list (klay_prop_list.h)
//   +0      16    extent box x1, y1, x2, y2 (shown when the padstack is viewed on its own)
//   +16     4     name number (low 16 bits used)
//   +20     2     flags: 0x0002 all layers; 0x0004 bottom-side variant (name ends in a 4-character side
//                 suffix; sits on the last layer); 0x0010 shown name stops before its last "{";
//                 0x0040 copied into padstack references
//   +22     6     values A, B, C (kept, not read)
//   +28     16    placement box (turned and moved into a reference's box)
//   +44     12    u16 hole count, hole capacity, layer-pad count, capacity, option count, capacity
//   +56     12    status stamp
//   +68     var   per hole slot below its count: u32 presence (0, or 1 and the hole entry: the shape record
//                 of klay_geometry.h, u16 layer, u8 attribute 1, u8 attribute 2)
//           var   per layer-pad slot below its count: u32 presence (0, or 1 and 20 bytes: four u32 pad
//                 numbers for variants 0-3, u16 layer, u16 attribute)
//           var   per optional pad below its count: i16 layer key (-1 free), u16 attribute, u32 pad number
//
// A count above its capacity is damaged. In memory the tables hold their counted slots; slots from the
// count up to the capacity are free (null, or a new optional entry) and take no memory, so a stored
// capacity cannot make a load allocate what the image does not back. The load sets the shape-reading
// version to the padstack's own stored version.
#pragma once

#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_status_stamp.h"

#include <cstdint>
#include <string>

class KlayPadMgr;
class KlayPadstk;

class KlayPadstkHole : public KlayGeoOwner {
public:
    explicit KlayPadstkHole(KlayPadstk* owner = nullptr) : m_owner(owner) {}

    void WriteEntry(PkArchive& archive) const;
    void ReadEntry(PkArchive& archive);
    // Attribute byte 2 zero-extended; 1.
    int GetAttribute2(std::uint16_t* out) const;

    std::uint16_t layer = 0;
    std::uint8_t attribute1 = 0;
    std::uint8_t attribute2 = 0;

private:
    KlayPadstk* m_owner;
};

struct KlayPadstkLayerPads {
    std::uint32_t pads[4] = {0, 0, 0, 0};   // pad template numbers of variants 0-3 (low 16 bits; 0 none)
    std::uint16_t layer = 0;
    std::uint16_t attribute = 0;
    KlayPadstk* owner = nullptr;

    // The low 16 bits of a variant's pad number; 0 for variant -1 or a variant outside 0-3.
    std::uint16_t PadNumber(int variant) const;
    std::uint8_t Attribute() const { return static_cast<std::uint8_t>(attribute); }
    // 1 and the union of the shape boxes of its pad templates, or 0.
    int GetBox(const KlayPadMgr* pads, KgeoBoxRep* box) const;
};

struct KlayPadstkOptPad {
    std::int16_t key = -1;
    std::uint16_t attribute = 0;
    std::uint32_t pad = 0;
    KlayPadstk* owner = nullptr;

    std::uint8_t Attribute() const { return static_cast<std::uint8_t>(attribute); }
};

class KlayPadstk : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KlayPadstk, KlayClassPadstk)

public:
    enum : std::uint16_t {
        AllLayers = 0x0002,
        BottomSide = 0x0004,
        CutAtBrace = 0x0010,
        ReferenceFlag = 0x0040,
    };

    KlayPadstk();
    explicit KlayPadstk(PkArchive& archive);
    ~KlayPadstk() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The name text from the padstack manager's name table; null when there is none.
    const char* GetName() const;
    // The shown name: without the side suffix (flag 0x0004) and cut before the last "{" (flag 0x0010).
    std::string GetNameText() const;
    void GetBox(KgeoBoxRep* box) const { *box = m_extent; }
    void GetPlacementBox(KgeoBoxRep* box) const { *box = m_placement; }

    // The hole entry of an index, null at or beyond the hole capacity (or a free slot).
    KlayPadstkHole* GetItem(std::int32_t index) const;
    // The layer-pad entry of a layer index, null at or beyond its capacity (or no pads on that layer).
    KlayPadstkLayerPads* GetSubItem(std::int32_t index) const;
    // The optional pad of an index, null at or beyond the option count.
    KlayPadstkOptPad* GetRecord(std::int32_t index) const;
    KlayPadstkLayerPads* FindByKey(std::int16_t layer) const;
    // The index of the first optional pad with the key; 0xFFFF when none.
    std::uint16_t IndexOfKey(std::int16_t layer) const;
    int HasHole() const;
    // The first and last layer index the padstack spans; 0 (both 0) when the database has no technology.
    int GetLayerRange(std::uint16_t* first, std::uint16_t* last) const;

    // 1 and a union box, or 0 when no part gives one.
    int GetHoleBox(KgeoBoxRep* box) const;
    int GetLayerPadsBox(KgeoBoxRep* box) const;
    int GetOptPadsBox(KgeoBoxRep* box) const;
    int GetOptPadBox(std::int32_t index, KgeoBoxRep* box) const;
    int GetFullBox(KgeoBoxRep* box) const;

    int ClearHoles();
    int ClearLayerPads();
    int ClearOptPads();

    // Building: entries are added after the counted slots (the capacity grows with the count). Each marks
    // the padstack modified; null when the heap has no room or the table is full.
    KlayPadstkHole* AddHole(KlayGeometry* shape, std::uint16_t layer);
    // The layer-pad entry of a layer index, made when missing (the count grows to cover it).
    KlayPadstkLayerPads* SetLayerPads(std::int32_t index);
    KlayPadstkOptPad* AddOptPad(std::int16_t key, std::uint32_t pad);
    void SetName(std::uint32_t number) { SetModified(); m_nameNumber = number; }
    void SetFlags(std::uint16_t flags) { SetModified(); m_flags = flags; }
    void SetBoxes(const KgeoBoxRep& extent, const KgeoBoxRep& placement);
    // Raises a capacity above the count (free slots at the end of a table).
    void SetCapacities(std::uint16_t holes, std::uint16_t layerPads, std::uint16_t options);

    std::uint16_t Flags() const { return m_flags; }
    std::uint32_t NameNumber() const { return m_nameNumber; }
    std::uint16_t HoleCount() const { return m_holeCount; }
    std::uint16_t HoleCapacity() const { return m_holeCapacity; }
    std::uint16_t LayerPadCount() const { return m_layerPadCount; }
    std::uint16_t LayerPadCapacity() const { return m_layerPadCapacity; }
    std::uint16_t OptPadCount() const { return m_optCount; }
    std::uint16_t OptPadCapacity() const { return m_optCapacity; }
    KlayStatusStamp& Stamp() { return m_stamp; }

private:
    const KlayPadMgr* PadManager() const;
    void ReadTables(PkArchive& archive);
    void FreeTables();

    KgeoBoxRep m_extent;
    std::uint32_t m_nameNumber = 0;
    std::uint16_t m_flags = 0;
    std::uint16_t m_values[3] = {0, 0, 0};
    KgeoBoxRep m_placement;
    std::uint16_t m_holeCount = 0;
    std::uint16_t m_holeCapacity = 0;
    std::uint16_t m_layerPadCount = 0;
    std::uint16_t m_layerPadCapacity = 0;
    std::uint16_t m_optCount = 0;
    std::uint16_t m_optCapacity = 0;
    KlayStatusStamp m_stamp;
    KlayHeapArray<KlayPadstkHole*> m_holes;            // the counted hole slots
    KlayHeapArray<KlayPadstkLayerPads*> m_layerPads;   // the counted layer-pad slots
    KlayHeapArray<KlayPadstkOptPad> m_optPads;         // the counted optional pads
};

// Unites a box into a result that may not have one yet.
void KlayUniteBox(bool* found, KgeoBoxRep* result, const KgeoBoxRep& box);
