// The photo modes. KpatDsmPhotoAperture draws for a vector photoplotter that exposes the board with a
// round aperture moved along lines: an area becomes its boundary ring taken half the pen width inside and
// parallel hatch strokes inside that ring; traces are their centre lines (dashed traces their dashes),
// tapered arcs and fillets families of strokes. KpatDsmPhotoLaser draws for a raster photoplotter: areas
// as closed outlines, those with a pen width as the outline a round tool of that width exposes (their
// convex corners rounded), traces as centre lines. The figure, proximity and crossing code build a photo
// laser mode on the stack to get such tool outlines.
//
// Both take square holes and thermal lands as entries that write nothing; every figure operation follows
// the entry protocol of the base.
#pragma once

#include "drawmodes/kpat_dsm_base.h"

class KgeoArc;
class KpatArc;
class KpatFillet;

class KpatDsmPhotoAperture : public KpatDsmBase {
public:
    int ModeNumber() const override { return 1; }
    int DrawSurface(const KpatSurface& surface) override;
    int DrawPolygon(const KpatPolygon& polygon) override;
    int DrawPolyline(const KgeoFigure& polyline) override;
    int DrawSquareHole(const KpatSquareHole& hole) override;
    int DrawThermalLand(const KpatThermalLand& land) override;
    int DrawRectangle(const KgeoRectangle& rectangle) override;
    int DrawOval(const KgeoOval& oval) override;
    virtual void DrawFillet(const KpatFillet& fillet);

    // A run of points and arc triples drawn in the dash pattern of the polyline's line kind.
    void DrawDashedRun(const KpatVertex* records, int count, const KpatPolyline& polyline);
    // Strokes that fill a wide arc whose end widths differ.
    void DrawTaperedArc(const KpatArc& arc);
    // Strokes every ring of every surface of the list and hatches each surface.
    void StrokeAndHatch(const KObjArray<KgeoFigure>& surfaces, std::int32_t paintWidth, double paintAngle);

protected:
    // The walk of a polyline into runs of centre line shared with the photo laser mode; a tapered arc goes
    // to DrawTaperedPiece.
    void DrawCentreLines(const KpatPolyline& polyline);
    virtual void DrawTaperedPiece(const KpatArc& arc) { DrawTaperedArc(arc); }
};

class KpatDsmPhotoLaser : public KpatDsmPhotoAperture {
public:
    int ModeNumber() const override { return 2; }
    int DrawSurface(const KpatSurface& surface) override;
    int DrawPolygon(const KpatPolygon& polygon) override;
    int DrawRectangle(const KgeoRectangle& rectangle) override;
    void DrawFillet(const KpatFillet& fillet) override;

protected:
    void DrawTaperedPiece(const KpatArc& arc) override;
};
