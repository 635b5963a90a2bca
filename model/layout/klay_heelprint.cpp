// Heelprints: see klay_heelprint.h.
#include "model/layout/klay_heelprint.h"

#include "objectdb/pk_archive.h"

// Adds a link and four integers to the stored form of a layout, read and written in the same
// order.
KlayHeelprint::KlayHeelprint(PkArchive& archive) : KlayLayout(archive)
{
    try {
        KrulReadRef(archive, link);
        for (std::int32_t& value : values)
            value = archive.ReadBe<std::int32_t>();
    } catch (...) {
        // The base destructor still runs when this constructor throws, so the list is dropped
        // first.
        ForgetList();
        throw;
    }
}

void KlayHeelprint::Write(PkArchive& archive)
{
    KlayLayout::Write(archive);
    KlayWriteRef(archive, link);
    for (std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
}
