// The pen outline of a board polygon through the region engine: the clockwise outline as a loop, grown by
// the union of its swept borders, and the outer loop of the result as a polygon.
#include "relations/crossing/kpat_pen_outline.h"

#include <vector>

#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"
#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"
#include "relations/crossing/kpat_region_range.h"

namespace {

// The region of the polygon's outline grown or shrunk by d (swept borders), cut into pieces.
std::vector<std::unique_ptr<Kg3SurfacePiece>> OffsetPieces(const KpatPolygon& polygon, int d, bool grow)
{
    // Nothing usable comes back as an empty list: no records, a distance of 0 or less, a loop the
    // range check refuses or a null region. The callers need no other error sign.
    std::vector<std::unique_ptr<Kg3SurfacePiece>> pieces;
    if (polygon.VertexCount() == 0 || d <= 0)
        return pieces;
    // The copy is turned clockwise because clockwise loops count as positive and only positive
    // loops are extracted below. Windows pass through here too and are therefore shrunk like solid
    // outlines.
    KpatPolygon clockwise(polygon.Records(), polygon.VertexCount());
    if (!clockwise.IsClockwise())
        clockwise.Reverse();
    Kg3RegionCurveCounter() = 0;
    const Kg3LoopPtr loop = Kg3LoopFromPolygonPlain(clockwise);
    if (loop == nullptr || !KpatLoopInRegionRange(*loop, d))
        return pieces;
    Kg3OffsetOptions options;
    options.distance = d;
    const std::unique_ptr<Kg3Region> region = grow ? Kg3BorderGrow(options, loop.get()) : Kg3BorderShrink(options, loop.get());
    if (region != nullptr)
        Kg3RegionExtract(region.get(), &pieces, Kg3LoopSign::kPositive);
    return pieces;
}

// Half the width, rounded up: 4 gives 2 and 5 gives 3. The sum is taken in 64 bits so that the
// largest width cannot overflow.
int PenHalf(std::int32_t penWidth)
{
    return static_cast<int>((static_cast<long long>(penWidth) + 1) >> 1);
}

}  // namespace

// Only the first piece's outline is moved out; its windows and the other pieces go with the local
// list.
std::unique_ptr<KpatPolygon> KpatPolygonPenOutline(const KpatPolygon& polygon)
{
    if (polygon.penWidth <= 0)
        return nullptr;
    std::vector<std::unique_ptr<Kg3SurfacePiece>> pieces = OffsetPieces(polygon, PenHalf(polygon.penWidth), true);
    if (pieces.empty() || pieces.front()->outline == nullptr)
        return nullptr;
    return std::move(pieces.front()->outline);
}

// Sums the outlines of the pieces and takes their windows off. A negative distance gives 0, since
// OffsetPieces then answers an empty list.
double KpatOffsetArea(const KpatPolygon& polygon, int distance, bool grow)
{
    if (distance == 0)
        return polygon.Area();
    double area = 0.0;
    for (const std::unique_ptr<Kg3SurfacePiece>& piece : OffsetPieces(polygon, distance, grow)) {
        area += piece->outline->Area();
        for (const std::unique_ptr<KpatPolygon>& window : piece->windows)
            area -= window->Area();
    }
    return area;
}

std::unique_ptr<KpatPolygon> KpatPolygon::PenOutline() const
{
    if ((flags & NoPenOutline) != 0 || penWidth <= 0 || VertexCount() == 0)
        return nullptr;
    KpatPolygon copy(*this);
    if (!copy.Repair(RepairedDuplicates | RepairedCollinear | OrientationKnown))
        return nullptr;
    return KpatPolygonPenOutline(copy);
}

// Null means that nothing has to change. If no pen outline can be built and the orientation is not
// yet known, the answer is a copy repaired for orientation only, with its pen width still set.
std::unique_ptr<KpatSurface> KpatSurface::PenOutline() const
{
    if ((flags & NoPenOutline) == 0 && penWidth > 0 && VertexCount() > 0) {
        KpatSurface copy(*this);
        if (copy.Repair(RepairedDuplicates | RepairedCollinear | OrientationKnown)) {
            const std::unique_ptr<KpatPolygon> grown = KpatPolygonPenOutline(copy);
            if (grown != nullptr) {
                auto out = std::make_unique<KpatSurface>(*grown);
                const int h = PenHalf(penWidth);
                // One window can leave several pieces, each of which becomes a window; a window
                // closed up by the shrink leaves none.
                for (const KpatWindow* w = copy.FirstWindow(); w != nullptr; w = copy.NextWindow(w)) {
                    for (const std::unique_ptr<Kg3SurfacePiece>& piece : OffsetPieces(*w, h, false))
                        out->AddNewWindow(*piece->outline);
                }
                // The width is now part of the outline, so a width left here would be applied a
                // second time.
                out->penWidth = 0;
                return out;
            }
        }
    }
    if ((flags & OrientationKnown) != 0)
        return nullptr;
    auto copy = std::make_unique<KpatSurface>(*this);
    copy->Repair(OrientationKnown);
    return copy;
}

void KpatSurface::ApplyPenOutline()
{
    const std::unique_ptr<KpatSurface> outline = PenOutline();
    if (outline != nullptr)
        Assign(*outline);
}

// The surface is held by reference and must outlive this object, as Get() may answer it directly.
KpatPenSurface::KpatPenSurface(const KpatSurface& surface) : surface_(surface)
{
    if ((surface.flags & KpatPolygon::NoPenOutline) == 0 && surface.penWidth > 0)
        outline_ = surface.PenOutline();
}

// Defined here because the header only declares KpatSurface, and unique_ptr needs the complete
// type to delete it.
KpatPenSurface::~KpatPenSurface() = default;
