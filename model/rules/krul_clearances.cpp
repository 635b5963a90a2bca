// Clearances between names: see krul_clearances.h.
#include "model/rules/krul_clearances.h"

#include "objectdb/pk_archive.h"

#include <vector>

// Copies, loads and stores the two kinds of clearance record, and the persistent objects that hold
// one each. A record handles its own members, so the same code serves a record inside a list and
// one held by an object; the object only puts the KlayObject part in front. Members are found by
// position alone, so Read and Write of a record must keep the same order.
void KrulNameNameClearance::CopyFrom(const KrulNameNameClearance& other)
{
    first.Assign(other.first);
    second.Assign(other.second);
    value = other.value;
}

void KrulNameNameClearance::Read(PkArchive& archive)
{
    KparaReadString(archive, first);
    KparaReadString(archive, second);
    value = archive.ReadBe<std::int32_t>();
}

void KrulNameNameClearance::Write(PkArchive& archive) const
{
    KparaWriteString(archive, first);
    KparaWriteString(archive, second);
    archive.WriteBe<std::int32_t>(value);
}

void KrulNameItemClearance::CopyFrom(const KrulNameItemClearance& other)
{
    name.Assign(other.name);
    kinds.CopyFrom(other.kinds);
    values.CopyFrom(other.values);
}

void KrulNameItemClearance::Read(PkArchive& archive)
{
    KparaReadString(archive, name);
    KparaReadWordArray(archive, kinds);
    KparaReadWordArray(archive, values);
}

void KrulNameItemClearance::Write(PkArchive& archive) const
{
    std::vector<std::int32_t> keptKinds;
    std::vector<std::int32_t> keptValues;
    // The loop runs over the kinds. Kinds {5, 0, 7} with values {10, -1} are stored as kinds {5,
    // 7} and values {10, -1}: the middle pair is dropped, and 7, which has no value of its own,
    // gets -1.
    for (std::int32_t i = 0; i < kinds.Count(); ++i) {
        const std::int32_t kind = kinds.ValueAt(i);
        const std::int32_t value = i < values.Count() ? values.ValueAt(i) : -1;
        if (kind == 0 && value == -1)
            continue;
        keptKinds.push_back(kind);
        keptValues.push_back(value);
    }
    // Values past the last kind have no partner to be judged by, so they are kept even when -1,
    // and the stored value array can be longer than the kinds.
    for (std::int32_t i = kinds.Count(); i < values.Count(); ++i)
        keptValues.push_back(values.ValueAt(i));
    KparaWriteString(archive, name);
    for (const auto* list : {&keptKinds, &keptValues}) {
        archive.WriteBe<std::uint32_t>(static_cast<std::uint32_t>(list->size()));
        for (std::int32_t item : *list)
            archive.WriteBe<std::int32_t>(item);
    }
}

void KrulNameNameClr::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    clearance.Write(archive);
}

void KrulNameNameClr::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    clearance.first.Clear();
    clearance.second.Clear();
}

void KrulNameItemClr::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    clearance.Write(archive);
}

void KrulNameItemClr::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    clearance.name.Clear();
    clearance.kinds.Free();
    clearance.values.Free();
}
