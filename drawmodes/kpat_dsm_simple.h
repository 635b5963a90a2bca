// KpatDsmSimple: draws everything in its plainest form: areas solid without hatching, traces as centre
// lines, dimensions and reversed texts with thin strokes. It has no geometry of its own: it keeps a draw
// mode and a photo-aperture mode inside it and hands each figure to one of them, after turning painting
// widths and line widths off. The plot output creates it; the device selector does not.
//
// States: the composite state is 0 outside a dimension or text, 1 while a dimension is drawn, 2 while a
// dimension text is drawn on its own; while it is not 0 both inner modes keep their batches open, so that
// the parts of the composite figure append.
#pragma once

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_photo.h"

class KpatDsmSimple : public KpatDsmBase {
public:
    int ModeNumber() const override { return 6; }
    void RadiusDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont) override;
    void DiameterDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont) override;
    void LinearDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont) override;
    void AngleDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont) override;
    int DrawSurface(const KpatSurface& surface) override;
    int DrawPolygon(const KpatPolygon& polygon) override;
    int DrawPolyline(const KgeoFigure& polyline) override;
    int DrawSquareHole(const KpatSquareHole& hole) override;
    int DrawThermalLand(const KpatThermalLand& land) override;
    int DrawRectangle(const KgeoRectangle& rectangle) override;
    int DrawOblong(const KgeoOblong& oblong) override;
    int DrawOval(const KgeoOval& oval) override;
    void DrawVectorText(const KgeoVectorText& text, KgeoFont* font, KgeoFont* wideFont, int collect) override;
    void DrawDimensionText(const KpatDimText& text, int a, int b, KgeoFont* font, KgeoFont* wideFont) override;

    int CompositeState() const { return composite_; }

private:
    class InnerBatches;
    void OpenInnerBatches();
    void CloseInnerBatches();
    template <typename Body>
    void Dimension(Body body);

    KpatDsmDraw draw_;
    KpatDsmPhotoAperture aperture_;
    int composite_ = 0;
};
