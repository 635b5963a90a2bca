// Machine specifications of a manufacturing library: KmrlMachineSpec (class 18023), an entry of kind 2 with
// two lists of other objects of the family, the machine's tool tables and its NC formats (each item pins
// its object), and its two kinds, the photo plotter (KmrlPhotoMachineSpec, 18030) and the drill
// (KmrlDrillMachineSpec, 18031). Stored after the entry part (kmrl_lib_prim.h):
//
//   size    field
//   2       machine kind: 0 photo, 1 drill
//   1, 1    flags a and b (not interpreted)
//   4+4n    tool tables: u32 count n, n object identifiers (-1 for none)
//   2       value 1
//   4+4n    NC formats, as the tool tables
//   2       value 2
//   photo:  2 value 3 (0 when new), 2 value 4 (100 when new)
//   drill:  2 value 3 (0), 1 flag c (0), 1 flag d (0)
//
// The destructor deletes nothing the lists name; DeleteContents deletes it with what it owns.
#pragma once

#include "model/mrl/kmrl_entry_arrays.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_lib_prim.h"

#include <cstdint>
#include <tuple>

class KmrlMachineSpec : public KmrlLibPrim, public KmrlLibObject {
    PK_PERSISTENT_CLASS(KmrlMachineSpec, KmrlClassMachineSpec)

public:
    explicit KmrlMachineSpec(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // The name and both lists (dropping their pins).
    void ReleaseMembers() override;
    PkObject* CloneInto(const PkObject* target) const override;
    int DeleteDependants() override { return 1; }

    std::int16_t MachineKind() const { return m_machineKind; }
    KmrlRefArray& ToolTables() { return m_toolTables; }
    KmrlRefArray& Formats() { return m_formats; }
    std::int16_t Value1() const { return m_value1; }
    std::int16_t Value2() const { return m_value2; }

    // Takes item `index` (counting from 1) out of the tool tables or the formats, dropping its pin, and answers its object,
    // loaded on demand; the specification is marked modified. An item that names no object, or a deleted
    // one, is taken out all the same: 21219 is posted and null answered. An index of 0 or above the count is
    // reported (21218) and answers null.
    PkObject* RemoveToolTable(std::int16_t index) { return RemoveFrom(m_toolTables, index); }
    PkObject* RemoveFormat(std::int16_t index) { return RemoveFrom(m_formats, index); }
    // Takes every item out of both lists, deleting each object after what it owns (its DeleteDependants);
    // then the specification's own DeleteDependants, whose answer it gives.
    int DeleteContents();

protected:
    // A new specification of a machine kind: an entry of kind 2 named by the text, empty lists, values 0.
    KmrlMachineSpec(std::int16_t machineKind, const char* name);

private:
    PkObject* RemoveFrom(KmrlRefArray& list, std::int16_t index);
    void DeleteListed(KmrlRefArray& list);
    auto Members() { return std::tie(m_machineKind, m_flagA, m_flagB, m_toolTables, m_value1, m_formats, m_value2); }

    std::int16_t m_machineKind = 0;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    KmrlRefArray m_toolTables;
    std::int16_t m_value1 = 0;
    KmrlRefArray m_formats;
    std::int16_t m_value2 = 0;
};

class KmrlPhotoMachineSpec final : public KmrlMachineSpec {
    PK_PERSISTENT_CLASS(KmrlPhotoMachineSpec, KmrlClassPhotoMachineSpec)

public:
    explicit KmrlPhotoMachineSpec(const char* name);
    explicit KmrlPhotoMachineSpec(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // A new photo specification in the target's database with this one's name and values 3 and 4 (not the
    // lists, values 1 and 2 or the flags). Null after posting 21211 when it cannot be allocated.
    PkObject* CloneInto(const PkObject* target) const override;

    std::int16_t Value3() const { return m_value3; }
    std::int16_t Value4() const { return m_value4; }

private:
    auto Members() { return std::tie(m_value3, m_value4); }

    std::int16_t m_value3 = 0;
    std::int16_t m_value4 = 100;
};

class KmrlDrillMachineSpec final : public KmrlMachineSpec {
    PK_PERSISTENT_CLASS(KmrlDrillMachineSpec, KmrlClassDrillMachineSpec)

public:
    explicit KmrlDrillMachineSpec(const char* name);
    explicit KmrlDrillMachineSpec(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // As the photo specification's copy, with value 3 only; null after posting 21212.
    PkObject* CloneInto(const PkObject* target) const override;

    std::int16_t Value3() const { return m_value3; }

private:
    auto Members() { return std::tie(m_value3, m_flagC, m_flagD); }

    std::int16_t m_value3 = 0;
    std::uint8_t m_flagC = 0;
    std::uint8_t m_flagD = 0;
};
