// Padstack groups: see klay_padstk_grp.h.
#include "model/layout/klay_padstk_grp.h"

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "objectdb/pk_exception.h"

// Stores and loads the groups and their manager, and resolves a group's name. A group keeps only a
// link to the next one in its bucket and a name number, so GetDictName climbs from the group to
// its library, the library's group manager and that manager's name table to find the text. The
// manager's destructor takes all of it down, groups first.
KlayPadstkGrp::KlayPadstkGrp(PkArchive& archive) : KlayObject(archive)
{
    // The fields must be read in the order Write stores them, since nothing in the data marks
    // where one ends.
    KrulReadRef(archive, m_next);
    m_nameNumber = archive.ReadBe<std::uint16_t>();
    attribute1 = archive.ReadBe<std::uint8_t>();
    attribute2 = archive.ReadBe<std::uint8_t>();
}

void KlayPadstkGrp::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_next);
    archive.WriteBe<std::uint16_t>(m_nameNumber);
    archive.WriteBe<std::uint8_t>(attribute1);
    archive.WriteBe<std::uint8_t>(attribute2);
}

void KlayPadstkGrp::SetDictNext(KlayObject* next)
{
    SetModified();
    m_next.Assign(next);
}

KlayObject* KlayPadstkGrp::GetDictNext()
{
    return dynamic_cast<KlayObject*>(m_next.Get());
}

const char* KlayPadstkGrp::GetDictName()
{
    // Each step of the climb may give null, and the name is then null as well.
    const KlayFootContainer* library = KlayLibraryOf(this);
    const KlayPadstkGrpMgr* manager = library ? library->PadstkGrpManager() : nullptr;
    const KlayFootNameTbl* names = manager ? manager->NameTable() : nullptr;
    return names && m_nameNumber ? names->NameText(m_nameNumber) : nullptr;
}

KlayPadstkGrpMgr::KlayPadstkGrpMgr(KlayDictionary* dictionary, KlayFootNameTbl* names)
{
    m_dictionary.Assign(dictionary);
    m_names.Assign(names);
}

KlayPadstkGrpMgr::KlayPadstkGrpMgr(PkArchive& archive) : KlayObject(archive)
{
    KrulReadRef(archive, m_dictionary);
    KrulReadRef(archive, m_names);
}

KlayPadstkGrpMgr::~KlayPadstkGrpMgr()
{
    // Only a PkException is swallowed here, because an exception leaving a destructor would end
    // the program. The groups go while the dictionary that finds them still exists.
    try {
        if (KlayDictionary* dictionary = Dictionary())
            dictionary->DeleteAll();
        delete m_names.Get();
        delete m_dictionary.Get();
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
}

void KlayPadstkGrpMgr::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_dictionary);
    KlayWriteRef(archive, m_names);
}

KlayDictionary* KlayPadstkGrpMgr::Dictionary() const
{
    return KlayExpectClass<KlayDictionary>(m_dictionary.Get(), this);
}

KlayFootNameTbl* KlayPadstkGrpMgr::NameTable() const
{
    return KlayExpectClass<KlayFootNameTbl>(m_names.Get(), this);
}
