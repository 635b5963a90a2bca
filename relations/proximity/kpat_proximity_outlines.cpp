// The drawn outline of a board polygon and the resolved surface: see kpat_proximity_outlines.h.
#include "relations/proximity/kpat_proximity_outlines.h"

#include "relations/crossing/kpat_pen_outline.h"

KpatDrawnOutline::KpatDrawnOutline(const KpatPolygon& polygon) : polygon_(polygon)
{
    if (polygon.penWidth > 0)
        own_ = KpatPolygonPenOutline(polygon);
}

KpatResolvedSurface::KpatResolvedSurface(const KpatSurface& surface) : surface_(surface)
{
    if (surface.penWidth <= 0)
        return;
    const std::unique_ptr<KpatPolygon> grown = KpatPolygonPenOutline(surface);
    if (grown == nullptr)
        return;
    own_ = std::make_unique<KpatSurface>(*grown);
    own_->penWidth = 0;
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        own_->AddNewWindow(static_cast<const KpatPolygon&>(*w));
}
