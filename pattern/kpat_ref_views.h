// Reference views: a vertex-record array that the caller does not own (a scratch buffer, the records of
// another object) seen as a polygon (KpatPolygonRef, type 26), a polyline (KpatPolylineRef, 25) or a
// surface outline (KpatSurfaceRef, 27) without copying it. Short-lived objects on the stack: the
// proximity, containment, crossing, region and drawing code wrap borrowed arrays in them to call the
// figure operations.
//
// Invariant: a view never frees, grows or shrinks the borrowed array. Operations that reallocate the
// records (insertions past the free slots, Shrink, assignment into a smaller array) move the view onto a
// block of its own and leave the borrowed array as it was; operations that change records in place write
// into the borrowed array, which must then be writable. The count of records in use is found as for any
// record array (trailing empty records are allowed).
#pragma once

#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"

class KpatPolygonRef : public KpatPolygon {
public:
    KpatPolygonRef(const KpatVertex* records, int count) { BorrowRecords(const_cast<KpatVertex*>(records), count); }
    KpatPolygonRef(const KpatPolygonRef&) = delete;
    KpatPolygonRef& operator=(const KpatPolygonRef&) = delete;
};

class KpatPolylineRef : public KpatPolyline {
public:
    KpatPolylineRef(const KpatVertex* records, int count) { BorrowRecords(const_cast<KpatVertex*>(records), count); }
    KpatPolylineRef(const KpatPolylineRef&) = delete;
    KpatPolylineRef& operator=(const KpatPolylineRef&) = delete;
};

// Windows added to a surface view are the view's: they are freed with it, the outline array is not.
class KpatSurfaceRef : public KpatSurface {
public:
    KpatSurfaceRef(const KpatVertex* records, int count) { BorrowRecords(const_cast<KpatVertex*>(records), count); }
    KpatSurfaceRef(const KpatSurfaceRef&) = delete;
    KpatSurfaceRef& operator=(const KpatSurfaceRef&) = delete;
};
