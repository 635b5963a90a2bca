// The footprint manager: see klay_footprint_mgr.h.
#include "model/layout/klay_footprint_mgr.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_footprint.h"
#include "objectdb/pk_exception.h"

#include <cstring>

KlayFootprintMgr::KlayFootprintMgr(KlayDictionary* dictionary, KlayFootNameTbl* names)
{
    m_dictionary.Assign(dictionary);
    m_names.Assign(names);
}

// The references are read in the order Write puts them: dictionary, name table, then the five
// further objects. A change to one side needs the same change on the other.
KlayFootprintMgr::KlayFootprintMgr(PkArchive& archive) : KlayObject(archive)
{
    KrulReadRef(archive, m_dictionary);
    KrulReadRef(archive, m_names);
    for (KlayRef& object : m_objects)
        KrulReadRef(archive, object);
}

// Footprints go first, because DeleteAll finds them through the dictionary, which must still exist
// then. A PkException is caught here since one leaving a destructor would end the program; the
// deletions after the throwing step are skipped.
KlayFootprintMgr::~KlayFootprintMgr()
{
    try {
        DeleteAll();
        delete m_objects[0].Get();
        delete m_names.Get();
        delete m_dictionary.Get();
        for (int i = 1; i < 5; ++i)
            delete m_objects[i].Get();
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
}

void KlayFootprintMgr::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictionary);
    KlayWriteRef(archive, m_names);
    for (const KlayRef& object : m_objects)
        KlayWriteRef(archive, object);
}

KlayDictionary* KlayFootprintMgr::Dictionary() const
{
    return KlayExpectClass<KlayDictionary>(m_dictionary.Get(), this);
}

KlayFootNameTbl* KlayFootprintMgr::NameTable() const
{
    return KlayExpectClass<KlayFootNameTbl>(m_names.Get(), this);
}

// The lookup uses one composed key, so a variant is a dictionary entry of its own. A missing
// variant gives null, with no second try under the plain name. An empty variant finds the same
// entry as none.
KlayFootprint* KlayFootprintMgr::FindByName(const char* name, const char* variant) const
{
    KlayDictionary* dictionary = Dictionary();
    if (!dictionary || !name)
        return nullptr;
    const std::string wanted = variant ? KlayComposeVariantName(name, variant) : std::string(name);
    return KlayExpectClass<KlayFootprint>(dictionary->Find(wanted.c_str()), this);
}

const char* KlayFootprintMgr::GetName(std::int32_t number) const
{
    const KlayFootNameTbl* names = NameTable();
    return names ? names->NameText(number) : nullptr;
}

void KlayFootprintMgr::DeleteAll()
{
    KlayDictionary* dictionary = Dictionary();
    if (!dictionary)
        return;
    SetModified();
    KlayDictIter it(dictionary);
    for (KlayObject* footprint = it.Begin(); footprint;) {
        // The successor is fetched while the current footprint is still linked and alive; after
        // Remove and delete the iterator could no longer step on from it.
        KlayObject* next = it.Next();
        dictionary->Remove(footprint);
        delete footprint;
        footprint = next;
    }
}

// Only a trailing "{B}" gets special treatment, so an earlier variant stays: "SOP8{W}" with X
// gives "SOP8{W}{X}". The name "{B}" alone has three characters, fails the length test, and with W
// becomes "{B}{W}". A null name counts as empty.
std::string KlayComposeVariantName(const char* name, const char* variant)
{
    std::string base = name ? name : "";
    const bool bottom = base.size() >= 4 && base.ends_with("{B}");
    if (bottom)
        base.resize(base.size() - 3);
    if (variant && *variant)
        base += std::string("{") + variant + "}";
    if (bottom)
        base += "{B}";
    return base;
}
