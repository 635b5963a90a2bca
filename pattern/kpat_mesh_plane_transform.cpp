// Transforms of the mesh plane and its patterns: the surface with the grid carried along, the grid turned
// about its rotation centre or by quarter turns, and the bitmaps re-laid for mirrors.
#include "pattern/kpat_mesh_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_mesh_bitmap.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adds a turn to an arrange angle, brought back by one turn when it reaches a full turn.
double AddArrangeAngle(double angle, double turn)
{
    double sum = angle + turn;
    if (sum >= 2 * kPi)
        sum -= 2 * kPi;
    else if (sum <= -2 * kPi)
        sum += 2 * kPi;
    return sum;
}

// The grid turned about p: its rotation centre turned, the frame carried along by the centre's
// displacement, the arrange and mesh angles increased. Answers the displacement.
KgeoPoint TurnGrid(KpatMeshGrid& grid, double angle, const KgeoPoint& p)
{
    const KgeoPoint before = grid.rotationCentre;
    grid.rotationCentre.RotateAbout(angle, p);
    const KgeoPoint d = grid.rotationCentre - before;
    if (grid.HasOrigin())
        grid.origin += d;
    grid.arrangeAngle = AddArrangeAngle(grid.arrangeAngle, angle);
    grid.meshAngle += angle;
    return d;
}

void MoveGrid(KpatMeshGrid& grid, const KgeoPoint& v)
{
    if (grid.HasOrigin())
        grid.origin += v;
    if (grid.HasRotationCentre())
        grid.rotationCentre += v;
}

// The shape records mirrored about p as a polygon's records.
void MirrorShape(KpatMeshGrid& grid, const KgeoPoint& p, bool mirrorX)
{
    if (grid.shapeRecords == nullptr || grid.shapeRecordCount <= 0)
        return;
    KpatPolygon shape(grid.shapeRecords, grid.shapeRecordCount);
    if (mirrorX)
        shape.MirrorX(p);
    else
        shape.MirrorY(p);
    for (int i = 0; i < grid.shapeRecordCount && i < shape.Capacity(); ++i)
        grid.shapeRecords[i] = shape.Records()[i];
}

// The grid's positions and lengths scaled about (0, 0).
void ScaleGridFields(KpatMeshGrid& grid, double factor)
{
    const KgeoPoint zero{0, 0};
    if (grid.HasOrigin())
        KgeoScalePoints(&grid.origin, 1, factor, zero);
    if (grid.HasRotationCentre())
        KgeoScalePoints(&grid.rotationCentre, 1, factor, zero);
    grid.pitch = KgeoRound(grid.pitch * factor);
    grid.diameter = KgeoRound(grid.diameter * factor);
    grid.clearance = KgeoRound(grid.clearance * factor);
}

void NegateAngles(KpatMeshGrid& grid)
{
    if (grid.arrangeAngle != 0.0)
        grid.arrangeAngle = -grid.arrangeAngle;
    if (grid.meshAngle != 0.0)
        grid.meshAngle = -grid.meshAngle;
}

// The rows of a grid mirrored about the horizontal line through p: the origin moved so that the last row
// lands where the first was, rows reversed, a 5-POINTS grid with an even row count keeping the stagger of
// every row (growing by one row when its first row holds a hole). `grow` allocates the larger bitmap
// (null without memory: the grid is then left without holes).
template <typename Grow>
void MirrorRows(KpatMeshGrid& grid, const KgeoPoint& p, Grow grow)
{
    const std::uint32_t rows = grid.RowCount();
    const std::int64_t h = grid.pitch >> 1;
    const bool staggered = grid.IsStaggered();
    const std::int64_t k = staggered ? h * (std::int64_t{rows} - 2 - rows % 2) : (std::int64_t{rows} - 1) * grid.pitch;
    grid.origin.y = KgeoClamp32(2 * std::int64_t{p.y} - grid.origin.y - k);
    if (!staggered || rows % 2 == 1) {
        KpatMeshReverseRows(grid);
        return;
    }
    bool firstRowEmpty = true;
    for (std::uint16_t b = 0; b < grid.bytesPerRow; ++b)
        firstRowEmpty = firstRowEmpty && grid.bitmap[b] == 0;
    if (firstRowEmpty) {
        KpatMeshReverseRowsKeepingFirst(grid);
        return;
    }
    const std::uint32_t size = grid.bitmapSize + grid.bytesPerRow;
    std::uint8_t* grown = grow(size);
    if (grown == nullptr) {
        KReportSevereError(KgeoStatusNoMemory);
        grid.bitmapSize = 0;   // the old bitmap no longer fits the mirrored grid
        return;
    }
    std::fill(grown, grown + size, std::uint8_t{0});
    for (std::uint32_t i = 0; i < rows; ++i)
        std::copy_n(grid.bitmap + std::size_t{i} * grid.bytesPerRow, grid.bytesPerRow,
                    grown + std::size_t{rows - i} * grid.bytesPerRow);
    grid.bitmap = grown;
    grid.bitmapSize = grid.bitmapBlockSize = size;
}

}  // namespace

void KpatMeshPattern::Rotate(double angle, const KgeoPoint& p)
{
    for (KpatMeshPattern* r = this; r != nullptr; r = r->next)
        TurnGrid(r->grid, angle, p);
}

void KpatMeshPattern::Move(const KgeoPoint& v)
{
    for (KpatMeshPattern* r = this; r != nullptr; r = r->next)
        MoveGrid(r->grid, v);
}

void KpatMeshPattern::MirrorX(const KgeoPoint& p)
{
    for (KpatMeshPattern* r = this; r != nullptr; r = r->next) {
        KpatMeshGrid& g = r->grid;
        if (g.HasRotationCentre())
            g.rotationCentre.x = KgeoClamp32(2 * std::int64_t{p.x} - g.rotationCentre.x);
        const std::int64_t last = 8 * std::int64_t{g.bytesPerRow} - 2;
        if (g.HasOrigin())
            g.origin.x = KgeoClamp32(2 * std::int64_t{p.x} - g.origin.x - std::int64_t{g.pitch} * last);
        const bool shifted = g.arrangement == KpatMeshFivePoints;
        KpatMeshMirrorColumns(g, shifted ? last + 1 : last, last);
        NegateAngles(g);
        MirrorShape(g, p, true);
    }
}

void KpatMeshPattern::MirrorY(const KgeoPoint& p)
{
    for (KpatMeshPattern* r = this; r != nullptr; r = r->next) {
        KpatMeshGrid& g = r->grid;
        if (g.HasRotationCentre())
            g.rotationCentre.y = KgeoClamp32(2 * std::int64_t{p.y} - g.rotationCentre.y);
        if (g.RowCount() > 0 && g.bitmap != nullptr) {
            std::uint8_t* old = g.bitmap;
            MirrorRows(g, p, [&](std::uint32_t size) { return static_cast<std::uint8_t*>(KpatMeshAlloc(size, r->owner)); });
            if (g.bitmap != old)
                KpatMeshFree(old, r->owner);
        } else if (g.HasOrigin()) {
            g.origin.y = KgeoClamp32(2 * std::int64_t{p.y} - g.origin.y);
            if (r->owner != nullptr)
                KpatAlignPatternOrigin(r->owner->clipBox, &g.origin, g.pitch);
        }
        NegateAngles(g);
        MirrorShape(g, p, false);
    }
}

void KpatMeshPattern::ScaleGrid(double factor)
{
    for (KpatMeshPattern* r = this; r != nullptr; r = r->next)
        ScaleGridFields(r->grid, factor);
}

int KpatMeshPlane::Rotate(double angle, const KgeoPoint& p)
{
    if (grid.HasRotationCentre())
        return RotateAboutCentre(angle, p);
    switch (KgeoClassifyRightAngle(angle)) {
    case 0:
        return 1;
    case 180:
        return MirrorPoint(p);
    case 270:
        return MirrorPoint(p) && QuarterTurn(p) ? 1 : 0;
    case 90:
        return QuarterTurn(p);
    default:
        // A grid without rotation centre turns about the turn's centre: it keeps its holes.
        grid.rotationCentre = p;
        return RotateAboutCentre(angle, p);
    }
}

int KpatMeshPlane::RotateAboutCentre(double angle, const KgeoPoint& p)
{
    const KgeoPoint before = grid.rotationCentre;
    KgeoPoint turned = before;
    turned.RotateAbout(angle, p);
    if (!KpatSurface::Rotate(angle, p)) {
        grid.rotationCentre = turned;
        return 0;
    }
    const KgeoPoint d = TurnGrid(grid, angle, p);
    if (clipBox.x2 != KpatMeshUnset)
        clipBox.Move(d);
    if (patterns != nullptr)
        patterns->Rotate(angle, p);
    return 1;
}

int KpatMeshPlane::QuarterTurn(const KgeoPoint& p)
{
    if (!KpatSurface::Rotate(std::numbers::pi / 2, p))
        return 0;
    const bool hadClip = clipBox.x2 != KpatMeshUnset;
    if (hadClip)
        clipBox.Rotate(std::numbers::pi / 2, p);
    if (grid.HasOrigin()) {
        KgeoPoint world = RotatedGridOrigin();
        world.RotateAbout(std::numbers::pi / 2, p);
        SetGridOrigin(world);
        KpatAlignGridX(clipBox, grid.pitch, &grid.origin.x);
    }
    if (patterns != nullptr)
        patterns->Rotate(std::numbers::pi / 2, p);
    // The bitmap is transposed into a new one sized for the turned clip box.
    const std::uint16_t oldBytesPerRow = grid.bytesPerRow;
    const std::vector<std::uint8_t> old(grid.bitmap, grid.bitmap + (grid.bitmap != nullptr ? grid.bitmapSize : 0));
    if (old.empty() || oldBytesPerRow == 0)
        return 1;
    if (!hadClip || !AllocateBitmap()) {
        KpatMeshGridFreeArrays(grid, this);   // no bitmap fits the turned grid: the plane keeps no holes
        return 0;
    }
    KpatMeshTransposeQuarterTurn(old, oldBytesPerRow, grid.IsStaggered(), grid);
    return 1;
}

void KpatMeshPlane::Transform(const KgeoAffine& t)
{
    const KgeoPoint zero{0, 0};
    if (t.Angle() != 0.0)
        Rotate(t.Angle(), zero);
    if (t.IsMirroredX())
        MirrorX(zero);
    if (t.IsMirroredY())
        MirrorY(zero);
    const double ratio = t.Ratio().Value();
    if (ratio != 1.0 && ratio > 0.0) {
        KpatSurface::Scale(ratio, zero);
        ScaleGrid(ratio);
    }
    Move(t.Offset());
}

void KpatMeshPlane::ScaleGrid(double factor)
{
    ScaleGridFields(grid, factor);
    if (clipBox.x2 != KpatMeshUnset)
        clipBox.Scale(factor, {0, 0});
    if (patterns != nullptr)
        patterns->ScaleGrid(factor);
}

int KpatMeshPlane::Move(const KgeoPoint& offset)
{
    if (!KpatSurface::Move(offset))
        return 0;
    if (clipBox.x2 != KpatMeshUnset)
        clipBox.Move(offset);
    MoveGrid(grid, offset);
    if (patterns != nullptr)
        patterns->Move(offset);
    return 1;
}

int KpatMeshPlane::MoveTo(const KgeoPoint& target)
{
    KgeoPoint reference{0, 0};
    ReferencePoint(&reference);
    return Move(target - reference);
}

int KpatMeshPlane::MirrorPoint(const KgeoPoint& c)
{
    MirrorX(c);
    MirrorY(c);
    return 1;
}

int KpatMeshPlane::MirrorX(const KgeoPoint& p)
{
    if (!KpatSurface::MirrorX(p))
        return 0;
    const bool clipSet = clipBox.x2 != KpatMeshUnset;
    if (clipSet)
        clipBox.MirrorX(p);
    if (grid.HasRotationCentre())
        grid.rotationCentre.x = KgeoClamp32(2 * std::int64_t{p.x} - grid.rotationCentre.x);
    if (grid.HasOrigin()) {
        grid.origin.x = KgeoClamp32(2 * std::int64_t{p.x} - grid.origin.x);
        if (clipSet && grid.pitch > 0) {
            KpatAlignGridX(clipBox, grid.pitch, &grid.origin.x);
            const std::int64_t d = (std::int64_t{clipBox.x2} - grid.origin.x) / grid.pitch;
            KpatMeshMirrorColumns(grid, grid.IsStaggered() ? d + 1 : d, d);
        }
    }
    NegateAngles(grid);
    MirrorShape(grid, p, true);
    if (patterns != nullptr)
        patterns->MirrorX(p);
    return 1;
}

int KpatMeshPlane::MirrorY(const KgeoPoint& p)
{
    if (!KpatSurface::MirrorY(p))
        return 0;
    if (clipBox.x2 != KpatMeshUnset)
        clipBox.MirrorY(p);
    if (grid.HasRotationCentre())
        grid.rotationCentre.y = KgeoClamp32(2 * std::int64_t{p.y} - grid.rotationCentre.y);
    if (grid.RowCount() > 0 && grid.bitmap != nullptr) {
        std::uint8_t* old = grid.bitmap;
        MirrorRows(grid, p, [&](std::uint32_t size) { return static_cast<std::uint8_t*>(KpatMeshAlloc(size, this)); });
        if (grid.bitmap != old)
            KpatMeshFree(old, this);
    } else if (grid.HasOrigin()) {
        grid.origin.y = KgeoClamp32(2 * std::int64_t{p.y} - grid.origin.y);
        AlignGridOrigin();
    }
    NegateAngles(grid);
    MirrorShape(grid, p, false);
    if (patterns != nullptr)
        patterns->MirrorY(p);
    return 1;
}
