// KlayDataFault: the one place where the layout model refuses damaged stored data that it finds outside a
// load constructor (a dictionary bucket chain or a list ring that loops, a list that contradicts itself, a
// stored reference that leads to an object of the wrong class):
// the object's database is marked damaged and the store's PkException is raised, as the store does for a
// damaged image. Load constructors refuse through PkArchive::Corrupt instead. Never assert on stored data.
#pragma once

#include "model/layout/klay_class_cast.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_object.h"

[[noreturn]] void KlayDataFault(const PkObject* object, PkSourceLocation where = PkSourceLocation::Current());

// The target of a stored reference of `holder` as the class the holder keeps there: null for no target; a
// target of another class is damaged data.
template <class T>
T* KlayExpectClass(PkObject* target, const PkObject* holder, PkSourceLocation where = PkSourceLocation::Current())
{
    if (!target)
        return nullptr;
    T* typed = KlayClassCast<T>(target);
    if (!typed)
        KlayDataFault(holder, where);
    return typed;
}

// Guards a load that loads other objects while it runs (a padstack reference its padstack, the library root
// its footprint manager, a toeprint its primitives). Stored references may form a cycle back to an object
// whose load has not finished, which would load it again without end: past a few such loads in one another
// the data is damaged. Hold one for the duration of the nested loads.
class KlayNestedLoad {
public:
    static constexpr int kMaxDepth = 8;

    explicit KlayNestedLoad(const PkObject* loading)
    {
        if (++s_depth > kMaxDepth) {
            --s_depth;
            KlayDataFault(loading);
        }
    }
    ~KlayNestedLoad() { --s_depth; }
    KlayNestedLoad(const KlayNestedLoad&) = delete;
    KlayNestedLoad& operator=(const KlayNestedLoad&) = delete;

private:
    static inline int s_depth = 0;
};
