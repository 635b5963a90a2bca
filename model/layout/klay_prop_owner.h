// KlayPropOwner: a layout object with user properties stored with it. It has no descriptor of its own (an
// abstract base answers with the store's generic one). Stored after the object header:
//
//   property list (klay_prop_list.h)
//
// A subclass may keep its list elsewhere and skip it (KlayIDObject keeps it in a property object).
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"

class KlayPropOwner : public KlayObject {
public:
    KlayPropOwner();
    // With skip the list is not read (the subclass stores it elsewhere).
    KlayPropOwner(PkArchive& archive, bool skip);
    ~KlayPropOwner() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }

protected:
    KlayPropList m_props;
};
