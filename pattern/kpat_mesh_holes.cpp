// Holes of mesh planes and patterns, read from their bitmaps: hole figures (for picking, measuring and the
// surface with one window per hole), runs of hole centres (for drawing row by row), the walk over every
// grid position, and the copper area. Which positions carry a hole was decided when the bitmap was
// filled; nothing here tests holes against the outline.
//
// Hole size g and figure at centre q, by hole shape: ROUND g = diameter >> 1, the circle (q, g); SQUARE
// g = diameter, the rectangle (q, g, g, mesh angle); DIA g = trunc(diameter sqrt(1/2)), the rectangle
// turned by another 45 degrees; any other shape: the polygon of the shape records moved onto q and turned
// by the mesh angle about its reference point (g the larger side of its box).
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_mesh_plane.h"

namespace {

constexpr double kSqrtHalf = 0.7071067811865476;
constexpr double kQuarterPi = 0.7853981633974483;

std::int32_t DiaSide(const KpatMeshGrid& grid)
{
    return KgeoTruncate(grid.diameter * kSqrtHalf);
}

std::unique_ptr<KpatPolygon> ShapeAt(const KpatMeshGrid& grid, const KgeoPoint& q)
{
    if (grid.shapeRecords == nullptr || grid.shapeRecordCount <= 0)
        return nullptr;
    auto shape = std::make_unique<KpatPolygon>(grid.shapeRecords, grid.shapeRecordCount);
    if (shape->VertexCount() == 0)
        return nullptr;
    shape->MoveTo(q);
    KgeoPoint reference{0, 0};
    shape->ReferencePoint(&reference);
    shape->Rotate(grid.meshAngle, reference);
    return shape;
}

// The hole size g of the grid's shape.
std::int32_t HoleSize(const KpatMeshGrid& grid)
{
    switch (grid.holeShape) {
    case KpatMeshRound: return grid.diameter >> 1;
    case KpatMeshSquare: return grid.diameter;
    case KpatMeshDia: return DiaSide(grid);
    default: {
        const std::unique_ptr<KpatPolygon> shape = ShapeAt(grid, {0, 0});
        if (shape == nullptr)
            return 0;
        KgeoBoxRep box;
        shape->BoundingBox(&box);
        return KgeoClamp32(std::max(std::int64_t{box.x2} - box.x1, std::int64_t{box.y2} - box.y1));
    }
    }
}

// The hole figure at q (its turn from the grid's own transform record when it has one).
std::unique_ptr<KgeoFigure> HoleAt(const KpatMeshGrid& grid, const KgeoPoint& q, const KpatMeshGridTransform* own)
{
    const double angle = own != nullptr ? own->holeAngle : grid.meshAngle;
    switch (grid.holeShape) {
    case KpatMeshRound: return std::make_unique<KgeoCircle>(q, grid.diameter >> 1);
    case KpatMeshSquare: return std::make_unique<KgeoRectangle>(q, grid.diameter, grid.diameter, angle);
    case KpatMeshDia: return std::make_unique<KgeoRectangle>(q, DiaSide(grid), DiaSide(grid), angle + kQuarterPi);
    default: return ShapeAt(grid, q);
    }
}

// Walks the set bits of the grid's bitmap: fn(frame centre) for every hole.
template <typename Fn>
void ForEachHole(const KpatMeshGrid& grid, Fn fn)
{
    if (!grid.HasValidBitmap())
        return;
    const std::uint32_t rows = grid.RowCount();
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* row = grid.bitmap + std::size_t{r} * grid.bytesPerRow;
        for (std::uint32_t b = 0; b < grid.bytesPerRow; ++b) {
            for (std::uint8_t bits = row[b]; bits != 0; bits = static_cast<std::uint8_t>(bits & (bits - 1))) {
                const int bit = std::countl_zero(bits);   // the highest set bit: the first column of the byte
                fn(grid.FrameCentre(r, std::int64_t{b} * 8 + bit));
            }
        }
    }
}

// Appends the holes of one grid whose centres pass the box test.
int GridHoles(const KpatMeshGrid& grid, KObjArray<KgeoFigure>& list, const KgeoBox* box, bool withOwnTransform)
{
    KpatMeshGridTransform own;
    const int ownState = withOwnTransform ? grid.OwnTransform(&own) : 0;
    if (ownState < 0)
        return 0;
    KgeoBox test;
    if (box != nullptr) {
        test = *box;
        test.Expand(KgeoClamp32(2 * std::int64_t{HoleSize(grid)}));
    }
    ForEachHole(grid, [&](const KgeoPoint& frame) {
        const KgeoPoint q = ownState > 0 ? own.transform.Apply(frame) : grid.ToWorld(frame);
        if (box != nullptr && !test.ContainsPoint(q))
            return;
        if (std::unique_ptr<KgeoFigure> hole = HoleAt(grid, q, ownState > 0 ? &own : nullptr))
            list.Add(hole.release());
    });
    return 1;
}

// The number of holes the walk over every grid position meets: the set bits of the whole rows.
std::uint64_t HoleCount(const KpatMeshGrid& grid)
{
    if (!grid.HasValidBitmap())
        return 0;
    const std::size_t bytes = std::size_t{grid.RowCount()} * grid.bytesPerRow;
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        n += static_cast<std::uint64_t>(std::popcount(grid.bitmap[i]));
    return n;
}

// The area of all holes of a grid: the area of the hole figure at the first position times their number.
double GridHoleArea(const KpatMeshGrid& grid)
{
    const std::uint64_t n = HoleCount(grid);
    if (n == 0)
        return 0.0;
    KpatMeshHoleItr it(grid);
    const KgeoFigure* hole = it.AtEnd() ? nullptr : it.HoleFigure();
    return hole != nullptr ? hole->Area() * static_cast<double>(n) : 0.0;
}

int NextHoleCentre(const KpatMeshGrid& grid, KgeoPoint* centre, int* run, int index)
{
    if (grid.bitmap == nullptr)
        return 0;
    *run = 0;
    if (!grid.HasValidBitmap() || index < 0 || std::uint64_t(index) >= 8 * std::uint64_t{grid.bitmapSize})
        return 0;
    std::uint64_t byte = static_cast<std::uint64_t>(index) / 8;
    int bit = index % 8;
    const auto firstSetFrom = [&](std::uint8_t b, int from) {
        const auto masked = static_cast<std::uint8_t>(b & (0xFFu >> from));
        return masked == 0 ? 8 : std::countl_zero(masked);
    };
    bit = firstSetFrom(grid.bitmap[byte], bit);
    while (bit == 8) {
        if (++byte >= grid.bitmapSize)
            return 0;
        bit = firstSetFrom(grid.bitmap[byte], 0);
    }
    const std::uint64_t row = byte / grid.bytesPerRow;
    const std::uint64_t inRow = byte % grid.bytesPerRow;
    *centre = grid.ToWorld(grid.FrameCentre(static_cast<std::int64_t>(row), static_cast<std::int64_t>(inRow * 8 + bit)));
    // The run: the set bits from here to the end of the byte, then whole full bytes of the row, then the
    // leading set bits of the next byte of the row.
    const int ones = std::countl_one(static_cast<std::uint8_t>(grid.bitmap[byte] << bit));
    int length = ones;
    std::uint64_t b = byte + 1;
    const std::uint64_t rowEnd = (row + 1) * grid.bytesPerRow;
    if (bit + ones == 8) {
        while (b < rowEnd && b < grid.bitmapSize && grid.bitmap[b] == 0xFF) {
            length += 8;
            ++b;
        }
        if (b < rowEnd && b < grid.bitmapSize)
            length += std::countl_one(grid.bitmap[b]);
    }
    *run = length;
    const std::uint64_t after = byte * 8 + static_cast<std::uint64_t>(bit) + static_cast<std::uint64_t>(length);
    return after > static_cast<std::uint64_t>(INT32_MAX) ? 0 : static_cast<int>(after);
}

}  // namespace

KpatMeshHoleItr::KpatMeshHoleItr(const KpatMeshGrid& grid)
    : grid_(grid), columns_(std::int64_t{grid.bytesPerRow} * 8)
{
    const std::int64_t rows = grid.RowCount();
    firstRow_ = grid.IsStaggered() ? -1 : 0;
    endRow_ = grid.IsStaggered() ? rows - 1 : rows;
    row_ = columns_ > 0 && grid.HasValidBitmap() ? firstRow_ : endRow_;
}

void KpatMeshHoleItr::Next()
{
    if (AtEnd())
        return;
    if (++column_ >= columns_) {
        column_ = 0;
        ++row_;
    }
}

KgeoPoint KpatMeshHoleItr::Centre() const
{
    const std::int64_t p = grid_.pitch;
    std::int64_t x = p * column_ + grid_.origin.x;
    std::int64_t y = 0;
    if (grid_.IsStaggered()) {
        if (row_ % 2 != 0)
            x -= p / 2;
        y = (p / 2) * row_ + grid_.origin.y;
    } else {
        y = p * row_ + grid_.origin.y;
    }
    return grid_.ToWorld({KgeoClamp32(x), KgeoClamp32(y)});
}

std::int32_t KpatMeshHoleItr::CentreX() const
{
    return Centre().x;
}

std::int32_t KpatMeshHoleItr::CentreY() const
{
    return Centre().y;
}

int KpatMeshHoleItr::IsHole() const
{
    if (AtEnd())
        return 0;
    const std::int64_t bitmapRow = grid_.IsStaggered() ? row_ + 1 : row_;
    return grid_.IsHole(static_cast<std::uint32_t>(bitmapRow), static_cast<std::uint32_t>(column_)) ? 1 : 0;
}

const KgeoFigure* KpatMeshHoleItr::HoleFigure()
{
    const KgeoPoint q = Centre();
    switch (grid_.holeShape) {
    case KpatMeshRound: figure_ = std::make_unique<KgeoCircle>(q, grid_.diameter >> 1); break;
    case KpatMeshSquare:
        if (grid_.meshAngle == 0.0)
            figure_ = std::make_unique<KgeoBox>(q, grid_.diameter, grid_.diameter);
        else
            figure_ = std::make_unique<KgeoRectangle>(KgeoBox(q, grid_.diameter, grid_.diameter), grid_.meshAngle);
        break;
    case KpatMeshDia: figure_ = std::make_unique<KgeoRectangle>(q, DiaSide(grid_), DiaSide(grid_), grid_.meshAngle + kQuarterPi); break;
    case KpatMeshVertexShape: figure_ = ShapeAt(grid_, q); break;
    default: figure_.reset(); break;
    }
    return figure_.get();
}

int KpatMeshPlane::MakeHolesInBox(KObjArray<KgeoFigure>& list, const KgeoBox* box) const
{
    if (grid.bitmap == nullptr)
        return patterns != nullptr ? patterns->MakeHoles(list, box) : 0;
    if (!GridHoles(grid, list, box, true))
        return 0;
    if (patterns != nullptr)
        patterns->MakeHoles(list, box);
    return 1;
}

int KpatMeshPattern::MakeHoles(KObjArray<KgeoFigure>& list, const KgeoBox* box) const
{
    int made = 0;
    for (const KpatMeshPattern* r = this; r != nullptr; r = r->next) {
        if (r->filled == 0 || r->grid.bitmap == nullptr)
            continue;
        made |= GridHoles(r->grid, list, box, false);
    }
    return made;
}

int KpatMeshPlane::NextHoleCentre(KgeoPoint* centre, int* run, int index) const
{
    return ::NextHoleCentre(grid, centre, run, index);
}

int KpatMeshParamsNextHoleCentre(const KpatMeshPattern& pattern, KgeoPoint* centre, int* run, int index)
{
    return NextHoleCentre(pattern.grid, centre, run, index);
}

double KpatMeshPattern::HoleArea() const
{
    return GridHoleArea(grid);
}

double KpatMeshPlane::Area() const
{
    double area = KpatSurface::Area() - GridHoleArea(grid);
    for (const KpatMeshPattern* r = patterns; r != nullptr; r = r->next)
        area -= r->HoleArea();
    return area;
}

int KpatMeshPlane::ToSurface(KpatSurface& out) const
{
    out.Assign(*this);
    KObjArray<KgeoFigure> holes;
    if (MakeHoles(holes)) {
        for (int i = 0; i < holes.Count(); ++i) {
            const KgeoFigure* hole = holes.Items()[i];
            switch (hole->TypeCode()) {
            case KgeoTypeBox: out.AddNewWindow(static_cast<const KgeoBox&>(*hole)); break;
            case KgeoTypeCircle: out.AddNewWindow(static_cast<const KgeoCircle&>(*hole)); break;
            case KgeoTypeRectangle: {
                KgeoPoint corners[4];
                static_cast<const KgeoRectangle*>(hole)->Corners(corners);
                out.AddNewWindow(static_cast<const KgeoPoint*>(corners), 4);
                break;
            }
            case KgeoTypePatPolygon: out.AddNewWindow(static_cast<const KpatPolygon&>(*hole)); break;
            default: break;
            }
        }
    }
    holes.DeleteAll();
    return 1;
}
