// KlayJunction (class 12058, primitive kind 31): a circle with a name and two values. Stored after the
// primitive base part: the circle record, the linked object, the name (KlayString: u16 length + 1, 0 for
// none, the bytes and their zero), u16 value 1, u16 value 2. A copy keeps the circle, the name and the
// properties; its two values start at 0. A junction is never referred by a noun reference.
#pragma once

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_string.h"

class KlayJunction : public KlayFigurePrim<KlayJunction, KgeoCircle, KlayPrimJunction> {
    PK_PERSISTENT_CLASS(KlayJunction, KlayClassJunction)

public:
    explicit KlayJunction(const KgeoCircle& circle) : KlayFigurePrim(circle) {}
    explicit KlayJunction(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    KgeoFigure* CreateFigureCopy() override;

    const char* Name() const { return m_name.Text(); }
    void SetName(const char* name);

    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;

private:
    KlayString m_name;
};
