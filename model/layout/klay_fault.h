// KlayDataFault: the one place where the layout model refuses damaged stored data that it finds outside a
// load constructor (a dictionary bucket chain or a list ring that loops, a list that contradicts itself, a
// stored reference that leads to an object of the wrong class):
// the object's database is marked damaged and the store's PkException is raised, as the store does for a
// damaged image. Load constructors refuse through PkArchive::Corrupt instead. Never assert on stored data.
#pragma once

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
    T* typed = dynamic_cast<T*>(target);
    if (!typed)
        KlayDataFault(holder, where);
    return typed;
}
