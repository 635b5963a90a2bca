// Technologies: see ktech_tech.h.
#include "model/layout/ktech_tech.h"

#include "model/layout/klay_fault.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_layer.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores and edits a technology's four layer lists. Reading and writing go through links,
// properties, lists, further references and texts in one fixed order, so a change to one side
// needs the same change in the other. The edits mark the object modified before they try to grow a
// list, so it stays marked even when they return false.
const KlayListKind kTechList{&KlayHeadOf<KtechContainer>, &KlayLinksOf<KtechTech>};

}  // namespace

const KlayListKind& KtechTech::ListKind()
{
    return kTechList;
}

KtechTech::KtechTech()
{
    m_props.SetOwner(this);
}

KtechTech::KtechTech(PkArchive& archive) : KlayObject(archive)
{
    m_props.SetOwner(this);
    try {
        KpcbReadListLinks(m_links, archive);
        m_props.Read(archive);
        for (KlayWordArray& list : m_lists)
            KrulReadRefArray(archive, list);
        for (KlayRef& ref : further)
            KrulReadRef(archive, ref);
        KparaReadString(archive, firstText);
        KparaReadString(archive, secondText);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the property list is released
        // here.
        m_props.Release();
        throw;
    }
}

void KtechTech::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    m_props.Write(archive);
    for (const KlayWordArray& list : m_lists)
        KrulWriteRefArray(archive, list);
    for (const KlayRef& ref : further)
        KlayWriteRef(archive, ref);
    KparaWriteString(archive, firstText);
    KparaWriteString(archive, secondText);
}

void KtechTech::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_props.Release();
    for (KlayWordArray& list : m_lists)
        list.Free();
    firstText.Clear();
    secondText.Clear();
}

KtechLayer* KtechTech::LayerAt(int which, std::int32_t index) const
{
    const KlayWordArray& list = m_lists[which];
    if (index < 0 || index >= list.Count())
        return nullptr;
    return KlayExpectClass<KtechLayer>(list.ObjectAt(index), this);
}

bool KtechTech::AppendLayer(int which, const KtechLayer* layer)
{
    SetModified();
    KlayWordArray& list = m_lists[which];
    if (!list.AppendNull(1))
        return false;
    // AppendNull has already raised the count, so the new item is the last one; a null layer
    // leaves it null.
    list.SetEntryAt(list.Count() - 1, layer ? layer->GetRodEntry() : nullptr);
    return true;
}

bool KtechTech::SetListItem(std::int32_t index, const KtechLayer* layer)
{
    SetModified();
    // ElementAt grows the list to reach the index: with 3 items, index 5 gives 6 items, 3 and 4
    // being null. A negative index gives null and so false.
    KlayWord* item = m_lists[KtechSubList].ElementAt(index);
    if (!item)
        return false;
    *item = KlayWordArray::FromEntry(layer ? layer->GetRodEntry() : nullptr);
    return true;
}
