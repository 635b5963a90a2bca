// KpkgMountForm (class 16001): a mount form of the package library: five values, kept and written back,
// not read by this system. It has no property list and is kept in no dictionary. Stored after the object
// header (big-endian):
//
//   i32 values 1 to 5 (20 bytes)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_object.h"

class KpkgMountForm : public KlayObject {
    PK_PERSISTENT_CLASS(KpkgMountForm, KpkgClassMountForm)

public:
    KpkgMountForm() = default;
    explicit KpkgMountForm(PkArchive& archive);

    void Write(PkArchive& archive) override;

    std::int32_t values[5] = {};
};
