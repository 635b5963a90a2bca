// KrulPendingClass<Id>: the stand-in registered for a design-rule class whose stored form this system does
// not read yet. Registering it keeps the class table whole (every rule identifier resolves, as a design
// expects); loading an object of it refuses the image with the store's error (the factory fails, the
// store raises PkException and marks the database damaged, so nothing is written back), never a crash or
// a silent misreading.
#pragma once

#include "model/layout/klay_object.h"
#include "objectdb/pk_exception.h"

template <std::int32_t ClassId>
class KrulPendingClass final : public KlayObject {
    PK_PERSISTENT_CLASS(KrulPendingClass, ClassId)

public:
    explicit KrulPendingClass(PkArchive& archive) : KlayObject(archive)
    {
        PkRaise(kPkFaultLoadObject, PkFaultSite{-1, GetId()}, "a design-rule class whose stored form is not read");
    }
};
