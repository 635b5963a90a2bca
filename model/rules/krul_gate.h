// Gates of the rule netlist and their terminals: the counterparts of functions and function terminals
// (krul_func.h), each naming its partner back. They derive from the persistent base directly (no
// dictionary, no property list). Stored after the object header, big-endian:
//
//   KrulGate (class 14000)       reference: the gate's component (KrulComp); reference: the function;
//                                reference array A and reference array B (owned); i16; i16
//   KrulGateTerm (class 14001)   reference: the function terminal; i32
#pragma once

#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"
#include "objectdb/pk_object.h"

class KrulComp;
class KrulFunc;
class KrulFuncTerm;

class KrulGate : public PkObject {
    PK_PERSISTENT_CLASS(KrulGate, KrulClassGate)

public:
    KrulGate() = default;
    explicit KrulGate(PkArchive& archive);
    // Deletes the objects of both lists and unlinks the function.
    ~KrulGate() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulComp* GetComp() const;
    void SetComp(KrulComp* comp);
    KrulFunc* GetFunc() const;
    // Marks the gate modified, deletes the objects of list A (B) and empties it; 1.
    int DeleteAllFirst();
    int DeleteAllSecond();

    KlayWordArray ownedA;
    KlayWordArray ownedB;
    std::int16_t value5 = 0;
    std::int16_t value6 = 0;

private:
    friend class KrulFunc;
    int DeleteAll(KlayWordArray& list);

    KlayRef m_comp;
    KlayRef m_func;
};

class KrulGateTerm : public PkObject {
    PK_PERSISTENT_CLASS(KrulGateTerm, KrulClassGateTerm)

public:
    KrulGateTerm() = default;
    explicit KrulGateTerm(PkArchive& archive);
    // Unlinks the function terminal.
    ~KrulGateTerm() override;

    void Write(PkArchive& archive) override;

    KrulFuncTerm* GetFuncTerm() const;

    std::int32_t value2 = 0;

private:
    friend class KrulFuncTerm;
    KlayRef m_funcTerm;
};
