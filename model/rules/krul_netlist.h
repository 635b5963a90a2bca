// KrulNetlist (class 14023): the rule database's own netlist, the rule root's third reference
// (krul_container.h). It owns five name dictionaries (components, functions, nets, buses, component
// groups) and three further objects, the first of them the name table (a KlayStringTbl) from which
// component and function terminals take their names by a 1-based index. Stored after the object header,
// big-endian:
//
//   property list
//   5 references     the dictionaries of components (KrulComp), functions (KrulFunc), nets (KrulNet),
//                    buses (KrulBus) and component groups (KrulCompGrp), each keyed by name
//   reference        the name table
//   2 references     further owned objects (kept)
//
// Deleting a member first detaches every netlist object that still names it, so that no reference to a
// deleted object is left, then takes the member out of its dictionary. A member that its dictionary does
// not hold is no member of this netlist: the deletions refuse it (20005) and delete nothing.
#pragma once

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/rules/krul_class_ids.h"

class KlayStringTbl;
class KrulBus;
class KrulComp;
class KrulCompGrp;
class KrulFunc;
class KrulNet;

class KrulNetlist : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulNetlist, KrulClassNetlist)

public:
    enum Dict : int { Comps = 0, Funcs = 1, Nets = 2, Buses = 3, CompGrps = 4 };
    static constexpr int kDictCount = 5;

    KrulNetlist() = default;
    explicit KrulNetlist(PkArchive& archive);
    // Clears the netlist and deletes its dictionaries, then the objects of references 9, 8 and 7.
    ~KrulNetlist() override;

    void Write(PkArchive& archive) override;

    KlayDictionary* Dictionary(Dict dict) const;
    void SetDictionary(Dict dict, KlayDictionary* dictionary);
    KlayStringTbl* NameTable() const;
    void SetNameTable(KlayStringTbl* table);

    // Start a walk of one dictionary: the iteration over it, at its first object (KlayDictIter::Begin).
    // The dictionary must exist.
    KlayDictIter& StartAtFirstDict(KlayDictIter& iter) const;   // components
    KlayDictIter& StartNetlistFuncs(KlayDictIter& iter) const;
    KlayDictIter& StartNetlistNets(KlayDictIter& iter) const;
    KlayDictIter& StartNetlistBuses(KlayDictIter& iter) const;
    KlayDictIter& StartNetlistCompGroups(KlayDictIter& iter) const;

    // The function of that name (exact); null for a null name, no dictionary or no match.
    KrulFunc* FindFunc(const char* name) const;

    // Take an object out of its dictionary (it stays); 1.
    int UnlinkComp(KrulComp* comp);
    int UnlinkFunc(KrulFunc* func);
    int UnlinkNet(KrulNet* net);
    int UnlinkBus(KrulBus* bus);
    int UnlinkCompGrp(KrulCompGrp* group);

    // Clear every reference to the object from the netlist's other members.
    void DetachNetFromFuncTerms(KrulNet* net);
    void DetachNetFromCompTerms(KrulNet* net);
    void DetachNetFromBuses(KrulNet* net);
    void DetachCompFromCompGrps(KrulComp* comp);
    void DetachCompFromComps(KrulComp* comp);

    // Delete a member: 1; 0 after pushing 20004 for null, or posting 20005 when the dictionary does not hold
    // the object (nothing is deleted then).
    int DeleteComp(KrulComp* comp);
    int DeleteFunc(KrulFunc* func);
    int DeleteNet(KrulNet* net);
    int DeleteBus(KrulBus* bus);
    int DeleteCompGrp(KrulCompGrp* group);
    // Delete every object of a dictionary, each after the walk has moved past it; 1.
    int DeleteAllComps();
    int DeleteAllFuncs();
    int DeleteAllNets();
    int DeleteAllBuses();
    int DeleteAllCompGrps();
    // Marks the netlist modified and deletes the groups, buses, components, functions and nets; 1 when all
    // five succeeded.
    int Clear();

    KlayRef kept8;
    KlayRef kept9;

private:
    // Whether the object is in the dictionary; when it is, it is taken out.
    bool TakeOut(Dict dict, KlayObject* object);
    KlayDictIter& Start(Dict dict, KlayDictIter& iter) const;
    template <class T, class Step>
    void ForEach(Dict dict, Step step) const;
    template <class T>
    int DeleteAllOf(Dict dict, int (KrulNetlist::*remove)(T*));

    KlayRef m_dicts[kDictCount];
    KlayRef m_nameTable;
};
