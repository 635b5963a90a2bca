// Small persistent classes for the object store's own tests, its fuzz target and its benchmark. They use
// every field encoding of the store: integers, a double, a stored text, an object reference and an array.
// Class identifiers 30001-30002 lie outside every range the design classes use.
//
//   TstRecord (30001): i32 value; f64 weight; text name; reference link (-1 none); u32 count n; n u32 items
//   TstLeaf   (30002): u32 value
#pragma once

#include "objectdb/pk_object.h"
#include "objectdb/pk_string.h"

#include <cstdint>
#include <vector>

class PkClassTable;
struct PkRodEntry;

class TstRecord : public PkObject {
    PK_PERSISTENT_CLASS(TstRecord, 30001)

public:
    TstRecord(std::int32_t value, const char* name);
    explicit TstRecord(PkArchive& archive);
    ~TstRecord() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    void AfterRead() override { ++m_afterReads; }

    std::int32_t Value() const { return m_value; }
    void SetValue(std::int32_t value);
    double Weight() const { return m_weight; }
    void SetWeight(double weight);
    const char* Name() const { return m_name.Text(); }
    // The linked object, loaded on first access; null when there is none.
    PkObject* Link() const;
    std::int32_t LinkId() const;
    void SetLink(const PkObject* target);
    std::vector<std::uint32_t> Items() const { return std::vector<std::uint32_t>(m_items, m_items + m_itemCount); }
    bool SetItems(const std::vector<std::uint32_t>& items);
    // When set before a load, loaded records ask for AfterRead; the count of calls is kept per object.
    static void SetWantAfterRead(bool want) { s_wantAfterRead = want; }
    int AfterReads() const { return m_afterReads; }

private:
    std::int32_t m_value = 0;
    double m_weight = 0;
    PkString m_name;
    PkRodEntry* m_link = nullptr;
    std::uint32_t* m_items = nullptr;   // in the database's heap
    std::uint32_t m_itemCount = 0;
    int m_afterReads = 0;
    static inline bool s_wantAfterRead = false;
};

class TstLeaf : public PkObject {
    PK_PERSISTENT_CLASS(TstLeaf, 30002)

public:
    explicit TstLeaf(std::uint32_t value) : m_value(value) {}
    explicit TstLeaf(PkArchive& archive);
    void Write(PkArchive& archive) override;
    std::uint32_t Value() const { return m_value; }

private:
    std::uint32_t m_value;
};

void TstRegisterSampleClasses(PkClassTable* table);
