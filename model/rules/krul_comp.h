// Components of the rule netlist (krul_netlist.h) and their terminals. A component, kept in the netlist's
// component dictionary by name, owns its terminals; each terminal names its net, counted in the net's
// compTermCount. A component may name another component, counted in that one's refCount, and component
// groups count their entries in groupCount. Stored after the object header, big-endian:
//
//   KrulComp (class 14004)
//     reference: successor in its dictionary bucket; property list; reference array: terminals (owned);
//     reference array: second list (owned); string member: the name (dictionary key); string member;
//     reference: the named component; i16; i16; u16 groupCount; u16 refCount
//   KrulCompTerm (class 14008)
//     property list; reference: the net; reference array: entries the terminal names (a component pin
//     maps to function terminals through them); i32: the name, a 1-based index into the netlist's name
//     table (0: no name)
//   KrulCompMapCTerm (class 14007)
//     reference; i16; i16 (kept and written back unchanged; no property list)
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_named.h"
#include "model/rules/krul_class_ids.h"

class KrulCompTerm;
class KrulNet;

class KrulComp : public KpcbNamed<KlayObject> {
    PK_PERSISTENT_CLASS(KrulComp, KrulClassComp)

public:
    explicit KrulComp(const char* name) : KpcbNamed(name) {}
    explicit KrulComp(PkArchive& archive);
    // Deletes the terminals and the second list's objects and takes one from the named component's
    // refCount; it stays in its dictionary (the netlist takes it out).
    ~KrulComp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The terminal of an index (32-bit unsigned), loaded on demand; null for an empty entry; null after
    // pushing 20004 when the index is not below the count.
    KrulCompTerm* GetTerm(std::uint32_t index) const;
    std::int32_t TermCount() const { return terms.Count(); }
    // Deletes the objects of the list and empties it, marking the component modified; 1. An empty list
    // leaves the component unmarked.
    int DeleteAllTerms();
    int DeleteAllSecond();
    KrulComp* GetCompRef() const;
    // Names another component (null none), moving one refCount from the old one to the new one.
    void SetCompRef(KrulComp* comp);
    void ClearCompRef();

    KlayWordArray terms;
    KlayWordArray second;
    KlayString text6;
    std::int16_t value8 = 0;
    std::int16_t value9 = 0;
    std::uint16_t groupCount = 0;
    std::uint16_t refCount = 0;

private:
    int DeleteAll(KlayWordArray& list);

    KlayRef m_compRef;
};

class KrulCompTerm : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulCompTerm, KrulClassCompTerm)

public:
    explicit KrulCompTerm(std::int32_t nameIndex = 0) : nameIndex(nameIndex) {}
    explicit KrulCompTerm(PkArchive& archive);
    // Takes one from its net's compTermCount.
    ~KrulCompTerm() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The text of the name index in the name table of the rule netlist of the terminal's database; null
    // for 0, an index above the table's count or no table.
    const char* GetName() const;
    KrulNet* GetNet() const;
    // Marks the terminal modified and names a net (null none), moving one compTermCount from the old net
    // to the new one; 1.
    int SetNet(KrulNet* net);
    // The object of an entry (32-bit unsigned index), loaded on demand; null after pushing 20004 when the
    // index is not below the count.
    PkObject* GetEntry(std::uint32_t index) const;

    KlayWordArray entries;
    std::int32_t nameIndex = 0;

private:
    KlayRef m_net;
};

class KrulCompMapCTerm : public KlayObject {
    PK_PERSISTENT_CLASS(KrulCompMapCTerm, KrulClassCompMapCTerm)

public:
    KrulCompMapCTerm() = default;
    explicit KrulCompMapCTerm(PkArchive& archive);

    void Write(PkArchive& archive) override;

    KlayRef ref;
    std::int16_t value2 = 0;
    std::int16_t value3 = 0;
};

// An object of a 32-bit unsigned index of a reference array: null after pushing 20004 when the index is
// not below the count (the terminal getters of components and functions).
PkObject* KrulTermAt(const KlayWordArray& array, std::uint32_t index);
