// Functions of the rule netlist (krul_netlist.h), kept in its function dictionary by name, and their
// terminals. A function owns its terminals; each terminal names its net, counted in the net's
// funcTermCount. A function and a gate (krul_gate.h) name each other, and so do a function terminal and a
// gate terminal: deleting either side clears the link on both. Stored after the object header, big-endian:
//
//   KrulFunc (class 14013)
//     reference: successor in its dictionary bucket; property list; reference array: terminals (owned);
//     reference: the gate; string member: the name (dictionary key); string member; string member; i16;
//     i16
//   KrulFuncTerm (class 14014)
//     property list; reference: the gate terminal; reference: the net; i32: the name, a 1-based index into
//     the netlist's name table (0: no name); i32
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_named.h"
#include "model/rules/krul_class_ids.h"

class KrulFuncTerm;
class KrulGate;
class KrulGateTerm;
class KrulNet;

class KrulFunc : public KpcbNamed<KlayObject> {
    PK_PERSISTENT_CLASS(KrulFunc, KrulClassFunc)

public:
    explicit KrulFunc(const char* name) : KpcbNamed(name) {}
    explicit KrulFunc(PkArchive& archive);
    // Deletes the terminals and unlinks the gate; it stays in its dictionary (the netlist takes it out).
    ~KrulFunc() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The terminal of an index (32-bit unsigned), loaded on demand; null after pushing 20004 when the
    // index is not below the count.
    KrulFuncTerm* GetTerm(std::uint32_t index) const;
    std::int32_t TermCount() const { return terms.Count(); }
    // The first terminal whose name equals the text exactly (null and the empty text are the same); null
    // when none.
    KrulFuncTerm* FindTerm(const char* name) const;
    // Marks the function modified, deletes its terminals and empties the list; 1.
    int DeleteAllTerms();
    KrulGate* GetGate() const;
    // Links the function and a gate both ways (null unlinks neither).
    void LinkGate(KrulGate* gate);
    // Marks the function modified and clears the link both ways: 1; 0 after pushing 20004 when there is no
    // gate to unlink.
    int UnlinkGate();

    KlayWordArray terms;
    KlayString texts[2];
    std::int16_t value8 = 0;
    std::int16_t value9 = 0;

private:
    friend class KrulGate;
    KlayRef m_gate;
};

class KrulFuncTerm : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulFuncTerm, KrulClassFuncTerm)

public:
    explicit KrulFuncTerm(std::int32_t nameIndex = 0) : nameIndex(nameIndex) {}
    explicit KrulFuncTerm(PkArchive& archive);
    // Unlinks the gate terminal and takes one from its net's funcTermCount.
    ~KrulFuncTerm() override;

    void Write(PkArchive& archive) override;

    // The text of the name index in the name table of the rule netlist of the terminal's database; null
    // for 0, an index above the table's count or no table.
    const char* GetName() const;
    KrulNet* GetNet() const;
    // Marks the terminal modified and names a net (null none), moving one funcTermCount; 1.
    int SetNet(KrulNet* net);
    KrulGateTerm* GetGateTerm() const;
    // Links the terminal and a gate terminal both ways.
    void LinkGateTerm(KrulGateTerm* gateTerm);
    // Marks the terminal modified and clears the link both ways: 1; 0 after posting 20004 (severity 3)
    // when there is no gate terminal.
    int UnlinkGateTerm();

    std::int32_t nameIndex = 0;
    std::int32_t value5 = 0;

private:
    friend class KrulGateTerm;
    KlayRef m_gateTerm;
    KlayRef m_net;
};
