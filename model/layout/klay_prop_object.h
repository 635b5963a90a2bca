// KlayPropObject (class 10021): the stored properties of one named object (KlayIDObject). The named object
// keeps the property object's identifier; its property list is this object's list, whose owner (marked
// modified on every change) is this object. Stored after the object header:
//
//   property list (klay_prop_list.h)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_prop_list.h"
#include "objectdb/pk_object.h"

class KlayPropObject : public PkObject {
    PK_PERSISTENT_CLASS(KlayPropObject, KlayClassPropObject)

public:
    KlayPropObject();
    explicit KlayPropObject(PkArchive& archive);
    ~KlayPropObject() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayPropList& List() { return m_props; }

private:
    KlayPropList m_props;
};
