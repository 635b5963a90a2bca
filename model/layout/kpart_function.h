// KpartFunction (class 15005): a function of the part library, with its records and an optional gate table;
// pin assignments, gate tables and gate definitions that use it count in its use count. Named, kept in the
// function dictionary. Stored after the KlayIDObject part (big-endian):
//
//   i32 use count; u32 codes (first code low, second high); owned objects: u32 count, object ids;
//   u32 record count R; R records; u32 presence word (0: no gate table; written as 1) and the gate table
//
//   record        from version 1100: i32 first, second, third value; i16 fourth value (14 bytes)
//                 before 1100: i16 first, second, third value (sign-extended); i16 fourth (8 bytes)
//   gate table    functions: u32 count, function ids; u32 gate record count N; N gate records
//                 (kpart_pin.h); the group table (short form while N is below 65535, else long)
//
// Records are always written in the 1100 form. Deleting a function deletes its owned objects and gives
// back its gate table's use of every function the table lists.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/kpart_coded_object.h"
#include "model/layout/kpart_id_list.h"
#include "model/layout/kpart_pin.h"

struct KpartFuncRecord {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
    std::int16_t fourth = 0;
};

class KpartFunction;

struct KpartGateTable {
    KpartIdList functions;
    KlayHeapArray<KpartGateRecord> records;
    KpartGroupTable groups;
    KpartFunction* owner = nullptr;

    ~KpartGateTable() { Free(); }
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
    void Free();
};

class KpartFunction : public KpartCodedObject {
    PK_PERSISTENT_CLASS(KpartFunction, KpartClassFunction)

public:
    static constexpr std::int32_t kWideRecordVersion = 1100;
    static constexpr std::size_t kRecordSize = 14;

    explicit KpartFunction(const char* name);
    explicit KpartFunction(PkArchive& archive);
    ~KpartFunction() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayDictionary* GetDictionary() override;
    const char* TypeTag() const override { return "ss_function"; }

    std::int32_t UseCount() const { return m_useCount; }
    void AddUse() { SetModified(); ++m_useCount; }
    void ReleaseUse() { SetModified(); --m_useCount; }

    KlayHeapArray<KpartFuncRecord>& Records() { return m_records; }
    KpartIdList& Owned() { return m_owned; }
    KpartGateTable* GateTable() const { return m_gates; }
    // The gate table, made empty when missing (marks modified); null when the heap has no room.
    KpartGateTable* EnsureGateTable();

private:
    void FreeMembers();

    std::int32_t m_useCount = 0;
    KpartIdList m_owned;
    KlayHeapArray<KpartFuncRecord> m_records;
    KpartGateTable* m_gates = nullptr;
};
