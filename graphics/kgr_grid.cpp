// Area grids: lattice dots or dotted lines over the visible part of a world box.
#include "graphics/kgr_grid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_poly_points.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_device.h"

namespace {

// The first lattice coordinate at or after `from` on a lattice through `origin` with the pitch.
std::int64_t LatticeStart(std::int64_t from, std::int64_t origin, std::int64_t pitch)
{
    // The C++ remainder takes the sign of `origin - from`. For an origin at or after `from` it is
    // the distance up to the next lattice coordinate: from 10, origin 25, pitch 4 gives 10 + 3 =
    // 13.
    std::int64_t start = from + (origin - from) % pitch;
    // For an origin before `from` the remainder is zero or negative, so the sum lies at or below
    // `from` and needs one more pitch unless it hit exactly: from 10, origin 3, pitch 4 gives 10 -
    // 3 = 7, then 11.
    if (origin < from && (origin - from) % pitch != 0)
        start += pitch;
    return start;
}

// Whether lattice steps of this world length fall at least one device unit apart. A finer lattice would
// cover the window with more dots or lines than it has pixels (billions when zoomed out), so it is left out.
bool Resolvable(const KgrDevice* device, std::int64_t step)
{
    // A step beyond 32 bits would not survive the cast to int, so it counts as wide enough without
    // being measured.
    return step > INT32_MAX || device->TransformLength(static_cast<int>(step)) >= 1;
}

}  // namespace

// A major step count of zero or less is stored as -1, meaning no major lattice along that axis;
// the drawing methods test for >= 1.
KgrAreaGrid::KgrAreaGrid(const KgeoBox& box, const KgeoPoint& origin, const KgeoPoint& pitch,
                         const KgeoPoint& majorSteps, int colourOffset, int style)
    : colourOffset_(colourOffset), box_(box), origin_(origin), pitch_(pitch),
      major_{majorSteps.x > 0 ? majorSteps.x : -1, majorSteps.y > 0 ? majorSteps.y : -1}, style_(style)
{
}

void KgrAreaGrid::Draw(KgrDevice* device, const KgrXWinColor* colours)
{
    if (pitch_.x <= 0 || pitch_.y <= 0)
        return;   // no lattice: a pitch must be positive
    KgeoBox visible;
    device->InverseTransformBox(&visible, device->WindowBox());
    if (!box_.Overlaps(visible))
        return;
    // The lattice is walked over the visible part of the box alone, yet stays anchored at
    // `origin_`, so dots and lines keep their world places when the view moves.
    const KgeoBox c = box_ & visible;
    const int first = colours != nullptr ? colours->FirstPlaneIndex() : 0;
    // Set once here for both the minor and the major pass; without a colour table the offset
    // itself is the index.
    device->SetColor((first + colourOffset_) & 0xFFFF);
    if (style_ == 1)
        DrawLines(device, c);
    else
        DrawDots(device, c);
}

void KgrAreaGrid::DrawDots(KgrDevice* device, const KgeoBox& c)
{
    const std::int64_t px = pitch_.x, py = pitch_.y;
    // With major steps of 1 by 1 the markers below fall on the same lattice points, so the dots
    // are left out. Dots need both pitches resolvable.
    if (!(major_.x == 1 && major_.y == 1) && Resolvable(device, px) && Resolvable(device, py)) {
        const std::int64_t x0 = LatticeStart(c.x1, origin_.x, px);
        const std::int64_t y0 = LatticeStart(c.y1, origin_.y, py);
        const std::int64_t n = (std::int64_t{c.x2} - c.x1) / px + 1;
        KgeoPolyPoints row(static_cast<int>(std::min<std::int64_t>(n, INT32_MAX)));
        // The 64-bit counter lets the last step pass the 32-bit range and end the loop instead of
        // wrapping.
        for (std::int64_t y = y0; y <= c.y2; y += py) {
            for (std::int64_t k = 0; k < n; ++k)
                *row.PointAt(static_cast<int>(k)) = {KgeoClamp32(x0 + k * px), KgeoClamp32(y)};
            device->DrawFigurePoints(row);
        }
    }
    if (major_.x >= 1 || major_.y >= 1) {
        // An axis without major steps falls back to its plain pitch: pitch 10 by 10 with major
        // steps 5 and -1 puts markers 50 apart in x and 10 apart in y.
        const std::int64_t bigX = px * std::max(major_.x, 1), bigY = py * std::max(major_.y, 1);
        if (!Resolvable(device, bigX) || !Resolvable(device, bigY))
            return;
        const std::int64_t x0 = LatticeStart(c.x1, origin_.x, bigX);
        const std::int64_t y0 = LatticeStart(c.y1, origin_.y, bigY);
        std::vector<KgeoPoint> row;
        for (std::int64_t x = x0; x <= c.x2; x += bigX)
            row.push_back({KgeoClamp32(x), 0});
        for (std::int64_t y = y0; y <= c.y2; y += bigY) {
            // The x values are the same in each row, so one point list serves them all and just
            // its y is rewritten.
            for (KgeoPoint& p : row)
                p.y = KgeoClamp32(y);
            device->DrawMarkersAt(row.data(), static_cast<int>(row.size()));
        }
    }
}

void KgrAreaGrid::DrawLines(KgrDevice* device, const KgeoBox& c)
{
    const int width = device->LineWidthAttribute();
    const int style = device->LineStyle();
    const std::int64_t px = pitch_.x, py = pitch_.y;
    // Unlike the dots, each direction is tested by itself: vertical lines may still be drawn where
    // the horizontal ones would be too dense.
    auto lines = [&](std::int64_t stepX, std::int64_t stepY, bool vertical, bool horizontal) {
        const std::int64_t x0 = LatticeStart(c.x1, origin_.x, stepX);
        const std::int64_t y0 = LatticeStart(c.y1, origin_.y, stepY);
        if (vertical && Resolvable(device, stepX)) {
            for (std::int64_t x = x0; x <= c.x2; x += stepX)
                device->DrawWorldLineFigure(KgeoLine({KgeoClamp32(x), c.y2}, {KgeoClamp32(x), c.y1}));
        }
        if (horizontal && Resolvable(device, stepY)) {
            for (std::int64_t y = y0; y <= c.y2; y += stepY)
                device->DrawWorldLineFigure(KgeoLine({c.x2, KgeoClamp32(y)}, {c.x1, KgeoClamp32(y)}));
        }
    };
    KgrDashTable table;
    if (!(major_.x == 1 && major_.y == 1)) {
        device->SetLineWidth(0);
        device->SetLineStyle(2);
        const std::uint32_t minor[3] = {0, 3, 1};
        table.SetStylePattern(2, minor);
        device->SetDashTable(table);
        lines(px, py, true, true);
        device->SetLineWidth(width);
        device->SetLineStyle(style);
    }
    if (major_.x >= 1 || major_.y >= 1) {
        device->SetLineWidth(0);
        device->SetLineStyle(2);
        const std::uint32_t majorDash[3] = {0, 1, 1};
        // Starts from a fresh table so that nothing of the minor pattern carries over.
        table = KgrDashTable();
        table.SetStylePattern(2, majorDash);
        device->SetDashTable(table);
        // Lines are drawn just along the axes that have major steps; the other axis gets no major
        // lines, where the markers of DrawDots would use its plain pitch.
        lines(px * std::max(major_.x, 1), py * std::max(major_.y, 1), major_.x >= 1, major_.y >= 1);
        device->SetLineWidth(width);
        device->SetLineStyle(style);
    }
}

int KgrGridSet::AddAreaGrid(const KgeoBox& box, const KgeoPoint& origin, const KgeoPoint& pitch,
                            const KgeoPoint& majorSteps, int colourOffset, int style)
{
    auto* grid = new KgrAreaGrid(box, origin, pitch, majorSteps, colourOffset, style);
    Append(grid);
    int index = 0;
    // The index is the grid's position in the chain, found by walking it after the append. A grid
    // the walk does not meet was not taken in, so it is deleted and 0xFFFF answered.
    for (KChainIterator it(*this); it.Current() != nullptr; it.Step(), ++index) {
        if (it.Current() == grid)
            return index & 0xFFFF;
    }
    delete grid;
    return 0xFFFF;
}

int KgrGridSet::RemoveAt(int index)
{
    int i = 0;
    for (KChainIterator it(*this); it.Current() != nullptr; it.Step(), ++i) {
        // Positions are counted anew on each call and compared in their low 16 bits, the form
        // AddAreaGrid answers: 65538 matches position 2.
        if ((i & 0xFFFF) == (index & 0xFFFF)) {
            // Returning at once matters: the iterator stands on the deleted grid and must not be
            // stepped again.
            delete it.Current();
            return 1;
        }
    }
    return 0;
}
