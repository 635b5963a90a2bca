// Gates, gate terminals and board terminals: see kpcb_gate.h.
#include "model/netlist/kpcb_gate.h"

#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores and releases gates, gate terminals and board terminals, whose values pass through
// uninterpreted. Each archive constructor reads the base part and then the members in the order
// Write puts them, so a change to one side needs the same change in the other. Only the gate
// deletes the objects its arrays name.
constexpr std::int32_t kWideValueVersion = 1100;

}  // namespace

KpcbGate::KpcbGate(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KparaReadString(archive, text);
    values[0] = archive.ReadBe<std::uint16_t>();
    values[1] = archive.ReadBe<std::uint16_t>();
    KrulReadRefArray(archive, owned[0]);
    KrulReadRefArray(archive, owned[1]);
}

KpcbGate::~KpcbGate()
{
    // Each array is emptied once its targets are deleted, so the gate keeps no ids of objects that
    // are gone.
    KparaDeleting(this, [this] {
        for (KlayWordArray& array : owned) {
            SetModified();
            KparaDeleteTargets(array);
            array.RemoveAll();
        }
    });
}

void KpcbGate::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, text);
    archive.WriteBe<std::uint16_t>(values[0]);
    archive.WriteBe<std::uint16_t>(values[1]);
    KrulWriteRefArray(archive, owned[0]);
    KrulWriteRefArray(archive, owned[1]);
}

// Releases the gate's own storage only; deleting the objects named in the arrays is left to the
// destructor.
void KpcbGate::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    text.Clear();
    owned[0].Free();
    owned[1].Free();
}

KpcbGateTerm::KpcbGateTerm(PkArchive& archive) : KlayObject(archive)
{
    values[0] = archive.ReadBe<std::uint16_t>();
    values[1] = archive.ReadBe<std::uint16_t>();
    KrulReadRef(archive, refs[0]);
    KrulReadRef(archive, refs[1]);
    KrulReadRefArray(archive, kept);
    // The short form is unsigned: a stored 0xFFFF loads as 65535, not as -1.
    value6 = archive.Version() >= kWideValueVersion ? archive.ReadBe<std::int32_t>() : archive.ReadBe<std::uint16_t>();
}

void KpcbGateTerm::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    archive.WriteBe<std::uint16_t>(values[0]);
    archive.WriteBe<std::uint16_t>(values[1]);
    KlayWriteRef(archive, refs[0]);
    KlayWriteRef(archive, refs[1]);
    KrulWriteRefArray(archive, kept);
    // The wide form is written whatever version was read, so a value loaded from two bytes goes
    // back as four.
    archive.WriteBe<std::int32_t>(value6);
}

void KpcbGateTerm::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    kept.Free();
}

KpcbBoardTerm::KpcbBoardTerm(PkArchive& archive) : KlayObject(archive)
{
    KparaReadString(archive, text);
    KrulReadRef(archive, ref);
}

void KpcbBoardTerm::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KparaWriteString(archive, text);
    KlayWriteRef(archive, ref);
}

void KpcbBoardTerm::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    text.Clear();
}
