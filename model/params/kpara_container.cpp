// The parameter root: see kpara_container.h.
#include "model/params/kpara_container.h"

#include "model/layout/klay_fault.h"
#include "model/params/kpara_lay_tools.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"

// Loads and stores the parameter root, walks its list with a class check on each element, sorts
// the elements by kind and deletes what the root owns. The destructor runs DeleteTool for the
// three tools and then DeleteAllParams, which relies on each deleted element taking itself off the
// list.
KparaParaBase* KparaListIter::Typed(PkObject* element)
{
    return KlayExpectClass<KparaParaBase>(element, m_root);
}

KparaContainer::KparaContainer(PkArchive& archive) : KlayContainer(archive)
{
    KpcbReadListHead(m_head, archive);
    m_kept = archive.ReadBe<std::int32_t>();
    for (KlayRef& tool : m_tools)
        KrulReadRef(archive, tool);
}

KparaContainer::~KparaContainer()
{
    KparaDeleting(this, [this] {
        for (const Tool tool : {kFirstTool, kLayTools, kThirdTool})
            DeleteTool(tool);
        DeleteAllParams();
    });
}

void KparaContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    KlayWriteListHead(archive, m_head);
    archive.WriteBe<std::int32_t>(m_kept);
    for (const KlayRef& tool : m_tools)
        KlayWriteRef(archive, tool);
}

int KparaContainer::CollectParams(KparaParamRecord& record)
{
    record.firstTool = KparaLoadOrNull<PkObject>(m_tools[kFirstTool]);
    record.layTools = KparaLoadOrNull<KparaLayTools>(m_tools[kLayTools]);
    record.thirdTool = KparaLoadOrNull<PkObject>(m_tools[kThirdTool]);
    record.byKind[0] = nullptr;
    KparaListIter it(this);
    for (KparaParaBase* param = it.First(); param; param = it.Next()) {
        const std::int32_t kind = param->GetParamKind();
        // Bounds the array index: kind 13 or -1 would write outside byKind.
        if (kind >= 0 && kind < KparaKindCount)
            record.byKind[static_cast<std::size_t>(kind)] = param;
    }
    return 1;
}

int KparaContainer::DeleteAllParams()
{
    KparaOwnerDeletion running(this);   // a damaged element may own the root: it stays
    SetModified();
    // The head is fetched again on each pass, since the previous first element has been deleted.
    while (PkObject* first = KlayListFirst(this, KparaParaBase::ListKind())) {
        // A successful delete lowers the count, say from 3 to 2; a count still at 3 ends the loop.
        const std::int32_t before = m_head.count;
        delete KlayExpectClass<KparaParaBase>(first, this);
        if (m_head.count >= before)
            break;   // its links disagreed (9011): it could not be taken out, and would come first again
    }
    return 1;
}

int KparaContainer::DeleteTool(Tool tool)
{
    KlayRef& ref = m_tools[tool];
    if (ref.IsNull())
        return 1;
    KparaOwnerDeletion running(this);   // a damaged tool object may own the root: it stays
    // The object is reached through the reference, so clearing comes second; cleared first, the
    // reference would no longer lead to the object to delete.
    KparaDeleteTarget(ref);
    ref.Clear();
    SetModified();
    return 1;
}

void KparaContainer::SetTool(Tool tool, PkRodEntry* entry)
{
    SetModified();
    m_tools[tool].SetEntry(entry);
}
