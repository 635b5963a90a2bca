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
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/netlist/kpcb_class_ids.h"
#include "model/netlist/kpcb_dict_link.h"

class KpcbNet;

class KpcbBus : public KlayObject {
    PK_PERSISTENT_CLASS(KpcbBus, KpcbClassBus)

public:
    explicit KpcbBus(const char* name);
    explicit KpcbBus(PkArchive& archive);
    ~KpcbBus() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }
    void SetDictNext(KlayObject* next) override { m_dictNext.Set(this, next); }
    KlayObject* GetDictNext() override { return m_dictNext.Get(this); }
    const char* GetDictName() override { return m_name.Text(); }

    // The first net of the list, loaded on demand; null for an empty list.
    KpcbNet* GetFirstNet() const;
    std::int32_t NetCount() const { return m_nets.count; }
    bool AppendNet(KpcbNet* net);

    static const KlayListKind& NetList();
    KlayListHead& Head() { return m_nets; }

private:
    KlayListHead m_nets;
    KpcbDictLink m_dictNext;
    KlayPropList m_props;
    KlayString m_name;
};
