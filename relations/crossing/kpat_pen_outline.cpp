// The pen outline of a board polygon through the region engine: the clockwise outline as a loop, grown by
// the union of its swept borders, and the outer loop of the result as a polygon.
#include "relations/crossing/kpat_pen_outline.h"

#include <vector>

#include "pattern/kpat_polygon.h"
#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"

namespace {

// A loop owns its curves here (the list itself frees only its nodes).
struct LoopDeleter {
    void operator()(Kg3CurveList* loop) const
    {
        loop->Clear();
        delete loop;
    }
};

}  // namespace

std::unique_ptr<KpatPolygon> KpatPolygonPenOutline(const KpatPolygon& polygon)
{
    if (polygon.penWidth <= 0 || polygon.VertexCount() == 0)
        return nullptr;
    KpatPolygon clockwise(polygon.Records(), polygon.VertexCount());
    if (!clockwise.IsClockwise())
        clockwise.Reverse();
    Kg3RegionCurveCounter() = 0;
    std::unique_ptr<Kg3CurveList, LoopDeleter> loop(Kg3LoopFromPolygonPlain(clockwise));
    Kg3OffsetOptions options;
    options.distance = static_cast<int>((static_cast<long long>(polygon.penWidth) + 1) >> 1);
    std::unique_ptr<Kg3Region> grown(Kg3BorderGrow(options, loop.get()));
    if (grown == nullptr)
        return nullptr;
    std::vector<std::unique_ptr<Kg3SurfacePiece>> pieces;
    if (Kg3RegionExtract(grown.get(), &pieces, 1) == 0 || pieces.front()->outline == nullptr)
        return nullptr;
    return std::move(pieces.front()->outline);
}
