// Gates and gate terminals of the rule netlist: see krul_gate.h.
#include "model/rules/krul_gate.h"

#include "model/params/kpara_owned.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_func.h"
#include "model/rules/krul_members.h"
#include "objectdb/pk_archive.h"

// Loads, writes and tears down gates and gate terminals, and resolves the references they hold.
// Each load constructor reads the fields in the order its Write emits them, so the two must change
// together. References are turned into objects on access, through a class-checking helper.
// Deletion also works on the partner: a gate empties its two owned lists and then has its function
// clear their link, and a gate terminal does likewise with its function terminal.
KrulGate::KrulGate(PkArchive& archive) : PkObject(archive)
{
    KrulReadRef(archive, m_comp);
    KrulReadRef(archive, m_func);
    KrulReadRefArray(archive, ownedA);
    KrulReadRefArray(archive, ownedB);
    value5 = archive.ReadBe<std::int16_t>();
    value6 = archive.ReadBe<std::int16_t>();
}

KrulGate::~KrulGate()
{
    KparaDeleting(this, [this] {
        DeleteAllFirst();
        DeleteAllSecond();
        // The function clears the link on both sides, so it does not go on naming a deleted gate;
        // a gate without a function has nothing to clear.
        if (KrulFunc* func = GetFunc())
            func->UnlinkGate();
    });
}

void KrulGate::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    KlayWriteRef(archive, m_comp);
    KlayWriteRef(archive, m_func);
    KrulWriteRefArray(archive, ownedA);
    KrulWriteRefArray(archive, ownedB);
    archive.WriteBe<std::int16_t>(value5);
    archive.WriteBe<std::int16_t>(value6);
}

void KrulGate::ReleaseMembers()
{
    PkObject::ReleaseMembers();
    // Gives up the arrays themselves; deleting the objects they name is left to the destructor.
    ownedA.Free();
    ownedB.Free();
}

KrulComp* KrulGate::GetComp() const
{
    return KrulTarget<KrulComp>(m_comp, this);
}

void KrulGate::SetComp(KrulComp* comp)
{
    SetModified();
    // Only this side records the link; unlike the function link, the component is not told.
    m_comp.Assign(comp);
}

KrulFunc* KrulGate::GetFunc() const
{
    return KrulTarget<KrulFunc>(m_func, this);
}

int KrulGate::DeleteAll(KlayWordArray& list)
{
    // Comes before the empty check, so even a call on an empty list leaves the gate modified.
    SetModified();
    if (list.Count() == 0)
        return 1;
    SetModified();
    KrulDeleteAllItems(list);
    return 1;
}

int KrulGate::DeleteAllFirst()
{
    return DeleteAll(ownedA);
}

int KrulGate::DeleteAllSecond()
{
    return DeleteAll(ownedB);
}

KrulGateTerm::KrulGateTerm(PkArchive& archive) : PkObject(archive)
{
    KrulReadRef(archive, m_funcTerm);
    value2 = archive.ReadBe<std::int32_t>();
}

KrulGateTerm::~KrulGateTerm()
{
    KparaDeleting(this, [this] {
        if (KrulFuncTerm* term = GetFuncTerm())
            term->UnlinkGateTerm();
    });
}

void KrulGateTerm::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    KlayWriteRef(archive, m_funcTerm);
    archive.WriteBe<std::int32_t>(value2);
}

KrulFuncTerm* KrulGateTerm::GetFuncTerm() const
{
    return KrulTarget<KrulFuncTerm>(m_funcTerm, this);
}
