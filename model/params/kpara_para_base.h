// KparaParaBase: the abstract base of the parameter objects of a design. A parameter root keeps them in a
// circular list (klay_list_links.h); each object carries its properties and its link triple, stored before
// the members of its class:
//
//   property list (klay_prop_list.h); references to owner, previous, next (klay_ref.h: -1 for none)
//
// The base has no class identifier of its own (the store's generic descriptor, identifier 0). Deleting an
// object takes it out of its owner's list; links that disagree are reported (9011) and left as they were,
// and the object is detached all the same. Its dictionary operations are those of KlayObject (20008).
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"

#include <cstdint>

// What a parameter root offers its list elements: the head of its parameter list. A class that keeps a
// parameter list derives from this beside its persistent base.
class KparaParamListOwner {
public:
    virtual KlayListHead& ParamListHead() = 0;

protected:
    ~KparaParamListOwner() = default;
};

class KparaParaBase : public KlayObject {
public:
    // A new object: empty properties, detached (no owner, its own previous and next).
    KparaParaBase();
    explicit KparaParaBase(PkArchive& archive);
    ~KparaParaBase() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }

    // The kind number (kpara_class_ids.h).
    virtual std::int32_t GetParamKind() const = 0;
    // Copies the own members of another object of the same kind: 1, or 0 (nothing changed) for another kind.
    virtual int CopyFrom(KparaParaBase* other) = 0;

    KlayListLinks& Links() { return m_links; }
    // The parameter list: heads in KparaParamListOwner, links in KparaParaBase.
    static const KlayListKind& ListKind();
    // Takes the object out of its owner's list. True when it was taken out or had no (loadable) owner;
    // false after pushing 9011 when the owner's count or the links disagree (nothing changed).
    bool Unlink();

private:
    KlayPropList m_props;
    KlayListLinks m_links;
};

// The source of a copy as the copying object's class: null when it is of another class or kind (CopyFrom
// then answers 0 and changes nothing).
template <class T>
T* KparaSameKind(const T* self, KparaParaBase* other)
{
    auto* typed = dynamic_cast<T*>(other);
    return typed && typed->GetParamKind() == self->GetParamKind() ? typed : nullptr;
}
// KparaSameKind for a copy that takes place: the copying object is marked modified when there is a source.
template <class T>
T* KparaCopySource(T* self, KparaParaBase* other)
{
    T* source = KparaSameKind(self, other);
    if (source)
        self->SetModified();
    return source;
}
