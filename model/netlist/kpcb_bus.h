// KpcbBus (class 11007): a named list of nets, kept in a bus dictionary (KpcbBusDict). Stored after the
// object header, big-endian:
//
//   reference, i32   head of the net list (last net, count)
//   reference        successor in its dictionary bucket
//   property list
//   string member    name (the dictionary key)
//
// Deleting a bus empties its net list, detaching every net; the nets are not deleted.
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/netlist/kpcb_class_ids.h"
#include "model/netlist/kpcb_named.h"

class KpcbNet;

class KpcbBus : public KpcbNamed<KlayObject> {
    PK_PERSISTENT_CLASS(KpcbBus, KpcbClassBus)

public:
    explicit KpcbBus(const char* name);
    explicit KpcbBus(PkArchive& archive);
    ~KpcbBus() override;

    void Write(PkArchive& archive) override;

    // The first net of the list, loaded on demand; null for an empty list.
    KpcbNet* GetFirstNet() const;
    std::int32_t NetCount() const { return m_nets.count; }
    bool AppendNet(KpcbNet* net);

    static const KlayListKind& NetList();
    KlayListHead& Head() { return m_nets; }

private:
    KlayListHead m_nets;
};
