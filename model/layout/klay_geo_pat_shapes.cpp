// Pattern-figure shapes: see klay_geo_pat_shapes.h.
#include "model/layout/klay_geo_pat_shapes.h"

// Adds no shape and returns null; registering leaves the class table untouched.
KlayGeometry* KlayAddPatShapeCopy(KlayGeoList&, const KgeoFigure&, std::int32_t*)
{
    return nullptr;
}

void KlayRegisterPatShapes(PkClassTable*) {}
