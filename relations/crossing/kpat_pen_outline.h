// The pen outline of a board polygon: the area that the polygon covers when its outline is drawn with a
// round pen of its pen width, i.e. the outline grown by half the pen width ((w + 1) >> 1) with round
// corners, as one polygon. Built by the region engine's swept borders. A surface's pen outline is its
// outline grown and every window shrunk by the same half width (KpatSurface::PenOutline); the member
// operations are KpatPolygon::PenOutline, KpatSurface::PenOutline and KpatSurface::ApplyPenOutline.
#pragma once

#include <memory>

class KpatPolygon;
class KpatSurface;

// The grown outline (the outer loop of the result); null for a polygon without pen width or records, or
// when the engine gives nothing.
std::unique_ptr<KpatPolygon> KpatPolygonPenOutline(const KpatPolygon& polygon);
// The area of the polygon grown (grow set) or shrunk by a distance with round corners; the polygon's own
// area for distance 0, 0 when nothing remains.
double KpatOffsetArea(const KpatPolygon& polygon, int distance, bool grow);

// The surface a relation measures: its pen outline (KpatSurface::PenOutline) when the surface has a pen
// width and a pen outline of its own, else the surface itself (no copy: the relations do not care about
// the orientation that a repaired copy would fix).
class KpatPenSurface {
public:
    explicit KpatPenSurface(const KpatSurface& surface);
    ~KpatPenSurface();
    KpatPenSurface(const KpatPenSurface&) = delete;
    KpatPenSurface& operator=(const KpatPenSurface&) = delete;
    const KpatSurface& Get() const { return outline_ != nullptr ? static_cast<const KpatSurface&>(*outline_) : surface_; }

private:
    const KpatSurface& surface_;
    std::unique_ptr<KpatSurface> outline_;
};
