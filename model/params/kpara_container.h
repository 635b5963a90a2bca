// KparaContainer (class 17068): the parameter root of a design, the layout database's named root KR17. It
// keeps the circular list of the design's parameter objects (KparaParaBase, one per kind in a sound design)
// and three tool objects, which it owns: the first and third of no fixed class, the second the layout tool
// parameters (KparaLayTools). Stored after the KlayContainer part (one i32), big-endian, no version branch:
//
//   offset  size  member
//   0       4     reference to the last element of the parameter list (-1 for an empty list)
//   4       4     i32 number of elements
//   8       4     i32, kept and written back unchanged
//   12      4     reference to the first tool object
//   16      4     reference to the layout tool parameters
//   20      4     reference to the third tool object
//
// When a design opens, the viewer collects the parameter objects by kind (CollectParams). Deleting the root
// deletes the three tool objects, then every element of the list; neither deletion deletes the root itself,
// which a damaged tool or element may name among what it owns.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_ref.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_para_base.h"
#include "objectdb/pk_exception.h"

#include <array>
#include <cstdint>

class KparaLayTools;

// The object of a stored reference as a T: null for a null reference, an object of another class, or one
// whose image cannot be loaded (the store is then marked damaged and writes nothing). The reads of the
// viewer go on without such an object, as without a missing one.
template <class T>
T* KparaLoadOrNull(const KlayRef& ref)
{
    try {
        return ref.GetAs<T>();
    } catch (const PkException&) {
        return nullptr;
    }
}

// What CollectParams hands out: the three tool objects (null when a reference is null or its object
// cannot be loaded) and the parameter object of each kind (null when the list has none).
struct KparaParamRecord {
    PkObject* firstTool = nullptr;
    KparaLayTools* layTools = nullptr;
    PkObject* thirdTool = nullptr;
    std::array<KparaParaBase*, KparaKindCount> byKind{};
};

class KparaContainer final : public KlayContainer, public KparaParamListOwner {
    PK_PERSISTENT_CLASS(KparaContainer, KparaClassContainer)

public:
    // The tool references, in stored order.
    enum Tool : int { kFirstTool = 0, kLayTools = 1, kThirdTool = 2 };

    // A new root: no elements, no tools.
    KparaContainer() = default;
    explicit KparaContainer(PkArchive& archive);
    ~KparaContainer() override;

    void Write(PkArchive& archive) override;
    KlayListHead& ParamListHead() override { return m_head; }

    // Fills the record: the tools, and each element of the list by its kind (0-12; other kinds are passed
    // over; of two elements of a kind the later in list order stays). Returns 1. A plain read.
    int CollectParams(KparaParamRecord& record);
    // Deletes every element of the list, first to last, each unlinking itself; marks the root modified.
    // An element whose links disagree stays in the list, and the deletion stops there. Returns 1.
    int DeleteAllParams();
    // Deletes the object of a tool reference (when it can be loaded), clears the reference and marks the
    // root modified; nothing for a null reference. Returns 1.
    int DeleteTool(Tool tool);
    // Names the object of a directory entry as a tool (null clears the reference); marks the root modified.
    void SetTool(Tool tool, PkRodEntry* entry);

    const KlayRef& ToolRef(Tool tool) const { return m_tools[tool]; }
    std::int32_t Kept() const { return m_kept; }

private:
    KlayListHead m_head;
    std::int32_t m_kept = 0;
    std::array<KlayRef, 3> m_tools;
};

// Iteration over the list of a parameter root, first to last, loading each element on demand:
//   for (KparaParaBase* p = it.First(); p; p = it.Next()) ...
// An element of another class, or a ring that loops, is damaged data (KlayDataFault).
class KparaListIter {
public:
    explicit KparaListIter(KparaContainer* root) : m_iter(root, KparaParaBase::ListKind()), m_root(root) {}

    KparaParaBase* First() { return Typed(m_iter.First()); }
    KparaParaBase* Next() { return Typed(m_iter.Next()); }

private:
    KparaParaBase* Typed(PkObject* element);

    KlayListIter m_iter;
    KparaContainer* m_root;
};
