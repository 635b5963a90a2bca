// KlayArea (class 12067, primitive kind 2): a named area of a board or footprint: an outline with windows,
// a linked object and two values that the viewer takes as the ends of a range (the low one when above 0,
// the high one when 0 or more). Stored after the primitive base part (big-endian):
//
//   the surface record (klay_pat_records.h; the old polygon form below version 704); linked object (object
//   id, -1 for none); i32 low value; i32 high value; name (KlayString: u16 length + 1, 0 for none, bytes and
//   zero), present only from version 1100: an older area has no name
//
// Areas are always written in the current form, with the name.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_string.h"

class KlayArea : public KlayFigurePrim<KlayArea, KpatSurface, KlayPrimArea> {
    PK_PERSISTENT_CLASS(KlayArea, KlayClassArea)

public:
    static constexpr std::int32_t kNameVersion = 1100;

    explicit KlayArea(const KpatSurface& surface) : KlayFigurePrim(surface) {}
    explicit KlayArea(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    // Marks modified; base attributes, the two values and the name.
    int CopyAttributes(KlayLayoutPrim* source) override;
    int Detach() override;
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    const char* GetName() const { return m_name.Text(); }
    void SetName(const char* name);

    std::int32_t lowValue = 0;
    std::int32_t highValue = 0;

private:
    KlayString m_name;
};
