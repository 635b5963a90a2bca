// Board specifications: see krul_brd_spec.h.
#include "model/rules/krul_brd_spec.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, writes and deletes the two board specification classes. In both, reading and Write must
// go through the members in the same order, so a change to one needs the same change in the other.
// The destructors delete the objects that the references lead to, while ReleaseMembers frees texts
// and arrays and deletes no such object. Objects below this version carry no string pairs.
constexpr std::int32_t kStringPairVersion = 800;

}  // namespace

KrulBrdSpec::KrulBrdSpec(PkArchive& archive) : KlayPropOwner(archive, false)
{
    // When a read throws, this class's destructor does not run but the base's does, so the
    // property list is released here first, while the object's members still exist.
    try {
        ReadMembers(archive);
    } catch (...) {
        m_props.Release();
        throw;
    }
}

void KrulBrdSpec::ReadMembers(PkArchive& archive)
{
    for (KlayString& text : a)
        KparaReadString(archive, text);
    for (std::int32_t& value : b)
        value = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, owned);
    KrulReadShortPairArray(archive, shortPairs);
    KrulReadRec8Array(archive, records);
    for (KlayString& text : c)
        KparaReadString(archive, text);
    KrulReadRef(archive, m_dictionary);
    KparaReadStringArray(archive, strings);
    for (std::int16_t& value : d)
        value = archive.ReadBe<std::int16_t>();
    // The data of an older object ends with the four 16-bit values, so reading on would run past
    // it; the array stays empty as constructed.
    if (archive.Version() >= kStringPairVersion)
        KrulReadStringPairArray(archive, stringPairs);
}

KrulBrdSpec::~KrulBrdSpec()
{
    KparaDeleting(this, [this] {
        SetModified();
        // Must come before the dictionary is deleted, since its objects are reached through it.
        ClearDictionary();
        KparaDeleteTarget(owned);
        KparaDeleteTarget(m_dictionary);
    });
}

void KrulBrdSpec::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    for (const KlayString& text : a)
        KparaWriteString(archive, text);
    for (std::int32_t value : b)
        archive.WriteBe<std::int32_t>(value);
    KlayWriteRef(archive, owned);
    KrulWriteShortPairArray(archive, shortPairs);
    KrulWriteRec8Array(archive, records);
    for (const KlayString& text : c)
        KparaWriteString(archive, text);
    KlayWriteRef(archive, m_dictionary);
    KparaWriteStringArray(archive, strings);
    for (std::int16_t value : d)
        archive.WriteBe<std::int16_t>(value);
    KrulWriteStringPairArray(archive, stringPairs);
}

void KrulBrdSpec::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    for (KlayString& text : a)
        text.Clear();
    for (KlayString& text : c)
        text.Clear();
    shortPairs.Free();
    records.Free();
    strings.Free();
    stringPairs.Free();
}

KlayDictionary* KrulBrdSpec::Dictionary() const
{
    return KlayExpectClass<KlayDictionary>(m_dictionary.Get(), this);
}

// Does not delete the dictionary held before; the new one is what the destructor will empty and
// delete.
void KrulBrdSpec::SetDictionary(const KlayDictionary* dictionary)
{
    SetModified();
    m_dictionary.Assign(dictionary);
}

int KrulBrdSpec::ClearDictionary()
{
    KlayDictionary* dictionary = Dictionary();
    if (!dictionary)
        return 0;
    // The dictionary itself stays, empty and still referenced.
    dictionary->DeleteAll();
    SetModified();
    return 1;
}

KrulPhyBrdSpec::KrulPhyBrdSpec(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KrulReadRefArray(archive, p);
    KrulReadRefArray(archive, q);
    KparaReadString(archive, text);
    e[0] = archive.ReadBe<std::int32_t>();
    e[1] = archive.ReadBe<std::int32_t>();
    KrulReadRefArray(archive, r);
    KrulReadRefArray(archive, s);
}

KrulPhyBrdSpec::~KrulPhyBrdSpec()
{
    KparaDeleting(this, [this] {
        DeleteAll(r);
        DeleteAll(s);
        DeleteAllP();
        DeleteAllQ();
    });
}

void KrulPhyBrdSpec::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KrulWriteRefArray(archive, p);
    KrulWriteRefArray(archive, q);
    KparaWriteString(archive, text);
    archive.WriteBe<std::int32_t>(e[0]);
    archive.WriteBe<std::int32_t>(e[1]);
    KrulWriteRefArray(archive, r);
    KrulWriteRefArray(archive, s);
}

void KrulPhyBrdSpec::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    // Drops the references without deleting their objects, unlike DeleteAll.
    for (KlayWordArray* array : {&p, &q, &r, &s})
        array->Free();
    text.Clear();
}

int KrulPhyBrdSpec::DeleteAll(KlayWordArray& array)
{
    SetModified();
    // Lasts until the return, so it covers both the deletions and the emptying of the array.
    KparaOwnerDeletion running(this);
    KparaDeleteTargets(array);
    // The targets are deleted by now; references left behind would lead a second call, or the
    // destructor, back to them.
    array.RemoveAll();
    return 1;
}

int KrulPhyBrdSpec::DeleteAllP()
{
    return DeleteAll(p);
}

int KrulPhyBrdSpec::DeleteAllQ()
{
    return DeleteAll(q);
}
