// Root containers: see klay_container.h.
#include "model/layout/klay_container.h"

#include "objectdb/pk_archive.h"

// The base constructor consumes the object header before the i32 is read, matching the order in
// Write.
KlayContainer::KlayContainer(PkArchive& archive) : PkObject(archive), m_value(archive.ReadBe<std::int32_t>()) {}

void KlayContainer::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_value);
}
