// Functions and function terminals of the rule netlist: see krul_func.h.
#include "model/rules/krul_func.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_string.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_string_tbl.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_gate.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_netlist.h"
#include "objectdb/pk_archive.h"

// Implements functions and their terminals, and the links that tie them to gates and gate
// terminals. A function owns its terminals, while a link is held as a reference on both sides, so
// linking and unlinking change both objects and mark both modified. Each terminal also counts as
// one use of the net it names, a count that SetNet and the destructor maintain. The reading
// constructors take the stored references as they are and leave partners and counts alone.
KrulFunc::KrulFunc(PkArchive& archive) : KpcbNamed(archive)
{
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KrulReadRefArray(archive, terms);
    KrulReadRef(archive, m_gate);
    KparaReadString(archive, m_name);
    for (KlayString& text : texts)
        KparaReadString(archive, text);
    value8 = archive.ReadBe<std::int16_t>();
    value9 = archive.ReadBe<std::int16_t>();
}

KrulFunc::~KrulFunc()
{
    KparaDeleting(this, [this] {
        DeleteAllTerms();
        // UnlinkGate reports an error when there is no gate, so the gate is looked up first.
        if (GetGate())
            UnlinkGate();
    });
}

void KrulFunc::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KrulWriteRefArray(archive, terms);
    KlayWriteRef(archive, m_gate);
    KparaWriteString(archive, m_name);
    for (const KlayString& text : texts)
        KparaWriteString(archive, text);
    archive.WriteBe<std::int16_t>(value8);
    archive.WriteBe<std::int16_t>(value9);
}

void KrulFunc::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    terms.Free();
    for (KlayString& text : texts)
        text.Clear();
}

KrulFuncTerm* KrulFunc::GetTerm(std::uint32_t index) const
{
    return KlayExpectClass<KrulFuncTerm>(KrulTermAt(terms, index), this);
}

KrulFuncTerm* KrulFunc::FindTerm(const char* name) const
{
    const KString wanted(name);
    for (std::int32_t i = 0; i < terms.Count(); ++i) {
        // Terminals are searched in array order and the first match wins; empty slots are skipped.
        KrulFuncTerm* term = KrulItemOf<KrulFuncTerm>(terms, i, this);
        if (term && KStringEqualsText(wanted, term->GetName()))
            return term;
    }
    return nullptr;
}

int KrulFunc::DeleteAllTerms()
{
    SetModified();
    // An empty array already counts as success.
    if (terms.Count() == 0)
        return 1;
    SetModified();
    KrulDeleteAllItems(terms);
    return 1;
}

KrulGate* KrulFunc::GetGate() const
{
    return KrulTarget<KrulGate>(m_gate, this);
}

void KrulFunc::LinkGate(KrulGate* gate)
{
    SetModified();
    // A gate linked earlier is not told about the change and would go on naming this function, so
    // call UnlinkGate before linking another. Passing null clears just this side.
    m_gate.Assign(gate);
    if (gate) {
        gate->SetModified();
        gate->m_func.Assign(this);
    }
}

int KrulFunc::UnlinkGate()
{
    SetModified();
    // The gate is fetched before m_gate is cleared, because its own reference back has to be
    // cleared as well. If it cannot be found, m_gate stays as it was.
    KrulGate* gate = GetGate();
    if (!gate)
        return KReportError(KlayMsgBadArgument);
    gate->m_func.Clear();
    gate->SetModified();
    m_gate.Clear();
    return 1;
}

KrulFuncTerm::KrulFuncTerm(PkArchive& archive) : KlayPropOwner(archive, false)
{
    // The property list is not read here, as the base was passed false.
    KrulReadRef(archive, m_gateTerm);
    KrulReadRef(archive, m_net);
    nameIndex = archive.ReadBe<std::int32_t>();
    value5 = archive.ReadBe<std::int32_t>();
}

KrulFuncTerm::~KrulFuncTerm()
{
    KparaDeleting(this, [this] {
        if (!m_gateTerm.IsNull())
            UnlinkGateTerm();
        // Gives back the use that SetNet added for this terminal.
        KrulCountUse(GetNet(), &KrulNet::funcTermCount, -1);
    });
}

void KrulFuncTerm::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteRef(archive, m_gateTerm);
    KlayWriteRef(archive, m_net);
    archive.WriteBe<std::int32_t>(nameIndex);
    archive.WriteBe<std::int32_t>(value5);
}

const char* KrulFuncTerm::GetName() const
{
    // Index 0 stands for no name. Other names are looked up in the netlist's shared table, so a
    // terminal without a netlist or table also has a null name.
    if (nameIndex == 0)
        return nullptr;
    const KrulNetlist* netlist = KrulNetlistOf(this);
    const KlayStringTbl* table = netlist ? netlist->NameTable() : nullptr;
    return table ? table->GetText(nameIndex) : nullptr;
}

KrulNet* KrulFuncTerm::GetNet() const
{
    return KrulTarget<KrulNet>(m_net, this);
}

int KrulFuncTerm::SetNet(KrulNet* net)
{
    SetModified();
    // The old net is released before the reference changes, since GetNet reads that reference.
    // Setting the same net again takes a count of 3 to 2 and back to 3.
    KrulCountUse(GetNet(), &KrulNet::funcTermCount, -1);
    m_net.Assign(net);
    KrulCountUse(net, &KrulNet::funcTermCount, 1);
    return 1;
}

KrulGateTerm* KrulFuncTerm::GetGateTerm() const
{
    return KrulTarget<KrulGateTerm>(m_gateTerm, this);
}

void KrulFuncTerm::LinkGateTerm(KrulGateTerm* gateTerm)
{
    SetModified();
    // As with LinkGate, an earlier partner is not cleared here, so unlink it first.
    m_gateTerm.Assign(gateTerm);
    if (gateTerm) {
        gateTerm->SetModified();
        gateTerm->m_funcTerm.Assign(this);
    }
}

int KrulFuncTerm::UnlinkGateTerm()
{
    SetModified();
    // The partner is needed to clear its side, so it is fetched before m_gateTerm is cleared.
    KrulGateTerm* gateTerm = GetGateTerm();
    if (!gateTerm)
        return KgeoPostError(KlayMsgBadArgument);
    gateTerm->m_funcTerm.Clear();
    gateTerm->SetModified();
    m_gateTerm.Clear();
    return 1;
}
