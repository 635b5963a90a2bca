// KlayHeelprint (class 12030): a layout of a footprint (a list of primitives, klay_layout.h) with a link and
// four values, kept and written back unchanged. Its layout kind is 203. Stored after the KlayLayout part:
//
//   reference link (-1 for none); i32 value 1, value 2, value 3, value 4
#pragma once

#include "model/layout/klay_layout.h"
#include "model/layout/klay_ref.h"

class KlayHeelprint : public KlayLayout {
    PK_PERSISTENT_CLASS(KlayHeelprint, KlayClassHeelprint)

public:
    static constexpr std::int32_t kKind = 203;

    KlayHeelprint() = default;
    explicit KlayHeelprint(PkArchive& archive);

    void Write(PkArchive& archive) override;
    std::int32_t LayoutKind() const override { return kKind; }

    KlayRef link;
    std::int32_t values[4] = {0, 0, 0, 0};
};
