// The replay routines, one per record kind, in a table indexed by the kind.
#include "graphics/kgr_replay.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_record_index.h"

namespace {

// The clip box grown on every side by half the line width `width` as the device maps it to the world, each
// field cut to 32 bits: the box that records drawn with the line's width are tested against.
KgrBox WidenedClip(const KgrBox& clip, KgrDevice* device, int width)
{
    const std::int64_t a = device->InverseTransformLength(width) / 2;
    return KgrBox(KgeoClamp32(clip.x - a), KgeoClamp32(clip.y - a), KgeoClamp32(clip.width + 2 * a),
                  KgeoClamp32(clip.height + 2 * a));
}

// The clip box of a chain, and its widened copy for the current line width (made again only when the
// device's line width has changed since).
class ClipBox {
public:
    ClipBox(const KgrBox* clip, const KgeoBox* paintedRows) : clip_(clip)
    {
        if (paintedRows != nullptr) {
            hasRows_ = true;
            rx1_ = std::min(paintedRows->x1, paintedRows->x2);
            rx2_ = std::max(paintedRows->x1, paintedRows->x2);
            ry1_ = std::min(paintedRows->y1, paintedRows->y2);
            ry2_ = std::max(paintedRows->y1, paintedRows->y2);
        }
        if (clip_ == nullptr)
            return;
        const std::int64_t x2 = std::int64_t{clip_->x} + clip_->width, y2 = std::int64_t{clip_->y} + clip_->height;
        cx1_ = std::min<std::int64_t>(clip_->x, x2);
        cx2_ = std::max<std::int64_t>(clip_->x, x2);
        cy1_ = std::min<std::int64_t>(clip_->y, y2);
        cy2_ = std::max<std::int64_t>(clip_->y, y2);
    }
    const KgrBox* Get() const { return clip_; }
    // Whether the extent [x1, x2] x [y1, y2] (any order) meets the clip box, as KgrExtentOverlaps answers,
    // from the words of a record that is not unpacked yet.
    bool Meets(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const
    {
        if (clip_->width == 0 && clip_->height == 0)
            return true;
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
        return x2 >= cx1_ && x1 <= cx2_ && y2 >= cy1_ && y1 <= cy2_;
    }
    bool HasPaintedRows() const { return hasRows_; }
    // Whether the extent (any order, edges included) meets the device's painted rows box; true when the
    // device has none (KgrDevice::PaintedRowsBox).
    bool ReachesPaintedRows(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const
    {
        return !hasRows_ || (std::max(x1, x2) >= rx1_ && std::min(x1, x2) <= rx2_ && std::max(y1, y2) >= ry1_ &&
                             std::min(y1, y2) <= ry2_);
    }
    // Whether the world rows from `low` to `high` meet the painted rows box's (false for low above high).
    bool ReachesPaintedRows(std::int64_t low, std::int64_t high) const
    {
        return low <= high && high >= ry1_ && low <= ry2_;
    }
    // Where the record replayed next keeps its figures' rows (an indexed leaf's), or null.
    void SetFigureRows(KgrFigureRows* rows) { figureRows_ = rows; }
    KgrFigureRows* FigureRows() const { return figureRows_; }
    const KgrBox& Widened(KgrDevice* device)
    {
        const int width = device->GetLineWidth();
        if (width != width_ || !widenedValid_) {
            width_ = width;
            widenedValid_ = true;
            widened_ = WidenedClip(*clip_, device, width);
        }
        return widened_;
    }

private:
    const KgrBox* clip_;
    std::int64_t cx1_ = 0, cx2_ = 0, cy1_ = 0, cy2_ = 0;   // the clip box's extent, sorted
    bool hasRows_ = false;
    std::int64_t rx1_ = 0, rx2_ = 0, ry1_ = 0, ry2_ = 0;    // the painted rows box, sorted
    KgrBox widened_{0, 0, 0, 0};
    int width_ = 0;
    bool widenedValid_ = false;
    KgrFigureRows* figureRows_ = nullptr;
};

using Routine = void (*)(KgrDevice* device, const std::int32_t* words, ClipBox& clip);

// The extent of what a compact figure list (kgr_dsm_data.h) draws, in world units, whatever box its record
// was given: the points of its polylines and polygons, the box of each arc as the device makes the arc, its
// circles and boxes.
struct FigureExtent {
    std::int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;

    void Add(std::int64_t x, std::int64_t y, std::int64_t reach)
    {
        x1 = std::min(x1, x - reach);
        y1 = std::min(y1, y - reach);
        x2 = std::max(x2, x + reach);
        y2 = std::max(y2, y + reach);
    }
    // An arc item's header word and its start, centre and end: the arc the device draws, by its box.
    void AddArc(std::int32_t header, const std::int32_t* w)
    {
        const bool ccw = (header & KgrCompactArcCcw) != 0;
        const KgeoArc arc(KgeoPoint{w[0], w[1]}, KgeoPoint{w[2], w[3]}, KgeoPoint{w[4], w[5]},
                          static_cast<std::uint16_t>(ccw ? 0 : KgeoArc::Clockwise));
        KgeoBoxRep box;
        arc.BoundingBox(&box);
        Add(box.x1, box.y1, 1);
        Add(box.x2, box.y2, 1);
        Add(w[0], w[1], 0);
        Add(w[4], w[5], 0);
    }
    void AddPoints(const std::int32_t* words, int n)
    {
        for (int i = 0; i < n;) {
            const std::int32_t w = words[i];
            if ((w & KgrCompactRun) != 0) {
                const int k = std::min(w & 0xFFFFFF, (n - i - 1) / 2);
                for (int j = 0; j < k; ++j)
                    Add(words[i + 1 + 2 * j], words[i + 2 + 2 * j], 0);
                i += 1 + 2 * k;
            } else if ((w & KgrCompactArc) != 0 && i + 6 < n) {
                AddArc(w, words + i + 1);
                i += 7;
            } else {
                ++i;
            }
        }
    }
    // Items as KgrDevice::DrawCompactFigureList walks them.
    void AddItems(const std::int32_t* words, int count)
    {
        const int n = count < 0 ? -count : count;
        for (int i = 0; i < n;) {
            const std::int32_t h = words[i];
            const std::int32_t type = h & 0x0F000000, length = h & KgrItemWordsMask;
            if (type == 0 || std::int64_t{i} + 1 + length > n) {
                ++i;
                continue;
            }
            const std::int32_t* item = words + i + 1;
            if (type == KgrItemPolyline || type == KgrItemPolygon) {
                AddPoints(item, length);
            } else if (type == KgrItemCircle && length >= 4) {
                const KgrCircle circle(item);
                Add(circle.cx, circle.cy, std::llabs(std::int64_t{circle.radius}));
            } else if (type == KgrItemBox && length >= 5) {
                const KgrBox box(item);
                Add(box.x, box.y, 0);
                Add(std::int64_t{box.x} + box.width, std::int64_t{box.y} + box.height, 0);
            }
            i += length + 1;
        }
    }
};

// Whether the figures of a drawing-mode record reach the painted rows box: by the rows kept for them where
// the record has a place for them (found from its figures and kept there the first time), else by their
// extent.
bool FiguresReachPaintedRows(const KgrDsmData& record, const ClipBox& clip)
{
    KgrFigureRows* kept = clip.FigureRows();
    std::int32_t low = 0, high = 0;
    if (kept != nullptr && kept->Get(low, high))
        return clip.ReachesPaintedRows(low, high);
    FigureExtent extent;
    extent.AddItems(record.Data(), record.count);
    if (kept == nullptr)
        return extent.x1 <= extent.x2 && clip.ReachesPaintedRows(extent.x1, extent.y1, extent.x2, extent.y2);
    // Cut to 32 bits, the painted rows box's range: a figure's row beyond it counts as the end row it lies past.
    low = static_cast<std::int32_t>(std::clamp<std::int64_t>(extent.y1, INT32_MIN, INT32_MAX));
    high = static_cast<std::int32_t>(std::clamp<std::int64_t>(extent.y2, INT32_MIN, INT32_MAX));
    kept->Keep(low, high);
    return clip.ReachesPaintedRows(low, high);
}

// The clip rule (kgr_replay.h); `widened` grows the test box by half the line width in world units.
bool Visible(KgrDevice* device, const KgrFigure& record, ClipBox& clip, bool widened)
{
    if (clip.Get() == nullptr || device->GetXorMode() == 1)
        return true;
    return record.Overlaps(widened ? clip.Widened(device) : *clip.Get()) == 1;
}

// Push (0x2000), pop (0x4000) or set of a stacked attribute.
template <typename Push, typename Pop, typename Set>
void PushPopSet(std::int32_t header, Push push, Pop pop, Set set)
{
    if (header & KgrHeaderPush)
        push();
    else if (header & KgrHeaderPop)
        pop();
    else
        set();
}

void KgrReplayPushTrans(KgrDevice* device, const std::int32_t*, ClipBox&)
{
    KgeoAffine top;
    device->TopTransform(&top);   // composed with the record's identity: the top duplicated
    device->PushTransform(top);
}

void KgrReplayPopTrans(KgrDevice* device, const std::int32_t*, ClipBox&)
{
    KgeoAffine popped;
    device->PopTransform(&popped);
}

void KgrReplayDot(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrDot record(words);
    if (Visible(device, record, clip, true))
        device->DrawDotRecord(record);
}

void KgrReplayLine(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrLine record(words);
    if (Visible(device, record, clip, true))
        device->DrawLineRecord(record);
}

void KgrReplayBox(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrBox record(words);
    if (Visible(device, record, clip, true))
        device->DrawBoxRecord(record);
}

void KgrReplayCircle(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrCircle record(words);
    if (Visible(device, record, clip, false))
        device->DrawCircleRecord(record);
}

void KgrReplayArc(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrArc record(words);
    if (Visible(device, record, clip, true))
        device->DrawArcRecord(record);
}

void KgrReplayPolyPoints(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrPolyPoints record(words);
    if (Visible(device, record, clip, false))
        device->DrawPolyPointsRecord(record.Points(), record.count);
}

void KgrReplayPolyline(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrPolyline record(words);
    const bool tested = clip.Get() != nullptr && clip.Get()->width != 0;
    if (!tested || Visible(device, record, clip, true))
        device->DrawPolylineRecord(record.Points(), record.count);
}

void KgrReplayPolygon(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrPolygon record(words);
    if (Visible(device, record, clip, false))
        device->DrawPolygonRecord(record.Points(), record.count);
}

void KgrReplayText(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrText record(words);
    if (Visible(device, record, clip, false))
        device->DrawTextRecord(record);
}

void KgrReplayDonut(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrDonut record(words);
    if (Visible(device, record, clip, true))
        device->DrawDonutRecord(record);
}

void KgrReplayOblong(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrOblong record(words);
    if (!Visible(device, record, clip, true))
        return;
    // Drawn in the solid line style, an oblong paints nothing beyond its round ends, the half width (mapped
    // truncated) about its end points: a band skips it unless that reaches the band's own rows.
    if (clip.HasPaintedRows() && device->LineStyle() == 0) {
        const std::int64_t h = std::llabs(std::int64_t{record.halfWidth});
        if (!clip.ReachesPaintedRows(std::min(record.x1, record.x2) - h, std::min(record.y1, record.y2) - h,
                                     std::max(record.x1, record.x2) + h, std::max(record.y1, record.y2) + h))
            return;
    }
    device->DrawOblongRecord(record);
}

void KgrReplayChangePen(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    const int colour = words[1] & 0xFFFF;
    PushPopSet(words[0], [&] { device->PushColor(colour); }, [&] { device->PopColor(); },
               [&] { device->SetColor(colour); });
}

void KgrReplayLineWidth(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetLineWidth(words[1]);
}

void KgrReplayLineWidthMode(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetLineWidthMode(words[1]);
}

void KgrReplayLineStyle(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetLineStyle(words[1] & 0xFFFF);
}

void KgrReplayAuxLineMode(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetAuxLineMode(words[1] & 0xFFFF);
}

void KgrReplayWideLineMode(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetWideLineMode(words[1] & 0xFFFF);
}

void KgrReplayFillPattern(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    const int v = words[1];
    PushPopSet(words[0], [&] { device->PushFillPattern(v); }, [&] { device->PopFillPattern(); },
               [&] { device->SetFillPattern(v); });
}

void KgrReplayTextAngle(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    const int v = words[1];
    PushPopSet(words[0], [&] { device->PushTextAngle(v); }, [&] { device->PopTextAngle(); },
               [&] { device->SetTextAngle(v); });
}

void KgrReplayCharAngle(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetCharAngle(words[1]);
}

void KgrReplayOutlineFlag(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetPatternOutline(words[1]);
}

void KgrReplayDashTable(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->SetDashTable(KgrDPitch(words).table);
}

void KgrReplayDashPitchMode(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    const int v = words[1];
    PushPopSet(words[0], [&] { device->PushDashPitchMode(v); }, [&] { device->PopDashPitchMode(); },
               [&] { device->SetDashPitchMode(v); });
}

void KgrReplayDashPitch(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    const int v = words[1];
    PushPopSet(words[0], [&] { device->PushDashPitch(v); }, [&] { device->PopDashPitch(); },
               [&] { device->SetDashPitch(v); });
}

void KgrReplayMarkerType(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->MarkerType().Set(words[1]);
}

void KgrReplayMarkerSize(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->MarkerSize().Set(words[1]);
}

void KgrReplayMark(KgrDevice* device, const std::int32_t* words, ClipBox&)
{
    device->DrawMarkerAt(KgeoPoint{words[1], words[2]});
}

// The cache lines of a record's words from `words` to `end` after the first line (which its box test has
// read), asked for at once, at most kLinesAsked of them: a band meets most records for the first time, and
// their misses then overlap instead of coming one after another as the figures are read.
void PrefetchRecordTail(const std::int32_t* words, const std::int32_t* end)
{
    constexpr std::uintptr_t kLine = 64;
    constexpr std::uintptr_t kLinesAsked = 8;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(words) / kLine + 1;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(end) - 1) / kLine;
    for (std::uintptr_t line = first; line <= last && line < first + kLinesAsked; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(line * kLine));
}

// Small drawing-mode records collapse to their box: with flag 4 when at most 2 pixels wide; without flag
// 8 and at the view's own depth when 1 pixel thin in either direction.
void KgrReplayDsmData(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    // The box (words 2 to 5) is tested before the record is unpacked: most records of a band or of a view
    // zoomed in lie outside it.
    if (clip.Get() != nullptr && device->GetXorMode() != 1 && !clip.Meets(words[2], words[3], words[4], words[5]))
        return;
    const KgrDsmData record(words);
    const std::int64_t l = device->WorldLength(0);
    const std::int64_t w = std::llabs(std::int64_t{record.x1} - record.x2);
    const std::int64_t h = std::llabs(std::int64_t{record.y1} - record.y2);
    bool asBox = false;
    if ((record.flags & KgrDsmBoxWhenSmall) != 0 && w <= 2 * l)
        asBox = true;
    else if ((record.flags & KgrDsmAlwaysFull) == 0 && device->TransformDepth() < 2)
        asBox = w <= (l >> 1) || h <= (l >> 1);
    if (asBox) {
        device->DrawWorldBox(KgeoBox(record.x1, record.y1, record.x2, record.y2));
        return;
    }
    PrefetchRecordTail(words, record.Data() + record.count);
    // Drawn as its figure list in the solid line style (a pen one pixel wide; another style may draw
    // wider), the record paints nothing outside its figures: a band skips it unless its box, or else its
    // figures, reach the band's own rows.
    if (clip.HasPaintedRows() && device->LineStyle() == 0 &&
        !clip.ReachesPaintedRows(record.x1, record.y1, record.x2, record.y2) && !FiguresReachPaintedRows(record, clip))
        return;
    device->DrawCompactFigureList(record.Data(), record.count, record.flags);
}

void KgrReplayRectangle(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrRectangle record(words);
    if (Visible(device, record, clip, true))
        device->DrawRectangleRecord(record);
}

void KgrReplayMeshPlane(KgrDevice* device, const std::int32_t* words, ClipBox& clip)
{
    const KgrMeshPlane record(words);
    if (!Visible(device, record, clip, false))
        return;
    const std::int64_t w = std::llabs(std::int64_t{record.x1} - record.x2);
    if ((record.flags & KgrDsmBoxWhenSmall) != 0 && w <= 2 * std::int64_t{device->WorldLength(0)})
        device->DrawWorldBox(KgeoBox(record.x1, record.y1, record.x2, record.y2));
    else
        device->DrawMeshPlaneRecord(record);
}

// Indexed by the record kind; kinds 0 and 11 have no routine.
constexpr Routine kRoutines[35] = {
    nullptr,                 KgrReplayPushTrans,  KgrReplayPopTrans,       KgrReplayDot,
    KgrReplayLine,           KgrReplayBox,        KgrReplayCircle,         KgrReplayArc,
    KgrReplayPolyPoints,     KgrReplayPolyline,   KgrReplayPolygon,        nullptr,
    KgrReplayText,           KgrReplayDonut,      KgrReplayOblong,         KgrReplayChangePen,
    KgrReplayLineWidth,      KgrReplayLineWidthMode, KgrReplayLineStyle,   KgrReplayAuxLineMode,
    KgrReplayWideLineMode,   KgrReplayFillPattern, KgrReplayTextAngle,     KgrReplayCharAngle,
    KgrReplayOutlineFlag,    KgrReplayDashTable,  KgrReplayDashPitchMode,  KgrReplayDashPitch,
    KgrReplayMarkerType,     KgrReplayMarkerSize, KgrReplayMark,           KgrReplayDsmData,
    KgrReplayRectangle,      KgrReplayOblong,     KgrReplayMeshPlane,
};

// Without a box of some area, or in exclusive-or mode, every figure is drawn: no record is passed over by
// its rows.
bool DrawsEveryRow(KgrDevice* device, const KgrBox* clipBox)
{
    return clipBox == nullptr || clipBox->width == 0 || clipBox->height == 0 || device->GetXorMode() == 1;
}

// Replays every record of an indexed leaf.
void ReplayAll(const KgrIndexedLeaf& leaf, KgrDevice* device, const KgrBox* clipBox)
{
    ClipBox clip(clipBox, device->PaintedRowsBox());
    for (const KgrIndexedRecord* record = leaf.records; record != leaf.records + leaf.count; ++record) {
        clip.SetFigureRows(leaf.figureRows + (record - leaf.records));
        kRoutines[record->words[0] & 0x7F](device, record->words, clip);
    }
}

// The head of the next record from `record` on that reaches `rows`, among the next kRecordsLooked, asked for
// (its first two cache lines, as KgrLeafRows::Prefetch asks for a leaf's first): drawing the record before
// it gives the lines time to come.
void PrefetchNextReached(const KgrIndexedRecord* record, const KgrIndexedRecord* end, const KgrReachedRows& rows)
{
    constexpr int kRecordsLooked = 4;
    for (int i = 0; i < kRecordsLooked && record != end; ++i, ++record) {
        if (!rows.Miss(record->low, record->high)) {
            __builtin_prefetch(record->words);
            __builtin_prefetch(record->words + 16);
            return;
        }
    }
}

// Replays the records of an indexed leaf that reach `rows`, the rows of the leaf's first record as the
// device stands. A record passed over changes nothing on the device: the rows stand until one is replayed
// (and then until the line width changes).
void ReplayReached(const KgrIndexedLeaf& leaf, KgrDevice* device, const KgrBox& clipBox, KgrReachedRows rows)
{
    ClipBox clip(&clipBox, device->PaintedRowsBox());
    const KgrIndexedRecord* const end = leaf.records + leaf.count;
    for (const KgrIndexedRecord* record = leaf.records; record != end; ++record) {
        if (rows.Miss(record->low, record->high))
            continue;
        PrefetchNextReached(record + 1, end, rows);
        clip.SetFigureRows(leaf.figureRows + (record - leaf.records));
        kRoutines[record->words[0] & 0x7F](device, record->words, clip);
        if (leaf.widened && device->GetLineWidth() != rows.width)
            rows = KgrReachedRows(clipBox, device, true);
    }
}

}  // namespace

KgrReachedRows::KgrReachedRows(const KgrBox& clip, KgrDevice* device, bool widened)
{
    const std::int64_t y1 = clip.y, y2 = y1 + clip.height;
    low = std::min(y1, y2);
    high = std::max(y1, y2);
    if (widened) {
        width = device->GetLineWidth();
        const KgrBox grown = WidenedClip(clip, device, width);
        const std::int64_t w1 = grown.y, w2 = w1 + grown.height;
        const bool noBox = grown.width == 0 && grown.height == 0;
        low = noBox ? INT32_MIN : std::min({low, w1, w2});
        high = noBox ? INT32_MAX : std::max({high, w1, w2});
    }
    low = std::min<std::int64_t>(low, INT32_MAX);
    high = std::max<std::int64_t>(high, INT32_MIN);
}

void KgrReplayIndexedLeaf(const KgrIndexedLeaf& leaf, KgrDevice* device, const KgrBox* clipBox)
{
    if (DrawsEveryRow(device, clipBox)) {
        ReplayAll(leaf, device, clipBox);
        return;
    }
    const KgrReachedRows rows(*clipBox, device, leaf.widened);
    if (!rows.Miss(leaf.low, leaf.high))
        ReplayReached(leaf, device, *clipBox, rows);
}

KgrLeafRows::KgrLeafRows(KgrDevice* device, const KgrBox* clip) : device_(device), clip_(clip)
{
    if (!DrawsEveryRow(device, clip))
        plain_.emplace(*clip, device, false);
}

const KgrReachedRows& KgrLeafRows::RowsOf(const KgrIndexedLeaf& leaf)
{
    if (!leaf.widened)
        return *plain_;
    if (!widened_ || widened_->width != device_->GetLineWidth())
        widened_.emplace(*clip_, device_, true);
    return *widened_;
}

bool KgrLeafRows::Reaches(const KgrIndexedLeaf& leaf)
{
    return leaf.count > 0 && (!plain_ || !RowsOf(leaf).Miss(leaf.low, leaf.high));
}

void KgrLeafRows::Replay(const KgrIndexedLeaf& leaf)
{
    if (!plain_) {
        ReplayAll(leaf, device_, clip_);
        return;
    }
    const KgrReachedRows& rows = RowsOf(leaf);
    if (!rows.Miss(leaf.low, leaf.high))
        ReplayReached(leaf, device_, *clip_, rows);
}

void KgrLeafRows::Prefetch(const KgrIndexedLeaf& leaf) const
{
    // A band draws a record or two of most leaves: two records' words are asked for, each its head and the
    // start of its figures (its first two 64-byte cache lines). Only the rows of a leaf's first 16 records
    // are looked at: a long leaf's whole scan would cost more than the wait it saves.
    constexpr int kRecordsAsked = 2;
    constexpr std::uint32_t kRecordsRead = 16;
    if (plain_ && plain_->Miss(leaf.low, leaf.high))
        return;
    int asked = 0;
    const KgrIndexedRecord* end = leaf.records + std::min(leaf.count, kRecordsRead);
    for (const KgrIndexedRecord* record = leaf.records; record != end; ++record) {
        if (plain_ && plain_->Miss(record->low, record->high))
            continue;
        __builtin_prefetch(record->words);
        __builtin_prefetch(record->words + 16);
        if (++asked == kRecordsAsked)
            return;
    }
}

void KgrReplayChain(const KgrDisplayEntry* first, KgrDevice* device, const KgrBox* clipBox)
{
    ClipBox clip(clipBox, device->PaintedRowsBox());
    for (const KgrDisplayEntry* entry = first; entry != nullptr && entry->words != nullptr; entry = entry->next) {
        const int kind = entry->words[0] & 0x7F;
        if (kind < 1 || kind > 34)
            return;
        if (kRoutines[kind] != nullptr)
            kRoutines[kind](device, entry->words, clip);
    }
}
