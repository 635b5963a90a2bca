// KtechTech (class 13003): one technology, the layer stack of a board, in four reference lists: the
// footprint layers, the conductive layers in stack order, the non-conductive layers, and the fixed-purpose
// layers indexed by purpose (KtechPurpose; an index without a layer holds a null reference). Technologies
// are listed in the technology root (ktech_container.h, root KR13); the viewer reads the first one. Stored
// after the object header (big-endian):
//
//   references to owner, previous, next (the container's list); property list (klay_prop_list.h);
//   footprint layers, conductive layers, non-conductive layers, fixed-purpose layers: each u32 count n and n
//   object ids (-1 for none); four further references; first text, second text (KlayString: u16 length + 1,
//   0 for none, bytes and zero)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"

class KtechLayer;

// Indices of the fixed-purpose list, with the names under which the viewer keeps these layers.
enum KtechPurpose : int {
    KtechPurposeOuter = 2,        // "OUTER", shown as "BOARD"
    KtechPurposeHole = 3,         // "HOLE"
    KtechPurposeCmpgb = 4,        // "CMPGB"
    KtechPurposeLayoutArea = 5,   // "LAREA", shown as "LAYOUT"
    KtechPurposeCmpg = 6,         // "CMPG"
    KtechPurposeBassy = 7,        // "BASSY"
    KtechPurposeBpnt = 8,         // "BPNT"
};

enum KtechListIndex : int { KtechFootList = 0, KtechCondList = 1, KtechNonCondList = 2, KtechSubList = 3 };

class KtechTech : public KlayObject {
    PK_PERSISTENT_CLASS(KtechTech, KtechClassTech)

public:
    KtechTech();
    explicit KtechTech(PkArchive& archive);
    ~KtechTech() override { m_props.Release(); }

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }

    // One of the four lists (KtechListIndex); the layer at an index of it, loaded on demand: null for a null
    // reference or an index outside the list.
    KlayWordArray& List(int which) { return m_lists[which]; }
    const KlayWordArray& List(int which) const { return m_lists[which]; }
    KtechLayer* LayerAt(int which, std::int32_t index) const;
    // The fixed-purpose layer of a purpose index.
    KtechLayer* GetListItem(std::int32_t index) const { return LayerAt(KtechSubList, index); }
    // Appends a layer to a list, or puts one at a purpose index of the fixed-purpose list (the list grows
    // with null references); marks modified; false when the heap has no room.
    bool AppendLayer(int which, const KtechLayer* layer);
    bool SetListItem(std::int32_t index, const KtechLayer* layer);

    KlayListLinks& Links() { return m_links; }
    static const KlayListKind& ListKind();

    // Kept and written back; not read by this system.
    KlayRef further[4];
    KlayString firstText;
    KlayString secondText;

private:
    KlayListLinks m_links;
    KlayPropList m_props;
    KlayWordArray m_lists[4];
};
