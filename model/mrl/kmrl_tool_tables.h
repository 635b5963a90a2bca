// Tool tables of a manufacturing library: KmrlToolTable (class 18025), an entry of kind 3, and its two
// kinds: the photo tool table (KmrlPhotoToolTable, 18029), whose three lists name apertures by type range
// (flash 0-9, stream 10-19, polygon 20-29), and the drill tool table (KmrlDrillToolTable, 18028), whose list
// names drill tools. The lists name their objects without pinning them (KmrlPtrArray). Stored after the
// entry part (kmrl_lib_prim.h):
//
//   size    field
//   2       table kind: 0 photo, 1 drill
//   1, 1    flags a and b (not interpreted; 0 when new)
//   2+L     text 1, 2+L text 2 (string members; the empty text when new; not interpreted)
//   photo:  4 value 1 (0), 4 value 2 (IEEE single, 0.001), 2 value 3 (0), 2 value 4 (0),
//           three lists (flash, stream, polygon apertures), each u32 count n and n identifiers (-1 none),
//           1 flag c (0), 1 flag d (0)
//   drill:  the tool list (u32 count n, n identifiers), 1 flag c (0), 1 flag d (0)
//
// The destructors free the lists' storage, not the objects named; DeleteDependants deletes those.
#pragma once

#include "model/mrl/kmrl_entry_arrays.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_lib_prim.h"

#include <cstdint>
#include <tuple>

class KmrlAptr;

class KmrlToolTable : public KmrlLibPrim, public KmrlLibObject {
    PK_PERSISTENT_CLASS(KmrlToolTable, KmrlClassToolTable)

public:
    explicit KmrlToolTable(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // The name and the two texts.
    void ReleaseMembers() override;
    // The abstract base makes no copy and owns nothing.
    PkObject* CloneInto(const PkObject* target) const override;
    int DeleteDependants() override { return 1; }

    std::int16_t TableKind() const { return m_tableKind; }

protected:
    // A new table of a kind: an entry of kind 3 named by the text, two empty texts, flags 0.
    KmrlToolTable(std::int16_t tableKind, const char* name);
    // Takes item `index` (counting from 1) out of a list and marks the table modified; the object it named,
    // loaded on demand (null for a null item). An index of 0 or above the count is reported (21218) and
    // answers null.
    PkObject* RemoveItem(KmrlPtrArray& list, std::int16_t index);
    // Takes every item out of a list and deletes the object it names.
    void DeleteItems(KmrlPtrArray& list);

private:
    auto Members() { return std::tie(m_tableKind, m_flagA, m_flagB, m_text1, m_text2); }

    std::int16_t m_tableKind = 0;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    KlayString m_text1;
    KlayString m_text2;
};

class KmrlPhotoToolTable final : public KmrlToolTable {
    PK_PERSISTENT_CLASS(KmrlPhotoToolTable, KmrlClassPhotoToolTable)

public:
    explicit KmrlPhotoToolTable(const char* name);
    explicit KmrlPhotoToolTable(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // The tool-table part, then the three lists.
    void ReleaseMembers() override;
    // A new photo tool table in the target's database with this one's name, values 1 to 4 and a copy of
    // each aperture that its list accepts (a null item or an aperture that cannot be copied is skipped; a
    // copy of the wrong type is reported, 21227, and deleted again). Null after posting 21213 when the
    // table cannot be allocated.
    PkObject* CloneInto(const PkObject* target) const override;
    // Deletes every listed aperture; the lists end empty. 1.
    int DeleteDependants() override;

    // Appends an aperture of type 0 to 9 to the flash list and marks the table modified: 1. Another type is
    // reported (21227) and answers 0.
    int AddFlashAperture(KmrlAptr* aperture);
    PkObject* RemoveFlashAperture(std::int16_t index) { return RemoveItem(m_flash, index); }
    PkObject* RemoveStreamAperture(std::int16_t index) { return RemoveItem(m_stream, index); }
    PkObject* RemovePolygonAperture(std::int16_t index) { return RemoveItem(m_polygon, index); }

    KmrlPtrArray& Flash() { return m_flash; }
    KmrlPtrArray& Stream() { return m_stream; }
    KmrlPtrArray& Polygon() { return m_polygon; }
    std::int32_t Value1() const { return m_value1; }
    float Value2() const { return m_value2; }
    std::int16_t Value3() const { return m_value3; }
    std::int16_t Value4() const { return m_value4; }

private:
    // Appends an aperture to one of the three lists when its type belongs there, marking the table
    // modified; otherwise 21227 and false.
    bool Add(KmrlPtrArray& list, KmrlAptr* aperture);
    auto Members()
    {
        return std::tie(m_value1, m_value2, m_value3, m_value4, m_flash, m_stream, m_polygon, m_flagC, m_flagD);
    }

    std::int32_t m_value1 = 0;
    float m_value2 = 0.001f;
    std::int16_t m_value3 = 0;
    std::int16_t m_value4 = 0;
    KmrlPtrArray m_flash;
    KmrlPtrArray m_stream;
    KmrlPtrArray m_polygon;
    std::uint8_t m_flagC = 0;
    std::uint8_t m_flagD = 0;
};

class KmrlDrillToolTable final : public KmrlToolTable {
    PK_PERSISTENT_CLASS(KmrlDrillToolTable, KmrlClassDrillToolTable)

public:
    explicit KmrlDrillToolTable(const char* name);
    explicit KmrlDrillToolTable(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // The tool-table part, then the tool list.
    void ReleaseMembers() override;
    // A new drill tool table in the target's database with this one's name and a copy of each tool, in
    // order (a null item, or a tool that cannot be copied, gives a null item). Null after posting 21214
    // when the table cannot be allocated.
    PkObject* CloneInto(const PkObject* target) const override;
    // Deletes every listed tool; the list ends empty. 1.
    int DeleteDependants() override;

    PkObject* RemoveTool(std::int16_t index) { return RemoveItem(m_tools, index); }
    KmrlPtrArray& Tools() { return m_tools; }

private:
    auto Members() { return std::tie(m_tools, m_flagC, m_flagD); }

    KmrlPtrArray m_tools;
    std::uint8_t m_flagC = 0;
    std::uint8_t m_flagD = 0;
};
