// KpcbLayerMap (class 11014) and KpcbConnector (class 11008): how the layers of a board placed as a
// sub-board meet the layers of the board that places it. A layer map lists connectors; each connector
// names its target layer (pinned while named) and a rule that selects a layer of a layer stack (by number,
// by name or by list index, optionally moved to the layer before or after). Stored after the object
// header, big-endian:
//
//   KpcbLayerMap    reference, i32: head of the connector list (last connector, count)
//   KpcbConnector   member  form              meaning
//                   1       3 references      owner (the layer map), previous, next
//                   2       i32               selection kind: 1 by number, 2 by name, 3 by list index
//                   3       u16               layer number from 1 (0: none)
//                   4, 5    u8, u8            kept
//                   6       string member     layer name (kind 2)
//                   7       i32               list index (kind 3)
//                   8       i32               1: take the layer before the selected one
//                   9       i32               1: take the layer after the selected one
//                   10      reference         the target layer (pinned)
//
// Deleting a layer map unlinks and deletes its connectors; deleting a connector unpins its target.
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbConnector;
class KtechTech;

class KpcbLayerMap : public KlayObject {
    PK_PERSISTENT_CLASS(KpcbLayerMap, KpcbClassLayerMap)

public:
    KpcbLayerMap() = default;
    explicit KpcbLayerMap(PkArchive& archive);
    ~KpcbLayerMap() override;

    void Write(PkArchive& archive) override;

    // The first connector, loaded on demand; null for an empty list.
    KpcbConnector* GetHead() const;
    // The first connector, in list order, whose target is the layer; null when none.
    KpcbConnector* FindEntry(const PkObject* layer) const;
    std::int32_t Count() const { return m_head.count; }
    bool Append(KpcbConnector* connector);

    static const KlayListKind& ConnectorList();
    KlayListHead& Head() { return m_head; }

private:
    KlayListHead m_head;
};

class KpcbConnector : public KlayObject {
    PK_PERSISTENT_CLASS(KpcbConnector, KpcbClassConnector)

public:
    enum Kind : std::int32_t { ByNumber = 1, ByName = 2, ByIndex = 3 };

    KpcbConnector(std::int32_t kind, std::uint16_t number, const char* name, std::int32_t index);
    explicit KpcbConnector(PkArchive& archive);
    ~KpcbConnector() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The target layer, loaded on demand; null when the reference is null or its object was deleted.
    PkObject* GetTarget() const { return m_target.Get(); }
    // Names a target (pinning it) in place of the one named before (unpinned).
    void SetTarget(const PkObject* layer);
    // The layer of the stack that the connector selects, or null (nothing reported).
    PkObject* FindStackLayer(KtechTech* stack) const;
    void SetNeighbour(bool before, bool after);

    // Takes the connector out of the list its owner link names: the connector, or null after 9011.
    PkObject* Unlink();
    KlayListLinks& Links() { return m_links; }

    std::int32_t Kind() const { return m_kind; }
    std::uint16_t Number() const { return m_number; }
    const char* Name() const { return m_name.Text(); }
    std::int32_t Index() const { return m_index; }

    std::uint8_t byte4 = 0;   // kept
    std::uint8_t byte5 = 0;   // kept

private:
    KlayListLinks m_links;
    std::int32_t m_kind = 0;
    std::uint16_t m_number = 0;
    KlayString m_name;
    std::int32_t m_index = 0;
    std::int32_t m_before = 0;
    std::int32_t m_after = 0;
    KlayRef m_target;
};

// Iteration over the connectors of a layer map, first to last:
//   for (KpcbListIter it(map); it.Current(); it.Next()) ... it.Current() ...
class KpcbListIter {
public:
    explicit KpcbListIter(KpcbLayerMap* map) : m_owner(map) { First(); }
    KpcbConnector* First();
    // Moves on; past the map's last connector the iteration is over (Current is null).
    void Next();
    KpcbConnector* Current() const { return m_current; }

private:
    KpcbLayerMap* m_owner;
    KpcbConnector* m_current = nullptr;
    KlayChainGuard m_guard;
};
