// The layer reference tables: KparaLayerRefsTbl (class 17075, parameter kind 7), an object of a parameter
// root's list that owns a list of named layer reference sets, KparaLayerRefs (class 17062, derived from
// PkObject directly), each of which owns six bit sets over layer numbers (KparaBitmap). The viewer reads
// them as its predefined visible-layer groups: a group's name and its six bit sets (special layers, their
// documentation sides, conductive layers, theirs, non-conductive layers, theirs). Stored, big-endian, no
// version branch (reference arrays: u32 count n, n object identifiers, -1 for none):
//
//   KparaLayerRefsTbl   KparaParaBase part; reference array of the sets
//   KparaLayerRefs      string member: the name; reference array of the bitmaps
//
// Deleting a table deletes its sets, deleting a set its bitmaps (kpara_owned.h). Copying a table rebuilds
// the target's sets from scratch.
#pragma once

#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_owning_table.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class KparaBitmap;

class KparaLayerRefs final : public PkObject {
    PK_PERSISTENT_CLASS(KparaLayerRefs, KparaClassLayerRefs)

public:
    static constexpr std::int32_t kBitmapCount = 6;

    // A new set in the database it is made in (`new (database) KparaLayerRefs()`): no name and six new
    // empty bitmaps.
    KparaLayerRefs();
    explicit KparaLayerRefs(PkArchive& archive);
    // Deletes the bitmaps.
    ~KparaLayerRefs() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // Makes bitmap k (0-5) of this set equal to bitmap k of the other set's array (a bitmap missing on
    // either side is passed over); nothing for this set's own array. Marks the set modified.
    void CopyBitmaps(const KlayWordArray& other);

    KlayString& Name() { return m_name; }
    const KlayString& Name() const { return m_name; }
    const KlayWordArray& Bitmaps() const { return m_bitmaps; }
    // Bitmap k, loaded on demand; null when absent or of another class.
    KparaBitmap* BitmapAt(std::int32_t k) const;

private:
    KlayString m_name;
    KlayWordArray m_bitmaps;
};

// The stored form and the deletion of the sets are those of every owning table (kpara_owning_table.h).
class KparaLayerRefsTbl final : public KparaOwningTable {
    PK_PERSISTENT_CLASS(KparaLayerRefsTbl, KparaClassLayerRefsTbl)

public:
    using KparaOwningTable::KparaOwningTable;

    std::int32_t GetParamKind() const override { return KparaKindLayerRefsTbl; }
    // Rebuilds this table as a copy of another one (Assign) and returns 1; 0 and nothing changed for this
    // table itself or an object of another class.
    int CopyFrom(KparaParaBase* other) override;
    // Deletes this table's sets, then makes one new set for each of the other's with its name and its
    // bitmaps' contents. Returns this table.
    KparaLayerRefsTbl& Assign(KparaLayerRefsTbl& other);
    // Appends a new set (six empty bitmaps) with a name; null when the database has no room.
    KparaLayerRefs* AddSet(const char* name);

    // Set i, loaded on demand; null when absent or of another class.
    KparaLayerRefs* SetAt(std::int32_t i) const { return EntryAs<KparaLayerRefs>(i); }
};
