// KrulTrcRuleStk (class 14038): a trace rule stack, a named list of five-integer rule records that net
// rules, pin pairs and net classes name. It counts its users: net-rule references (a net rule's first and
// second trace rule stack each count), pin pairs and net classes; the design rule reads the counts to skip
// the search for users before it deletes a stack. Stored after the object header, big-endian:
//
//   string member     the name
//   u32 count n; n records of five i32 (KrulRec20)
//   u16               netRuleCount
//   u16               pinpairCount
//   u16               netclassCount (from version 902; older stacks read 0; always written)
//
// No property list. Deleting a stack changes no other object: the design rule unhooks it first.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/rules/krul_class_ids.h"

struct KrulRec20 {
    std::int32_t values[5] = {};
    void Clear() { *this = KrulRec20(); }
};

// The record array: growth by the rule of every member array (nothing changes when the capacity already
// suffices), new records cleared by Resize, Free gives the storage back.
using KrulRec20Array = KlayHeapArray<KrulRec20>;

void KrulReadRec20(PkArchive& archive, KrulRec20& record);
void KrulWriteRec20(PkArchive& archive, const KrulRec20& record);
void KrulReadRec20Array(PkArchive& archive, KrulRec20Array& array);
void KrulWriteRec20Array(PkArchive& archive, const KrulRec20Array& array);

class KrulTrcRuleStk : public KlayObject {
    PK_PERSISTENT_CLASS(KrulTrcRuleStk, KrulClassTrcRuleStk)

public:
    explicit KrulTrcRuleStk(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulTrcRuleStk(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString name;
    KrulRec20Array records;
    std::uint16_t netRuleCount = 0;
    std::uint16_t pinpairCount = 0;
    std::uint16_t netclassCount = 0;
};
