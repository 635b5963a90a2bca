// KlayRefContainer<N>: a root container (klay_container.h) that names N objects by reference, the first of
// them name dictionaries: the part library root (kpart_container.h) and the package library root
// (kpkg_container.h). Stored after the KlayContainer part (big-endian):
//
//   N references (object ids, -1 for none)
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_roots.h"
#include "objectdb/pk_archive.h"

#include <initializer_list>

template <int N>
class KlayRefContainer : public KlayContainer {
public:
    static constexpr int kRefCount = N;

    explicit KlayRefContainer(std::int32_t value) : KlayContainer(value) {}
    explicit KlayRefContainer(PkArchive& archive) : KlayContainer(archive)
    {
        for (KlayRef& ref : m_refs)
            KrulReadRef(archive, ref);
    }

    void Write(PkArchive& archive) override
    {
        KlayContainer::Write(archive);
        for (const KlayRef& ref : m_refs)
            KlayWriteRef(archive, ref);
    }

    // The dictionary of a reference, loaded on demand; null when there is none.
    KlayDictionary* Dictionary(int which) const { return KlayExpectClass<KlayDictionary>(m_refs[which].Get(), this); }
    KlayRef& Ref(int i) { return m_refs[i]; }

protected:
    // What the roots' destructors do: delete the objects of the references in the given order. A damaged
    // object stays; the store is marked damaged and writes nothing more.
    void DeleteRefs(std::initializer_list<int> order) noexcept
    {
        try {
            for (const int i : order)
                delete m_refs[i].Get();
        } catch (const PkException&) {
        }
    }

private:
    KlayRef m_refs[N];
};

// The dictionary of a kind in the root container of class Root at a root of an object's database; null
// without one.
template <class Root>
KlayDictionary* KlayRootDictionary(const PkObject* object, int root, int which)
{
    PkDatabase* database = object ? object->GetDatabase() : nullptr;
    auto* container = database ? KlayFindRootAs<Root>(database, root) : nullptr;
    return container ? container->Dictionary(which) : nullptr;
}
