// Grid definitions of the rule data, kept in a dictionary by name; this system keeps their values and
// writes them back unchanged. Stored after the object header, big-endian:
//
//   KrulGridDef (class 14015)    reference to the successor in its dictionary bucket; string member: the
//                                name (the dictionary key)
//   KrulRectGrid (class 14033)   the grid-definition part; i32 G1-G4
//
// Neither has a property list. A grid definition does not take itself out of its dictionary when it is
// deleted: the dictionary's owner removes it first.
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/netlist/kpcb_dict_link.h"
#include "model/rules/krul_class_ids.h"

class KrulGridDef : public KlayObject {
    PK_PERSISTENT_CLASS(KrulGridDef, KrulClassGridDef)

public:
    explicit KrulGridDef(const char* name);
    explicit KrulGridDef(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    void SetDictNext(KlayObject* next) override { m_dictNext.Set(this, next); }
    KlayObject* GetDictNext() override { return m_dictNext.Get(this); }
    const char* GetDictName() override { return m_name.Text(); }

private:
    KpcbDictLink m_dictNext;
    KlayString m_name;
};

class KrulRectGrid : public KrulGridDef {
    PK_PERSISTENT_CLASS(KrulRectGrid, KrulClassRectGrid)

public:
    explicit KrulRectGrid(const char* name) : KrulGridDef(name) {}
    explicit KrulRectGrid(PkArchive& archive);

    void Write(PkArchive& archive) override;

    std::int32_t g[4] = {};
};
