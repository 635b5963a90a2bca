// Mount forms: see kpkg_mount_form.h.
#include "model/layout/kpkg_mount_form.h"

#include "objectdb/pk_archive.h"

// Loads and stores five 32-bit values after the base part. Both loops follow array order, so the
// values keep their places.
KpkgMountForm::KpkgMountForm(PkArchive& archive) : KlayObject(archive)
{
    for (std::int32_t& value : values)
        value = archive.ReadBe<std::int32_t>();
}

void KpkgMountForm::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    for (const std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
}
