// The holder of the placement command parameters: see kpara_lay_place.h.
#include "model/params/kpara_lay_place.h"

#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

// Keeps a set of object references in single fields, arrays and a list of arrays, and reads and
// writes them in one fixed order that the constructor and Write share. Ownership shows only in the
// destructor, which deletes the referenced objects; ReleaseMembers gives back array storage and
// deletes none of them.
KparaLayPlace::KparaLayPlace(PkArchive& archive) : PkObject(archive)
{
    number = archive.ReadBe<std::int32_t>();
    for (KlayRef& ref : refs)
        KrulReadRef(archive, ref);
    for (KlayWordArray& array : refArrays)
        KrulReadRefArray(archive, array);
    for (std::int32_t& value : pair)
        value = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, single);
    // The 4 is the least a stored list can take, an empty one being just its u32 count.
    KlayReadSized(archive, refLists, 4, [&](KlayWordArray& list) { KrulReadRefArray(archive, list); });
}

KparaLayPlace::~KparaLayPlace()
{
    KparaDeleting(this, [this] {
        for (const KlayRef& ref : refs)
            KparaDeleteTarget(ref);
        KparaDeleteTarget(single);
        for (std::int32_t i = 0; i < refLists.Count(); ++i) {
            // An empty list has no targets to delete and nothing to remove.
            if (refLists[i].Count() == 0)
                continue;
            SetModified();
            KparaDeleteTargets(refLists[i]);
            // The identifiers go right after their objects, so the list does not keep naming
            // deleted ones.
            refLists[i].RemoveAll();
        }
        SetModified();
        for (KlayWordArray& array : refArrays) {
            KparaDeleteTargets(array);
            array.RemoveAll();
        }
    });
}

void KparaLayPlace::Write(PkArchive& archive)
{
    archive.WriteBe<std::int32_t>(number);
    for (const KlayRef& ref : refs)
        KlayWriteRef(archive, ref);
    for (const KlayWordArray& array : refArrays)
        KrulWriteRefArray(archive, array);
    for (const std::int32_t value : pair)
        archive.WriteBe<std::int32_t>(value);
    KlayWriteRef(archive, single);
    KlayWriteEach(archive, refLists, [&](const KlayWordArray& list) { KrulWriteRefArray(archive, list); });
}

void KparaLayPlace::ReleaseMembers()
{
    for (KlayWordArray& array : refArrays)
        array.Free();
    refLists.Free();
}
