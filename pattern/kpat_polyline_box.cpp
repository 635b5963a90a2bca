// The box of a board polyline: the union of the boxes of its wide elements. Most board lines hold only
// points and arcs; their elements are taken straight from the records (kpat_points_arcs_walk.h), at a
// fraction of the wide walk's cost. Fillets and rounded corners go through the walk itself. Lines of points
// alone (most tracks) take a shorter way still.
#include "pattern/kpat_polyline.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_points_arcs_walk.h"
#include "pattern/kpat_wide_vertex_itr.h"

namespace {

constexpr KgeoBoxRep kNoBox{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};

// The union of boxes, seeded by the first.
class BoxUnion {
public:
    void Include(const KgeoBoxRep& box)
    {
        if (seeded_)
            box_.Include(box);
        else
            box_ = box;
        seeded_ = true;
    }
    const KgeoBoxRep& Box() const { return box_; }

private:
    KgeoBoxRep box_ = kNoBox;
    bool seeded_ = false;
};

// The box of records of points and arcs: the union of the boxes of their wide walk's pieces and arcs, up to
// an arc triple that cannot be read.
KgeoBoxRep PointsAndArcsBox(KpatVertexSpan records)
{
    BoxUnion box;
    KpatWalkPointsAndArcs(
        records, KpatTripleNearEnd::Take, [&](const KgeoPoint& from, const KgeoPoint& to, std::int32_t width) { box.Include(KpatLine::BoxOf(from, to, width)); },
        [&](const KpatArc& arc) {
            KgeoBoxRep arcBox;
            arc.KpatArc::BoundingBox(&arcBox);
            box.Include(arcBox);
        });
    return box.Box();
}

constexpr std::uint16_t kNotPoint = KpatVertexArc | KpatVertexFillet | KpatVertexRounded;

// The points' box moved out by `half` on every side, saturated once. Inline: once per track.
inline KgeoBoxRep GrownBox(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t half)
{
    return {KgeoClamp32(x1 - half), KgeoClamp32(y1 - half), KgeoClamp32(x2 + half), KgeoClamp32(y2 + half)};
}

// The box of records that are all points (UniformPointsBox has found them so), when no piece has a negative
// width: each piece's box (its ends moved out by (w + 1) >> 1 of the width at its start, or the one point's
// box) taken in 64 bits and the union saturated once at the end, which gives the union of the saturated
// boxes, as saturation keeps the order of values. A point that ends one piece and starts the next is taken once, moved out by the larger
// of the two: the union is the same. False when a piece has a negative width (the walks answer those).
bool PointsOnlyBox(KpatVertexSpan records, KgeoBoxRep* out)
{
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();
    std::int64_t x1 = std::numeric_limits<std::int64_t>::max();
    std::int64_t y1 = x1;
    std::int64_t x2 = std::numeric_limits<std::int64_t>::min();
    std::int64_t y2 = x2;
    // A piece runs from each record to the next with the width of its start; a lone point is one piece.
    const std::size_t last = records.size() - 1;
    std::int64_t ending = kNone;   // the half width of the piece that ends at the record, none at the first
    for (std::size_t i = 0; i <= last; ++i) {
        const KpatVertex& r = records[i];
        std::int64_t starting = kNone;
        if (i < last || last == 0) {
            if (r.width < 0)
                return false;
            starting = (std::int64_t{r.width} + 1) >> 1;
        }
        const std::int64_t half = std::max(ending, starting);
        x1 = std::min(x1, r.x - half);
        y1 = std::min(y1, r.y - half);
        x2 = std::max(x2, r.x + half);
        y2 = std::max(y2, r.y + half);
        ending = starting;
    }
    *out = GrownBox(x1, y1, x2, y2, 0);
    return true;
}

// What UniformPointsBox found: the box written, or why not.
enum class UniformPoints { Boxed, WidthsDiffer, NotAllPoints };

// PointsOnlyBox for the common track: every piece of one width w >= 0 (the last record's width starts no
// piece and does not count, unless it is the only record). Every point is then moved out by the same
// (w + 1) >> 1, so the box is the points' box grown once. Nothing is written when the records are not all
// points (so that PointsOnlyBox need not look at them) or their widths differ or are negative
// (PointsOnlyBox answers those).
UniformPoints UniformPointsBox(KpatVertexSpan records, KgeoBoxRep* out)
{
    const std::size_t last = records.size() - 1;
    const std::int32_t w = records[0].width;
    std::int64_t x1 = records[0].x, y1 = records[0].y, x2 = x1, y2 = y1;
    bool uniform = w >= 0;
    if (records[0].Has(kNotPoint))
        return UniformPoints::NotAllPoints;
    for (std::size_t i = 1; i <= last; ++i) {
        const KpatVertex& r = records[i];
        if (r.Has(kNotPoint))
            return UniformPoints::NotAllPoints;
        uniform = uniform && (i == last || r.width == w);
        x1 = std::min<std::int64_t>(x1, r.x);
        y1 = std::min<std::int64_t>(y1, r.y);
        x2 = std::max<std::int64_t>(x2, r.x);
        y2 = std::max<std::int64_t>(y2, r.y);
    }
    if (!uniform)
        return UniformPoints::WidthsDiffer;
    *out = GrownBox(x1, y1, x2, y2, (std::int64_t{w} + 1) >> 1);
    return UniformPoints::Boxed;
}

}  // namespace

KgeoBoxRep* KpatPolyline::BoundingBox(KgeoBoxRep* out) const
{
    const KpatVertexSpan records = UsedRecords();
    if (!records.empty()) {
        const UniformPoints uniform = UniformPointsBox(records, out);
        if (uniform == UniformPoints::Boxed || (uniform == UniformPoints::WidthsDiffer && PointsOnlyBox(records, out)))
            return out;
    }
    if (!records.empty() && KpatOnlyPointsAndArcs(records)) {
        *out = PointsAndArcsBox(records);
        return out;
    }
    *out = kNoBox;
    bool seeded = false;
    for (KpatWideVertexItr it(*this); it.IsValid(); it.Next()) {
        KgeoBoxRep box;
        it.Current()->BoundingBox(&box);
        if (seeded)
            out->Include(box);
        else
            *out = box;
        seeded = true;
    }
    return out;
}
