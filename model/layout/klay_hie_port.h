// KlayHiePort (class 12057, primitive kind 29): a hierarchy port, a circle that refers to a second object.
// Stored after the primitive base part: the circle record, the linked object, the port object (a
// reference), u16 value 1, u16 value 2. A copy keeps the circle, value 1 and the properties; its port
// object is null and value 2 is 0. A port is never referred by a noun reference.
#pragma once

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_figure_prim.h"

class KlayHiePort : public KlayFigurePrim<KlayHiePort, KgeoCircle, KlayPrimHiePort> {
    PK_PERSISTENT_CLASS(KlayHiePort, KlayClassHiePort)

public:
    explicit KlayHiePort(const KgeoCircle& circle) : KlayFigurePrim(circle) {}
    explicit KlayHiePort(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;

    void SetValue1(std::uint16_t value) { SetModified(); value1 = value; }

    KlayRef port;
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
};
