// KpatDsmTone: the drawing mode that shows board shapes as solid tone. Instead of one closed outline per
// track, every wide line is a filled rectangle along its centre line plus a filled circle at each round
// end, every wide arc its filled outline plus circles at its ends, a polygon a filled area whose pen
// corners are rounded by circles, a fillet its pieces. The pieces overlap; filled, they give the copper.
// Areas are polygon records, circles circle records. The device selects it with selector 3.
#pragma once

#include "drawmodes/kpat_dsm_base.h"

class KpatArc;
class KpatFillet;

class KpatDsmTone : public KpatDsmBase {
public:
    int ModeNumber() const override { return 4; }
    int DrawSurface(const KpatSurface& surface) override;
    int DrawPolygon(const KpatPolygon& polygon) override;
    int DrawPolyline(const KgeoFigure& polyline) override;
    int DrawThermalLand(const KpatThermalLand& land) override;
    int DrawRectangle(const KgeoRectangle& rectangle) override;
    int DrawOval(const KgeoOval& oval) override;
    // The polygon with round pen corners: a point polygon whose convex corners are marked as omitted
    // rounded corners of the pen radius, into the vertex scratch; whole-circle arcs go to the stream as
    // circles. The given polygon gets a closing point. Answers the records consumed.
    int DrawPolygonWithArcs(KpatPolygon& polygon, int option) override;

    void DrawToneFillet(const KpatFillet& fillet);
};
