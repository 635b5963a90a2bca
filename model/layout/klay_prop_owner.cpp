// Layout objects with properties: see klay_prop_owner.h.
#include "model/layout/klay_prop_owner.h"

// Stores a property list behind the base object's part. Loading can skip the list but Write puts
// it out regardless, so a subclass that loads with skip needs its own Write.
KlayPropOwner::KlayPropOwner()
{
    m_props.SetOwner(this);
}

KlayPropOwner::KlayPropOwner(PkArchive& archive, bool skip) : KlayObject(archive)
{
    m_props.SetOwner(this);
    if (!skip)
        m_props.Read(archive);
}

KlayPropOwner::~KlayPropOwner()
{
    m_props.Release();
}

void KlayPropOwner::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    m_props.Write(archive);
}

void KlayPropOwner::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_props.Release();
}
