// The component map and its entries: see krul_comp_map.h.
#include "model/rules/krul_comp_map.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

namespace {

// Holds the component map: two arrays of owned objects and a dictionary that finds entries by
// name, with loading, storing and deletion for the map and its entries. Both arrays share the
// index helpers ObjectAt and DeleteAt, which report an error for a bad index. Loading depends on
// the version: 815 is the first with the map's property list and with an entry's fifth number,
// while Write puts out both without a version test. Deleting the map goes from the arrays to the
// dictionary's entries and then to the dictionary.
constexpr std::int32_t kVersion815 = 815;

}  // namespace

KrulCompMap::KrulCompMap(PkArchive& archive) : KlayPropOwner(archive, true)
{
    // The destructor does not run for an object whose constructor throws, so a property list
    // already read must be released here before the exception goes on.
    try {
        if (archive.Version() >= kVersion815)
            m_props.Read(archive);
        KrulReadRefArray(archive, first);
        KrulReadRefArray(archive, second);
        KrulReadRef(archive, m_dictionary);
    } catch (...) {
        m_props.Release();
        throw;
    }
}

KrulCompMap::~KrulCompMap()
{
    m_props.Release();
    KparaDeleting(this, [this] {
        DeleteAllFirst();
        DeleteAllSecond();
        // The entries are reached through the dictionary, so they must be deleted before the
        // dictionary object itself.
        if (KlayDictionary* dictionary = Dictionary())
            dictionary->DeleteAll();
        KparaDeleteTarget(m_dictionary);
    });
}

void KrulCompMap::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KrulWriteRefArray(archive, first);
    KrulWriteRefArray(archive, second);
    KlayWriteRef(archive, m_dictionary);
}

void KrulCompMap::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    first.Free();
    second.Free();
}

KlayDictionary* KrulCompMap::Dictionary() const
{
    return KlayExpectClass<KlayDictionary>(m_dictionary.Get(), this);
}

void KrulCompMap::SetDictionary(const KlayDictionary* dictionary)
{
    SetModified();
    // Only the reference changes; the dictionary named before is not deleted.
    m_dictionary.Assign(dictionary);
}

KrulCompMapComp* KrulCompMap::FindByName(const char* name) const
{
    KlayDictionary* dictionary = name ? Dictionary() : nullptr;
    return dictionary ? KlayExpectClass<KrulCompMapComp>(dictionary->Find(name), this) : nullptr;
}

PkObject* KrulCompMap::ObjectAt(const KlayWordArray& array, std::int32_t index)
{
    // The cast wraps the index to 16 bits: 65537 becomes 1, and -1 becomes 65535, which is refused
    // unless the array holds more than 65535 items.
    const auto i = static_cast<std::uint16_t>(index);
    if (i >= array.Count()) {
        KReportError(KlayMsgBadArgument);
        return nullptr;
    }
    return array.ObjectAt(i);
}

PkObject* KrulCompMap::GetFirstAt(std::int32_t index) const
{
    return ObjectAt(first, index);
}

PkObject* KrulCompMap::GetSecondAt(std::int32_t index) const
{
    return ObjectAt(second, index);
}

int KrulCompMap::DeleteAt(KlayWordArray& array, std::int32_t index)
{
    PkObject* object = ObjectAt(array, index);
    // An index out of range ends here with two errors pushed, the one from ObjectAt and this one;
    // a null item gives only this one.
    if (!object)
        return KReportError(KlayMsgNoData);
    SetModified();
    KparaDeleteEntryObject(object->GetRodEntry());
    // The slot is set to null and not taken out, so later items keep their indexes and the loops
    // of DeleteAllFirst and DeleteAllSecond can walk upward while they delete.
    array.SetEntryAt(static_cast<std::uint16_t>(index), nullptr);
    return 1;
}

int KrulCompMap::DeleteFirstAt(std::int32_t index)
{
    return DeleteAt(first, index);
}

int KrulCompMap::DeleteSecondAt(std::int32_t index)
{
    return DeleteAt(second, index);
}

int KrulCompMap::DeleteAllFirst()
{
    SetModified();
    // Null items are passed over first, because DeleteAt would push an error for each of them.
    for (std::int32_t i = 0; i < first.Count(); ++i)
        if (first.EntryAt(i) && first.ObjectAt(i))
            DeleteFirstAt(i);
    first.RemoveAll();
    return 1;
}

int KrulCompMap::DeleteAllSecond()
{
    SetModified();
    int result = 1;
    // A failed deletion is remembered but does not end the loop, and the array is emptied
    // afterwards all the same.
    for (std::int32_t i = 0; i < second.Count(); ++i)
        if (second.EntryAt(i) && second.ObjectAt(i) && !DeleteSecondAt(i))
            result = 0;
    second.RemoveAll();
    return result;
}

KrulCompMapComp::KrulCompMapComp(const char* name) : KpcbNamed(name) {}

KrulCompMapComp::KrulCompMapComp(PkArchive& archive) : KpcbNamed(archive)
{
    ReadMembers(archive);
}

void KrulCompMapComp::ReadMembers(PkArchive& archive)
{
    KrulReadRef(archive, m_dictNext.next);
    m_props.Read(archive);
    KparaReadString(archive, m_name);
    KrulReadRefArray(archive, f);
    KrulReadRefArray(archive, g);
    h[0] = archive.ReadBe<std::int16_t>();
    h[1] = archive.ReadBe<std::int16_t>();
    for (int n = 0; n < 4; ++n)
        i[n] = archive.ReadBe<std::int32_t>();
    // For an older archive the fifth number keeps the 0 of its initializer.
    if (archive.Version() >= kVersion815)
        i[4] = archive.ReadBe<std::int32_t>();
}

KrulCompMapComp::~KrulCompMapComp()
{
    KparaDeleting(this, [this] {
        SetModified();
        // Only the objects of g go with the entry; f is not touched here, as its objects belong
        // elsewhere.
        KparaDeleteTargets(g);
        g.RemoveAll();
    });
}

void KrulCompMapComp::Write(PkArchive& archive)
{
    KrulMapper::Write(archive);
    KlayWriteRef(archive, m_dictNext.next);
    m_props.Write(archive);
    KparaWriteString(archive, m_name);
    KrulWriteRefArray(archive, f);
    KrulWriteRefArray(archive, g);
    archive.WriteBe<std::int16_t>(h[0]);
    archive.WriteBe<std::int16_t>(h[1]);
    for (std::int32_t value : i)
        archive.WriteBe<std::int32_t>(value);
}

void KrulCompMapComp::ReleaseMembers()
{
    KpcbNamed::ReleaseMembers();
    f.Free();
    g.Free();
}
