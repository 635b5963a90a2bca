// The database status record: see klay_db_status.h.
#include "model/layout/klay_db_status.h"

#include "objectdb/pk_archive.h"

// Makes, loads and saves the status record: the object header first, then the stamp, in the same
// order both ways.
KlayDBStatus::KlayDBStatus(bool withStamp)
{
    m_stamp.Init(this, withStamp);
}

KlayDBStatus::KlayDBStatus(PkArchive& archive) : PkObject(archive)
{
    m_stamp.SetOwner(this);
    m_stamp.Read(archive);
}

void KlayDBStatus::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    m_stamp.Write(archive);
}
