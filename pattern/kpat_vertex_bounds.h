// Bounds of a closed outline of vertex records: its bounding box (arcs by their extent, rounded corners by
// their tangent arcs), the tangent arc of a rounded corner with the outline's wrap-around, and its first
// point. Board polygons, wide arcs and the crossing and region code call them on bare record arrays.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

class KgeoArc;
struct KpatVertex;

// The outline's box; all four values 0x7fffffff when there is no record (or nothing seeds it).
KgeoBoxRep* KpatVertexBoundingBox(KgeoBoxRep& out, const KpatVertex* records, int count);
// The tangent arc of the rounded corner at index (not omitted), with the previous record of index 0 the
// last one and the next record of the last one record 0: 1 when the arc is valid.
int KpatVertexTangentArc(const KpatVertex* records, int count, int index, KgeoArc& out);
// The outline's first point: the start of a leading arc triple, the start of a leading rounded corner's
// tangent arc, or the first record's point; 0 when the first record is neither a point nor an arc record.
int KpatVertexFirstPoint(const KpatVertex* records, int count, KgeoPoint& out);
