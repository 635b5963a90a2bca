// Reading an arc triple in place: for walks that already know the triple at hand is whole (its centre
// record followed by its start and end records), without the neighbour checks of KpatVertex::GetArc,
// which finds the triple from any of its records. The same fields as GetArc reads.
#pragma once

#include "geometry/kgeo_arc.h"
#include "pattern/kpat_vertex.h"

inline void KpatReadArcTriple(const KpatVertex* centre, KgeoArc& out)
{
    out.flags = centre[0].ValueHalf();
    out.toCentre = KgeoEVector::FromComponents(centre[0].x, centre[0].y);
    out.radius = centre[0].width;
    out.start = {centre[1].x, centre[1].y};
    out.end = {centre[2].x, centre[2].y};
}
