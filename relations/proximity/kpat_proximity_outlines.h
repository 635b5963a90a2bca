// The stand-in figures the proximity relations measure in place of a board shape, each living for one
// call: the drawn outline of a board polygon (its pen outline when it has a pen width), the outline view of
// a surface (its outline records as a polygon without pen width) and the outline of a tapered board arc in
// a fixed buffer of 18 records. A surface is measured as drawn with its pen through KpatPenSurface
// (relations/crossing/kpat_pen_outline.h).
#pragma once

#include <memory>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_ref_views.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex.h"
#include "relations/crossing/kpat_pen_outline.h"

// A board polygon as the drawing modes cover it: with a pen width, the outline grown by half of it; the
// polygon itself without a pen width, or when no pen outline can be made.
class KpatDrawnOutline {
public:
    explicit KpatDrawnOutline(const KpatPolygon& polygon);
    const KpatPolygon& Get() const { return own_ ? *own_ : polygon_; }
    bool IsNew() const { return own_ != nullptr; }

private:
    const KpatPolygon& polygon_;
    std::unique_ptr<KpatPolygon> own_;
};

// The outline records of a surface (or window) as a polygon without pen width.
class KpatOutlineView : public KpatPolygonRef {
public:
    explicit KpatOutlineView(const KpatPolygon& polygon) : KpatPolygonRef(polygon.Records(), polygon.VertexCount()) {}
};

// The centre arc of a board arc as a plain arc (a copy: handed on as a KgeoArc, the board arc itself would
// still answer its figure operations with its width).
inline KgeoArc KpatCentreArc(const KpatArc& arc)
{
    return static_cast<const KgeoArc&>(arc);
}

// The outline of a board arc (a tapered one in practice) in a local buffer, viewed as a polygon.
class KpatArcOutline {
public:
    explicit KpatArcOutline(const KpatArc& arc) : count_(arc.OutlineVertices(records_)), view_(records_, count_) {}
    KpatArcOutline(const KpatArcOutline&) = delete;
    KpatArcOutline& operator=(const KpatArcOutline&) = delete;
    const KpatPolygon& Get() const { return view_; }

private:
    KpatVertex records_[KpatArc::kMaxOutlineRecords]{};
    int count_;
    KpatPolygonRef view_;
};
