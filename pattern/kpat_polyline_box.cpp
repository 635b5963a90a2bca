// The box of a board polyline: the union of the boxes of its wide elements. Most board lines hold only
// points and arcs; their elements are taken straight from the records, in the order and with the widths
// the wide walk (KpatWideVertexItr) hands them out, at a fraction of the walk's cost. Fillets and rounded
// corners go through the walk itself. Lines of points alone (most tracks) take a shorter way still.
#include "pattern/kpat_polyline.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_wide_vertex_itr.h"

namespace {

constexpr KgeoBoxRep kNoBox{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};

// The walk over records without fillets and rounded corners: a straight piece from the current point to
// each point with the width in effect; for an arc triple the piece to its start (an empty piece right after
// another arc takes the arc's start width), then the arc. An arc triple that cannot be read ends the walk.
class PointsAndArcsBox {
public:
    explicit PointsAndArcsBox(KpatVertexSpan records) : records_(records) {}

    KgeoBoxRep Walk()
    {
        const std::size_t end = records_.size();
        std::size_t next = 0;
        if (records_[0].IsArcRecord()) {
            if (!TakeArc(0, false))
                return box_;
            next = 3;
        } else {
            point_ = {records_[0].x, records_[0].y};
            width_ = records_[0].width;
            if (end == 1)
                Piece(point_, width_);
            next = 1;
        }
        while (next < end) {
            if (records_[next].IsArcRecord()) {
                if (!TakeArc(next, true))
                    break;
                next += 3;
            } else {
                const KgeoPoint to{records_[next].x, records_[next].y};
                Piece(to, width_);
                point_ = to;
                width_ = records_[next].width;
                ++next;
            }
        }
        return box_;
    }

private:
    void Include(const KgeoBoxRep& box)
    {
        if (seeded_)
            box_.Include(box);
        else
            box_ = box;
        seeded_ = true;
    }

    void Piece(const KgeoPoint& to, std::int32_t width) { Include(KpatLine::BoxOf(point_, to, width)); }

    bool TakeArc(std::size_t index, bool withPiece)
    {
        KpatArc arc;
        if (!records_[index].GetPatArc(arc, records_))
            return false;
        if (withPiece) {
            const bool afterArc = index > 0 && records_[index - 1].Has(KpatVertexArcEnd) && point_ == arc.start;
            Piece(arc.start, afterArc ? arc.startWidth : width_);
        }
        KgeoBoxRep box;
        arc.KpatArc::BoundingBox(&box);
        Include(box);
        point_ = arc.end;
        width_ = EndRecordWidth(index);
        return true;
    }

    // The width word of the end record of the triple the record at index belongs to, else the width in effect.
    std::int32_t EndRecordWidth(std::size_t index) const
    {
        const KpatVertex& r = records_[index];
        const int back = r.Has(KpatVertexArcStart) ? 1 : r.Has(KpatVertexArcEnd) ? 2 : 0;
        const KpatVertex* end = r.Neighbour(records_, 2 - back);
        return end != nullptr ? end->width : width_;
    }

    KpatVertexSpan records_;
    KgeoBoxRep box_ = kNoBox;
    bool seeded_ = false;
    KgeoPoint point_{0, 0};
    std::int32_t width_ = 0;
};

// The box of records that are all points, when no piece has a negative width: each piece's box (its ends
// moved out by (w + 1) >> 1 of the width at its start, or the one point's box) taken in 64 bits and the
// union saturated once at the end, which gives the union of the saturated boxes, as saturation keeps the
// order of values. A point that ends one piece and starts the next is taken once, moved out by the larger
// of the two: the union is the same. False for any other records (the walks answer those).
bool PointsOnlyBox(KpatVertexSpan records, KgeoBoxRep* out)
{
    constexpr std::uint16_t kNotPoint = KpatVertexArc | KpatVertexFillet | KpatVertexRounded;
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
        if (r.Has(kNotPoint))
            return false;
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
    *out = {KgeoClamp32(x1), KgeoClamp32(y1), KgeoClamp32(x2), KgeoClamp32(y2)};
    return true;
}

bool OnlyPointsAndArcs(KpatVertexSpan records)
{
    constexpr std::uint16_t kCorner = KpatVertexFillet | KpatVertexRounded;
    return std::none_of(records.begin(), records.end(), [](const KpatVertex& r) { return r.Has(kCorner); });
}

}  // namespace

KgeoBoxRep* KpatPolyline::BoundingBox(KgeoBoxRep* out) const
{
    const KpatVertexSpan records = UsedRecords();
    if (!records.empty() && PointsOnlyBox(records, out))
        return out;
    if (!records.empty() && OnlyPointsAndArcs(records)) {
        *out = PointsAndArcsBox(records).Walk();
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
