// Dielectric and conductive layers: see krul_stack_layers.h.
#include "model/rules/krul_stack_layers.h"

#include "model/params/kpara_owned.h"
#include "model/rules/krul_members.h"
#include "objectdb/pk_archive.h"

// Loads, writes back and releases the two kinds of stack-up layer. For both, the base class
// handles the property list first, and the constructor and Write then pass over the same fields in
// the same order, so a change to one needs the same change in the other. A dielectric layer also
// owns the objects its two reference arrays name, and these go only with its destructor.
KrulDielLayer::KrulDielLayer(PkArchive& archive) : KlayPropOwner(archive, false)
{
    value2 = archive.ReadBe<std::int32_t>();
    value3 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text);
    value5 = archive.ReadBe<std::int32_t>();
    KrulReadRefArray(archive, ownedA);
    KrulReadRefArray(archive, ownedB);
}

// The layer is marked modified before its objects are deleted, those of array A ahead of those of
// B.
KrulDielLayer::~KrulDielLayer()
{
    KparaDeleting(this, [this] {
        SetModified();
        KrulDeleteAllItems(ownedA);
        KrulDeleteAllItems(ownedB);
    });
}

void KrulDielLayer::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    archive.WriteBe<std::int32_t>(value2);
    archive.WriteBe<std::int32_t>(value3);
    KparaWriteString(archive, text);
    archive.WriteBe<std::int32_t>(value5);
    KrulWriteRefArray(archive, ownedA);
    KrulWriteRefArray(archive, ownedB);
}

// Frees the arrays themselves; the objects they name are deleted by the destructor, not here.
void KrulDielLayer::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    text.Clear();
    ownedA.Free();
    ownedB.Free();
}

KrulCondLayer::KrulCondLayer(PkArchive& archive) : KlayPropOwner(archive, false)
{
    for (std::int32_t& value : values)
        value = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, text);
    KparaReadStringArray(archive, texts);
    short7 = archive.ReadBe<std::int16_t>();
    short8 = archive.ReadBe<std::int16_t>();
}

// The three numbers come first, then the single text, the text array and the two 16-bit values, as
// the constructor expects them.
void KrulCondLayer::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    for (std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
    KparaWriteString(archive, text);
    KparaWriteStringArray(archive, texts);
    archive.WriteBe<std::int16_t>(short7);
    archive.WriteBe<std::int16_t>(short8);
}

void KrulCondLayer::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    text.Clear();
    texts.Free();
}
