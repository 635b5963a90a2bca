// The rule netlist: see krul_netlist.h.
#include "model/rules/krul_netlist.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_string_tbl.h"
#include "model/params/kpara_owned.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_entry_group.h"
#include "model/rules/krul_func.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_net.h"
#include "objectdb/pk_archive.h"

// Holds the five dictionaries of a netlist, for comps, funcs, nets, buses and comp groups, and
// deletes their objects without leaving references behind. A deletion first takes the object out
// of its dictionary, then clears the places in the other dictionaries' objects that still name it,
// and then destroys it. Use counts on the object decide which of those searches are needed. The
// dictionaries and the name table are held as references and resolved on each access.
KrulNetlist::KrulNetlist(PkArchive& archive) : KlayPropOwner(archive, false)
{
    for (KlayRef& ref : m_dicts)
        KrulReadRef(archive, ref);
    KrulReadRef(archive, m_nameTable);
    KrulReadRef(archive, kept8);
    KrulReadRef(archive, kept9);
}

KrulNetlist::~KrulNetlist()
{
    KparaDeleting(this, [this] {
        // Clear finds the objects through the dictionaries, so it must run before the dictionaries
        // themselves are deleted.
        Clear();
        m_props.Release();
        for (Dict dict : {CompGrps, Buses, Nets, Funcs, Comps})
            KparaDeleteTarget(m_dicts[dict]);
        KparaDeleteTarget(kept9);
        KparaDeleteTarget(kept8);
        KparaDeleteTarget(m_nameTable);
    });
}

void KrulNetlist::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    for (const KlayRef& ref : m_dicts)
        KlayWriteRef(archive, ref);
    KlayWriteRef(archive, m_nameTable);
    KlayWriteRef(archive, kept8);
    KlayWriteRef(archive, kept9);
}

KlayDictionary* KrulNetlist::Dictionary(Dict dict) const
{
    return KrulTarget<KlayDictionary>(m_dicts[dict], this);
}

void KrulNetlist::SetDictionary(Dict dict, KlayDictionary* dictionary)
{
    SetModified();
    m_dicts[dict].Assign(dictionary);
}

KlayStringTbl* KrulNetlist::NameTable() const
{
    return KrulTarget<KlayStringTbl>(m_nameTable, this);
}

void KrulNetlist::SetNameTable(KlayStringTbl* table)
{
    SetModified();
    m_nameTable.Assign(table);
}

KlayDictIter& KrulNetlist::Start(Dict dict, KlayDictIter& iter) const
{
    // The caller's iterator is overwritten, which ends whatever walk it was on, and is handed back
    // already begun.
    iter = KlayDictIter(Dictionary(dict));
    iter.Begin();
    return iter;
}

// The first dictionary is the one of comps.
KlayDictIter& KrulNetlist::StartAtFirstDict(KlayDictIter& iter) const
{
    return Start(Comps, iter);
}

KlayDictIter& KrulNetlist::StartNetlistFuncs(KlayDictIter& iter) const
{
    return Start(Funcs, iter);
}

KlayDictIter& KrulNetlist::StartNetlistNets(KlayDictIter& iter) const
{
    return Start(Nets, iter);
}

KlayDictIter& KrulNetlist::StartNetlistBuses(KlayDictIter& iter) const
{
    return Start(Buses, iter);
}

KlayDictIter& KrulNetlist::StartNetlistCompGroups(KlayDictIter& iter) const
{
    return Start(CompGrps, iter);
}

KrulFunc* KrulNetlist::FindFunc(const char* name) const
{
    // A null name skips the lookup and gives null, as does a netlist without a func dictionary.
    KlayDictionary* dictionary = name ? Dictionary(Funcs) : nullptr;
    return dictionary ? KlayExpectClass<KrulFunc>(dictionary->Find(name), this) : nullptr;
}

// True only when the dictionary exists and held the object. The object itself is not deleted, and
// references to it elsewhere stay.
bool KrulNetlist::TakeOut(Dict dict, KlayObject* object)
{
    KlayDictionary* dictionary = Dictionary(dict);
    return dictionary && dictionary->Remove(object) != nullptr;
}

int KrulNetlist::UnlinkComp(KrulComp* comp)
{
    SetModified();
    // The result is ignored: the call returns 1 even when the comp was not in the dictionary.
    // Unlike DeleteComp, it leaves the comp alive and the references to it in place.
    TakeOut(Comps, comp);
    return 1;
}

int KrulNetlist::UnlinkFunc(KrulFunc* func)
{
    SetModified();
    TakeOut(Funcs, func);
    return 1;
}

int KrulNetlist::UnlinkNet(KrulNet* net)
{
    SetModified();
    TakeOut(Nets, net);
    return 1;
}

int KrulNetlist::UnlinkBus(KrulBus* bus)
{
    SetModified();
    TakeOut(Buses, bus);
    return 1;
}

int KrulNetlist::UnlinkCompGrp(KrulCompGrp* group)
{
    SetModified();
    TakeOut(CompGrps, group);
    return 1;
}

template <class T, class Step>
void KrulNetlist::ForEach(Dict dict, Step step) const
{
    KlayDictIter it(Dictionary(dict));
    // The walk moves on from the current object after the step has run, so a step may change that
    // object but must not remove or delete it. DeleteAllOf is the loop for that. Objects of
    // another class are passed over.
    for (KlayObject* object = it.Dictionary() ? it.Begin() : nullptr; object; object = it.Next())
        if (T* typed = KlayExpectClass<T>(object, this))
            step(typed);
}

void KrulNetlist::DetachNetFromFuncTerms(KrulNet* net)
{
    SetModified();
    ForEach<KrulFunc>(Funcs, [&](KrulFunc* func) {
        // The scan goes on after a match, since several terms of one func can be on the same net.
        // Null slots are skipped.
        for (std::int32_t i = 0; i < func->TermCount(); ++i)
            if (KrulFuncTerm* term = KrulItemOf<KrulFuncTerm>(func->terms, i, func); term && term->GetNet() == net)
                term->SetNet(nullptr);
    });
}

void KrulNetlist::DetachNetFromCompTerms(KrulNet* net)
{
    SetModified();
    ForEach<KrulComp>(Comps, [&](KrulComp* comp) {
        for (std::int32_t i = 0; i < comp->TermCount(); ++i)
            if (KrulCompTerm* term = KrulItemOf<KrulCompTerm>(comp->terms, i, comp); term && term->GetNet() == net)
                term->SetNet(nullptr);
    });
}

void KrulNetlist::DetachNetFromBuses(KrulNet* net)
{
    SetModified();
    ForEach<KrulBus>(Buses, [&](KrulBus* bus) {
        for (std::int32_t i = 0; i < bus->EntryCount(); ++i)
            if (bus->GetEntry(i) == net)
                bus->SetEntry(i, nullptr);
    });
}

void KrulNetlist::DetachCompFromCompGrps(KrulComp* comp)
{
    SetModified();
    ForEach<KrulCompGrp>(CompGrps, [&](KrulCompGrp* group) {
        for (std::int32_t i = 0; i < group->EntryCount(); ++i)
            if (group->GetEntry(i) == comp)
                group->SetEntry(i, nullptr);
    });
}

void KrulNetlist::DetachCompFromComps(KrulComp* comp)
{
    SetModified();
    ForEach<KrulComp>(Comps, [&](KrulComp* other) {
        // DeleteComp has already taken the comp out of the dictionary when it calls this, so the
        // comp's own reference is not looked at.
        if (other->GetCompRef() == comp)
            other->ClearCompRef();
    });
}

int KrulNetlist::DeleteComp(KrulComp* comp)
{
    SetModified();
    if (!comp)
        return KReportError(KlayMsgBadArgument);
    // Removal doubles as the membership test: a comp that is not in this netlist is reported and
    // otherwise left untouched.
    if (!TakeOut(Comps, comp))
        return KgeoPostError(KlayMsgNotFound);
    // Each search walks a whole dictionary, so the counts skip it when nothing refers to the comp.
    // The references must be cleared before the deletion below, or they would name a dead object.
    if (comp->groupCount != 0)
        DetachCompFromCompGrps(comp);
    if (comp->refCount != 0)
        DetachCompFromComps(comp);
    KrulDeleteObject(comp);
    return 1;
}

int KrulNetlist::DeleteFunc(KrulFunc* func)
{
    SetModified();
    if (!func)
        return KReportError(KlayMsgBadArgument);
    if (!TakeOut(Funcs, func))
        return KgeoPostError(KlayMsgNotFound);
    KrulDeleteObject(func);
    return 1;
}

int KrulNetlist::DeleteNet(KrulNet* net)
{
    SetModified();
    if (!net)
        return KReportError(KlayMsgBadArgument);
    if (!TakeOut(Nets, net))
        return KgeoPostError(KlayMsgNotFound);
    // A net can be named from three sides, by func terms, comp terms and buses, and each has its
    // own count and its own search.
    if (net->funcTermCount != 0)
        DetachNetFromFuncTerms(net);
    if (net->compTermCount != 0)
        DetachNetFromCompTerms(net);
    if (net->busCount != 0)
        DetachNetFromBuses(net);
    KrulDeleteObject(net);
    return 1;
}

int KrulNetlist::DeleteBus(KrulBus* bus)
{
    SetModified();
    if (!bus)
        return KReportError(KlayMsgBadArgument);
    if (!TakeOut(Buses, bus))
        return KgeoPostError(KlayMsgNotFound);
    KrulDeleteObject(bus);
    return 1;
}

int KrulNetlist::DeleteCompGrp(KrulCompGrp* group)
{
    SetModified();
    if (!group)
        return KReportError(KlayMsgBadArgument);
    if (!TakeOut(CompGrps, group))
        return KgeoPostError(KlayMsgNotFound);
    KrulDeleteObject(group);
    return 1;
}

template <class T>
int KrulNetlist::DeleteAllOf(Dict dict, int (KrulNetlist::*remove)(T*))
{
    SetModified();
    KlayDictIter it(Dictionary(dict));
    KlayObject* object = it.Dictionary() ? it.Begin() : nullptr;
    while (object) {
        // The successor is taken first because remove deletes the current object.
        KlayObject* next = it.Next();
        // An object of another class is not passed to remove and stays in the dictionary. The
        // results of remove are not collected, so the function returns 1 regardless.
        if (T* typed = KlayExpectClass<T>(object, this))
            (this->*remove)(typed);
        object = next;
    }
    return 1;
}

int KrulNetlist::DeleteAllComps()
{
    return DeleteAllOf<KrulComp>(Comps, &KrulNetlist::DeleteComp);
}

int KrulNetlist::DeleteAllFuncs()
{
    return DeleteAllOf<KrulFunc>(Funcs, &KrulNetlist::DeleteFunc);
}

int KrulNetlist::DeleteAllNets()
{
    return DeleteAllOf<KrulNet>(Nets, &KrulNetlist::DeleteNet);
}

int KrulNetlist::DeleteAllBuses()
{
    return DeleteAllOf<KrulBus>(Buses, &KrulNetlist::DeleteBus);
}

int KrulNetlist::DeleteAllCompGrps()
{
    return DeleteAllOf<KrulCompGrp>(CompGrps, &KrulNetlist::DeleteCompGrp);
}

int KrulNetlist::Clear()
{
    SetModified();
    // Users go before what they use. With the groups gone, DeleteComp has no group entries to
    // search, and with buses, comps and funcs gone, the searches in DeleteNet have nothing left to
    // walk. Starting with the nets could cost up to three dictionary walks for each net.
    const int groups = DeleteAllCompGrps();
    const int buses = DeleteAllBuses();
    const int comps = DeleteAllComps();
    const int funcs = DeleteAllFuncs();
    const int nets = DeleteAllNets();
    // The results are gathered before they are combined, so a 0 from one step would not keep the
    // later ones from running.
    return groups && buses && comps && funcs && nets ? 1 : 0;
}
