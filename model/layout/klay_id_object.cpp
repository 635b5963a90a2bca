// Named layout objects: see klay_id_object.h.
#include "model/layout/klay_id_object.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_store_string.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"

// Keeps a named object's name, stamp, property object and dictionary link together, and stores
// them in a fixed order. Property access goes to the separate property object when one is set,
// otherwise to the inherited list. Renaming goes through the dictionary that GetDictionary
// answers, so the entry and the name change together.
KlayIDObject::KlayIDObject(const char* name)
{
    m_stamp.Init(this, false);
    m_name.AssignText(name);
}

KlayIDObject::KlayIDObject(PkArchive& archive) : KlayPropOwner(archive, true)
{
    m_stamp.SetOwner(this);
    m_propObject.SetEntry(KlayReadEntry(archive));
    m_stamp.Read(archive);
    KlayReadStoreString(archive, m_name);
    KrulReadRef(archive, m_dictNext);
}

KlayIDObject::~KlayIDObject()
{
    try {
        delete PropertyObject();
    } catch (const PkException&) {
        // A damaged property object stays where it is; the store is marked damaged and writes nothing.
    }
}

void KlayIDObject::Write(PkArchive& archive)
{
    // Calls KlayObject's version, past KlayPropOwner, because the inherited property list has no
    // place in this stored form.
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_propObject);
    m_stamp.Write(archive);
    KlayWriteStoreString(archive, m_name);
    KlayWriteRef(archive, m_dictNext);
}

void KlayIDObject::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    m_name.Clear();
}

KlayPropObject* KlayIDObject::PropertyObject() const
{
    return KlayExpectClass<KlayPropObject>(m_propObject.Get(), this);
}

void KlayIDObject::SetPropertyObject(KlayPropObject* object)
{
    SetModified();
    m_propObject.Assign(object);
}

// The own list serves only while the reference is null. A set reference that yields no object
// gives null, not the own list, so callers must check.
KlayPropList* KlayIDObject::GetPropList()
{
    if (m_propObject.IsNull())
        return &m_props;
    KlayPropObject* object = PropertyObject();
    return object ? &object->List() : nullptr;
}

void KlayIDObject::SetDictNext(KlayObject* next)
{
    SetModified();
    m_dictNext.Assign(next);
}

KlayObject* KlayIDObject::GetDictNext()
{
    return KlayExpectClass<KlayObject>(m_dictNext.Get(), this);
}

int KlayIDObject::Rename(const char* name)
{
    KlayDictionary* dictionary = GetDictionary();
    if (!dictionary) {
        SetModified();
        m_name.AssignText(name);
        return 1;
    }
    // A null name is looked up as the empty string. Finding this object itself means the name is
    // already its own, and nothing is marked modified.
    if (KlayObject* holder = dictionary->Find(name ? name : ""))
        return holder == this ? 1 : KReportError(KlayMsgAlreadyExist);
    // Removal comes before the name changes, since the dictionary files the object by name; it is
    // then inserted again under the new one.
    if (!dictionary->Remove(this)) {
        KReportSevereError(KlayMsgInternalError);
        return 0;
    }
    SetModified();
    m_name.AssignText(name);
    dictionary->Insert(this);
    return 1;
}
