// KpcbNamed<Base>: what the named classes of the logical board and of the rule family share (components,
// component groups, nets, buses, component-map entries): a property list, the successor in their
// dictionary bucket (kpcb_dict_link.h) and the name that keys them, with the operations of a named layout
// object over them. Each class reads and writes these members at its own places in its stored form.
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/klay_string.h"
#include "model/netlist/kpcb_dict_link.h"

template <class Base>
class KpcbNamed : public Base {
public:
    void ReleaseMembers() override
    {
        Base::ReleaseMembers();
        m_props.Release();
        m_name.Clear();
    }
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }
    void SetDictNext(KlayObject* next) override { m_dictNext.Set(this, next); }
    KlayObject* GetDictNext() override { return m_dictNext.Get(this); }
    const char* GetDictName() override { return m_name.Text(); }
    const char* Name() const { return m_name.Text(); }

protected:
    explicit KpcbNamed(const char* name)
    {
        m_props.SetOwner(this);
        m_name.AssignText(name);
    }
    explicit KpcbNamed(PkArchive& archive) : Base(archive) { m_props.SetOwner(this); }
    // The property entries go with the object (they belong to no other).
    ~KpcbNamed() override { m_props.Release(); }

    KlayPropList m_props;
    KpcbDictLink m_dictNext;
    KlayString m_name;
};
