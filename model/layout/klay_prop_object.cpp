// Property objects: see klay_prop_object.h.
#include "model/layout/klay_prop_object.h"

// Keeps a property list inside a persistent object. Both constructors name the object as the
// list's owner before anything is read, and Write stores the base part first because loading takes
// it first.
KlayPropObject::KlayPropObject()
{
    m_props.SetOwner(this);
}

KlayPropObject::KlayPropObject(PkArchive& archive) : PkObject(archive)
{
    m_props.SetOwner(this);
    m_props.Read(archive);
}

KlayPropObject::~KlayPropObject()
{
    m_props.Release();
    m_props.SetOwner(nullptr);
}

void KlayPropObject::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    m_props.Write(archive);
}

void KlayPropObject::ReleaseMembers()
{
    m_props.Release();
}
