// KparaOwningTable: the base of the parameter objects of a root's list that own a list of entry objects of
// their own database, referenced in order: the hole-text table, the character-size table and the layer
// reference table. Stored after the KparaParaBase part (big-endian):
//
//   u32 count n; n object identifiers of the entries (-1 for none)
//
// Deleting a table marks it modified and deletes every entry object that can be loaded (kpara_owned.h).
#pragma once

#include "model/layout/klay_word_array.h"
#include "model/params/kpara_para_base.h"

#include <cstdint>

class KparaOwningTable : public KparaParaBase {
public:
    KparaOwningTable() = default;
    explicit KparaOwningTable(PkArchive& archive);
    ~KparaOwningTable() override;

    void Write(PkArchive& archive) override;
    // The base part's release and the reference array; the entry objects stay.
    void ReleaseMembers() override;

    const KlayWordArray& Entries() const { return m_entries; }
    std::int32_t Count() const { return m_entries.Count(); }
    // The entry object of an index as a T, loaded on demand; null when absent, of another class or beyond
    // the count.
    template <class T>
    T* EntryAs(std::int32_t i) const
    {
        return i >= 0 && i < m_entries.Count() ? dynamic_cast<T*>(m_entries.ObjectAt(i)) : nullptr;
    }

protected:
    // Marks the table modified, deletes every entry object and empties the array (its storage kept).
    void DeleteEntries();
    // Appends a reference to a new entry object (null when it could not be made); marks the table modified.
    void AppendEntry(const PkObject* entry);
    // Deletes the entry objects from index n on and cuts the array to n.
    void CutEntries(std::int32_t n);
    KlayWordArray& MutableEntries() { return m_entries; }

private:
    KlayWordArray m_entries;
};
