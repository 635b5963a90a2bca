// KlayConfigMgr (class 10000) and KlayConfig (class 10008): a manager and its circular list of
// configurations (klay_list_links.h); the padstack, pad and footprint configurations derive from
// KlayConfig. Stored after the object header:
//
//   KlayConfigMgr   list head: reference to the last configuration; i32 count
//   KlayConfig      link triple: references to owner, previous, next (subclasses add their fields)
//
// Deleting the manager unlinks and deletes every configuration of its list.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_list_links.h"
#include "objectdb/pk_object.h"

class KlayConfig : public PkObject {
    PK_PERSISTENT_CLASS(KlayConfig, KlayClassConfig)

public:
    KlayConfig() = default;
    explicit KlayConfig(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayListLinks& Links() { return m_links; }

    // The list kind of configurations in their manager.
    static const KlayListKind& ListKind();

private:
    KlayListLinks m_links;
};

class KlayConfigMgr : public PkObject {
    PK_PERSISTENT_CLASS(KlayConfigMgr, KlayClassConfigMgr)

public:
    KlayConfigMgr() = default;
    explicit KlayConfigMgr(PkArchive& archive);
    ~KlayConfigMgr() override;

    void Write(PkArchive& archive) override;
    KlayListHead& Head() { return m_head; }
    bool Append(KlayConfig* config) { return KlayListAppend(this, config, KlayConfig::ListKind()); }

private:
    KlayListHead m_head;
};
