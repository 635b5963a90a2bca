// Drawing-mode data records: encoding a primitive stream into compact figure items, and the packed form.
#include "graphics/kgr_dsm_data.h"

#include <algorithm>
#include <cstring>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_drawing_modes.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

// Length of the stream record at pos in words; 1 for a word that begins no record. An outline whose head
// the stream's end cuts short (its count not in the stream) is given the head's four words, which do not fit.
// In 64 bits: a damaged count's length overflows 32.
inline __attribute__((always_inline)) std::int64_t RecordLength(const std::int32_t* stream, int pos, int cursor)
{
    const std::int32_t kind = stream[pos];
    if (kind == 0 || kind == 1)
        return cursor - pos > 2 ? 4 + 4 * std::int64_t{std::max(stream[pos + 2], 0)} : 4;
    if (kind == 2 || kind == 3)
        return 8;
    return 1;
}

// The length of the stream record at pos when it lies wholly inside the stream, else 0.
inline __attribute__((always_inline)) int FittingLength(const std::int32_t* stream, int pos, int cursor)
{
    const std::int64_t length = RecordLength(stream, pos, cursor);
    return pos + length <= cursor ? static_cast<int>(length) : 0;
}

// The layering of a stream: `seen` a solid (polygon, circle or box of a value other than 1), `found` a
// hole after a solid. Polylines do not count.
void ScanLayers(const std::int32_t* stream, int cursor, bool* seen, bool* found)
{
    *seen = *found = false;
    for (int pos = 0, length = 0; pos < cursor && (length = FittingLength(stream, pos, cursor)) != 0; pos += length) {
        const std::int32_t kind = stream[pos];
        if (kind < 1 || kind > 3)
            continue;
        if (stream[pos + 1] != 1) {
            *seen = true;
        } else if (*seen) {
            *found = true;
            return;
        }
    }
}

// The words of the items being encoded: a vector used as a growing array whose length is kept here, so
// that writing a word is a store (the vector is only resized when it runs out of room; a scratch vector
// reused from record to record soon never does).
class ItemWords {
public:
    explicit ItemWords(std::vector<std::int32_t>& words) : words_(words), data_(words.data()), room_(words.size()) {}

    std::size_t Size() const { return n_; }
    std::int32_t* Begin() const { return data_; }
    std::int32_t* End() const { return data_ + n_; }
    // Sets the count of words to `size`, taking in words written behind the end.
    void SetSize(std::size_t size) { n_ = size; }
    std::int32_t& operator[](std::size_t i) { return data_[i]; }
    // Room for k more words behind the end: where they go (the caller writes all k).
    inline __attribute__((always_inline)) std::int32_t* Append(std::size_t k)
    {
        Reserve(k);
        std::int32_t* at = data_ + n_;
        n_ += k;
        return at;
    }
    // Makes room for k more words behind the end.
    void Reserve(std::size_t k)
    {
        if (n_ + k > room_) {
            words_.resize(std::max<std::size_t>(2 * room_, n_ + k + 256));
            data_ = words_.data();
            room_ = words_.size();
        }
    }

private:
    std::vector<std::int32_t>& words_;
    // The vector's words and size, kept here between resizes.
    std::int32_t* data_;
    std::size_t room_;
    std::size_t n_ = 0;
};

// KgrArcTripleCentre, inlined into the encoding of every arc (as are the small steps of the walk below).
inline __attribute__((always_inline)) KgeoPoint ArcTripleCentre(const KpatVertex* triple)
{
    // KgeoArc::Centre over the fields KpatReadArcTriple fills: the radius is the centre record's width,
    // the unit vector its point, the start the second record. The arc rounds each coordinate twice
    // (KgeoRoundReal, then KgeoRound of that whole number), which gives what one KgeoRound gives for every
    // double: both truncate the same sum v +- 0.5, saturate at the same limits and answer 0 for NaN.
    const double radius = triple[0].width;
    const KgeoRoundedPair centre = KgeoRoundBoth(triple[1].x + radius * triple[0].x / KgeoUnitScale,
                                                 triple[1].y + radius * triple[0].y / KgeoUnitScale);
    return {centre.x, centre.y};
}

// The seven words of an arc item: its direction, then its start, centre and end.
inline __attribute__((always_inline)) void WriteArcItem(std::int32_t* at, std::uint16_t flags, const KgeoPoint& start,
                                                        const KgeoPoint& centre, const KgeoPoint& end)
{
    const bool ccw = (flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark)) == 0;
    at[0] = KgrCompactArc | (ccw ? KgrCompactArcCcw : 0);
    at[1] = start.x;
    at[2] = start.y;
    at[3] = centre.x;
    at[4] = centre.y;
    at[5] = end.x;
    at[6] = end.y;
}

// Writes the elements of a vertex walk as runs of points and arcs: a run holds the start of each line and,
// at its end, the end of its last line; an arc closes the run before it.
class CompactWriter {
public:
    explicit CompactWriter(ItemWords& out) : out_(out) {}

    void Line(const KgeoPoint& start, const KgeoPoint& end)
    {
        if (run_ == kNone) {
            run_ = out_.Size();
            *out_.Append(1) = 0;
        }
        std::int32_t* at = out_.Append(2);
        at[0] = start.x;
        at[1] = start.y;
        lastEnd_ = end;
    }

    void Arc(const KgeoArc& arc)
    {
        KgeoPoint centre;
        arc.ReferencePoint(&centre);
        CloseRun();
        WriteArcItem(out_.Append(7), arc.flags, arc.start, centre, arc.end);
        lastEnd_ = arc.end;
    }

    void Finish()
    {
        if (run_ != kNone) {
            std::int32_t* at = out_.Append(2);
            at[0] = lastEnd_.x;
            at[1] = lastEnd_.y;
            CloseRun();
        }
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void CloseRun()
    {
        if (run_ != kNone)
            out_[run_] = KgrCompactRun | static_cast<std::int32_t>((out_.Size() - run_ - 1) / 2);
        run_ = kNone;
    }

    ItemWords& out_;
    std::size_t run_ = kNone;   // index of the open run's header word
    KgeoPoint lastEnd_{0, 0};
};

// CompactWriter's items for the plain walk below, written behind `at` where the caller has made room for
// every word the walk can write: the writer is a cursor and the open run's header word, which stay in
// registers through the walk (most records of a board are outlines that take this walk).
class PlainWriter {
public:
    explicit PlainWriter(std::int32_t* at) : at_(at) {}

    // Behind the last word written.
    std::int32_t* End() const { return at_; }

    inline __attribute__((always_inline)) void Line(const KgeoPoint& start, const KgeoPoint& end)
    {
        OpenRun();
        at_[0] = start.x;
        at_[1] = start.y;
        at_ += 2;
        lastEnd_ = end;
    }

    // The lines from `from` through each of n plain point records in turn: one block for the run.
    inline __attribute__((always_inline)) void LinesThrough(const KgeoPoint& from, const KpatVertex* points, int n)
    {
        OpenRun();
        at_[0] = from.x;
        at_[1] = from.y;
        for (int k = 0; k + 1 < n; ++k) {
            at_[2 * k + 2] = points[k].x;
            at_[2 * k + 3] = points[k].y;
        }
        at_ += 2 * static_cast<std::ptrdiff_t>(n);
        lastEnd_ = KgeoPoint{points[n - 1].x, points[n - 1].y};
    }

    // An arc triple of records (centre record, start, end) read in place: the centre is the arc's own
    // (KgeoArc::Centre), worked out here from the triple's words without making the arc.
    inline __attribute__((always_inline)) void ArcTriple(const KpatVertex* triple)
    {
        CloseRun();
        const KgeoPoint end{triple[2].x, triple[2].y};
        WriteArcItem(at_, triple[0].ValueHalf(), KgeoPoint{triple[1].x, triple[1].y}, ArcTripleCentre(triple), end);
        at_ += 7;
        lastEnd_ = end;
    }

    inline __attribute__((always_inline)) void Finish()
    {
        if (run_ != nullptr) {
            at_[0] = lastEnd_.x;
            at_[1] = lastEnd_.y;
            at_ += 2;
            CloseRun();
        }
    }

private:
    // A run's header word is left for CloseRun to fill in with the run's count of points.
    inline __attribute__((always_inline)) void OpenRun()
    {
        if (run_ == nullptr)
            run_ = at_++;
    }

    inline __attribute__((always_inline)) void CloseRun()
    {
        if (run_ != nullptr)
            *run_ = KgrCompactRun | static_cast<std::int32_t>((at_ - run_ - 1) / 2);
        run_ = nullptr;
    }

    std::int32_t* at_;
    std::int32_t* run_ = nullptr;   // the open run's header word
    KgeoPoint lastEnd_{0, 0};
};

// A plain point record, and the centre record of an arc triple that lies whole in the records (from i):
// the records the plain walk below takes without the general iterator.
inline __attribute__((always_inline)) bool IsPlainPoint(const KpatVertex& record)
{
    return record.FlagHalf() == KpatVertexPoint;
}

inline __attribute__((always_inline)) bool IsPlainArcAt(const KpatVertex* records, int i, int count)
{
    const std::uint16_t flags = records[i].FlagHalf();
    return (flags & KpatVertexArc) != 0 && (flags & (KpatVertexArcStart | KpatVertexArcEnd)) == 0 && i + 2 < count;
}

// The elements of the vertex walk (kpat_vertex_itr.h) over plain records (plain points, and arc triples
// that start with their centre record and lie whole in the records), in its order: a line to every point
// (from the first point or the end of the arc before), a line to every arc's start before the arc (none
// before an arc that opens the walk), and on a closed walk the closing line back to the start. Exceptions
// as the iterator has them: one point gives a line to itself; a closed walk of two points gives the one
// line between them. False at the first record that is not plain, with part of the walk written.
bool PlainWalk(const KpatVertex* records, int count, bool closed, PlainWriter& writer)
{
    auto pointAt = [records](int i) { return KgeoPoint{records[i].x, records[i].y}; };
    KgeoPoint point, start;
    int i = 0;
    if (IsPlainPoint(records[0])) {
        point = start = pointAt(0);
        if (count == 1) {
            writer.Line(point, point);
            return true;
        }
        if (closed && count == 2 && IsPlainPoint(records[1])) {
            writer.Line(point, pointAt(1));
            return true;
        }
        i = 1;
    } else if (IsPlainArcAt(records, 0, count)) {
        writer.ArcTriple(records);
        start = pointAt(1);
        point = pointAt(2);
        i = 3;
    } else {
        return false;
    }
    while (i < count) {
        if (IsPlainPoint(records[i])) {
            int end = i + 1;
            while (end < count && IsPlainPoint(records[end]))
                ++end;
            writer.LinesThrough(point, records + i, end - i);
            point = pointAt(end - 1);
            i = end;
        } else if (IsPlainArcAt(records, i, count)) {
            writer.Line(point, pointAt(i + 1));
            writer.ArcTriple(records + i);
            point = pointAt(i + 2);
            i += 3;
        } else {
            return false;
        }
    }
    if (closed)
        writer.Line(point, start);
    return true;
}

// Appends the runs and arcs of a vertex walk.
void AppendCompactPoints(const KpatVertex* records, int count, bool closed, ItemWords& out)
{
    if (count > 0) {
        // The plain walk writes at most 4 words a record and 6 more (a run header and two points for each
        // point run, seven words and the line before for each arc, the closing line and the last point).
        out.Reserve(4 * static_cast<std::size_t>(count) + 8);
        PlainWriter plain(out.End());
        if (PlainWalk(records, count, closed, plain)) {
            plain.Finish();
            out.SetSize(static_cast<std::size_t>(plain.End() - out.Begin()));
            return;
        }
    }
    CompactWriter writer(out);
    for (KpatVertexItr it(records, count, closed ? 1 : 0); it.IsValid(); it.Next()) {
        const KgeoFigure* element = it.Current();
        if (element == nullptr)
            break;
        if (element->TypeCode() == KgeoTypeArc) {
            writer.Arc(*static_cast<const KgeoArc*>(element));
        } else if (element->TypeCode() == KgeoTypeLine) {
            const auto* line = static_cast<const KgeoLine*>(element);
            writer.Line(line->start, line->end);
        }
    }
    writer.Finish();
}

// The polyline or polygon item of the stream record at `record` (kind 0 or 1), in the layer; false when
// the outline is too long for one item (its words are then left behind the end).
bool AppendOutline(const std::int32_t* record, std::int32_t layer, ItemWords& out)
{
    const std::size_t head = out.Size();
    *out.Append(1) = 0;
    AppendCompactPoints(reinterpret_cast<const KpatVertex*>(record + 4), record[2], record[0] == 1, out);
    out[head] = KgrItemHeader(record[0] == 0 ? KgrItemPolyline : KgrItemPolygon, layer, out.Size() - head - 1);
    return out[head] != 0;
}

void AppendItem(std::int32_t type, std::int32_t layer, const std::int32_t* words, int n, ItemWords& out)
{
    std::int32_t* at = out.Append(1 + static_cast<std::size_t>(n));
    at[0] = KgrItemHeader(type, layer, static_cast<std::size_t>(n));
    std::copy(words, words + n, at + 1);
}

// KgrEncodeItems' answer for a stream it cannot encode, with the error posted.
std::size_t RefuseItems()
{
    KReportSevereError(KgeoStatusNoMemory);
    return KgrItemsRefused;
}

}  // namespace

// The items of a primitive stream, written to the start of out (the points of a polyline or polygon
// straight after their header word): their count of words. Out may be left longer.
std::size_t KgrEncodeItems(const std::int32_t* stream, int cursor, std::vector<std::int32_t>& words)
{
    if (stream == nullptr || cursor <= 0)
        return 0;
    ItemWords out(words);
    // Most streams are one outline (a track's) that fills them: one record is never layered, so the scan
    // for layers is left out.
    if ((stream[0] == 0 || stream[0] == 1) && FittingLength(stream, 0, cursor) == cursor)
        return AppendOutline(stream, 0, out) ? out.Size() : RefuseItems();
    bool seen = false, found = false;
    ScanLayers(stream, cursor, &seen, &found);
    for (int pos = 0, length = 0; pos < cursor && (length = FittingLength(stream, pos, cursor)) != 0; pos += length) {
        const std::int32_t kind = stream[pos];
        if (kind < 0 || kind > 3)
            continue;   // a word that begins no record, perhaps the stream's last
        const std::int32_t value = stream[pos + 1];
        const std::int32_t layer = !found ? 0 : value != 0 ? KgrItemHole : KgrItemSolid;
        const std::int32_t* data = stream + pos + 4;
        if (kind == 0 || kind == 1) {
            const std::int32_t polylineLayer = found || seen ? KgrItemSolid : 0;
            if (!AppendOutline(stream + pos, kind == 0 ? polylineLayer : layer, out))
                return RefuseItems();
        } else if (kind == 2) {
            const KgrCircle circle(KgeoPoint{data[0], data[1]}, data[2]);
            AppendItem(KgrItemCircle, layer, circle.Pack(), 4, out);
        } else if (kind == 3) {
            const KgrBox box(KgeoBox(data[0], data[1], data[2], data[3]));
            AppendItem(KgrItemBox, layer, box.Pack(), 5, out);
        }
    }
    return out.Size();
}

KgeoPoint KgrArcTripleCentre(const KpatVertex* triple)
{
    return ArcTripleCentre(triple);
}

KgrDsmData::KgrDsmData(KpatDsmBase*, std::int32_t)
{
    header = KgrDsmHeader;
    int cursor = 0;
    const std::int32_t* stream = KgrPrimitiveStream(&cursor);
    Encode(stream, cursor);
}

KgrDsmData::KgrDsmData(const std::int32_t* stream, int cursor)
{
    header = KgrDsmHeader;
    Encode(stream, cursor);
}

KgrDsmData::KgrDsmData(const std::int32_t* words)
    : count(std::max(words[1], 0)), x1(words[2]), y1(words[3]), x2(words[4]), y2(words[5]), flags(words[6]),
      packed_(words + 7)
{
    header = words[0];
}

void KgrDsmData::Encode(const std::int32_t* stream, int cursor)
{
    owned_.clear();
    const std::size_t words = KgrEncodeItems(stream, cursor, owned_);
    refused_ = words == KgrItemsRefused;
    owned_.resize(refused_ ? 0 : words);
    owned_.shrink_to_fit();
    count = static_cast<std::int32_t>(owned_.size());
}

int KgrDsmData::Overlaps(const KgrBox& clip) const
{
    return KgrExtentOverlaps(x1, y1, x2, y2, clip);
}

namespace {

// The packed words of the drawing-mode records of a thread, valid until its next Pack, as the shared
// scratch of the other records is. Every word is written by Pack: nothing is cleared first.
thread_local std::int32_t packedWords[10];

}  // namespace

const std::int32_t* KgrDsmData::Pack() const
{
    std::int32_t* w = packedWords;
    w[0] = header;
    w[1] = count;
    w[2] = x1;
    w[3] = y1;
    w[4] = x2;
    w[5] = y2;
    w[6] = flags;
    return w;
}

void KgrDsmData::CopyPayload(std::int32_t* out) const
{
    if (count > 0)
        std::memcpy(out, Data(), sizeof(std::int32_t) * static_cast<std::size_t>(count));
}

void KgrDsmData::SetExtent(const KgeoBoxRep& box)
{
    std::int32_t extent[4];
    KgrDsmExtent(box, extent);
    x1 = extent[0];
    y1 = extent[1];
    x2 = extent[2];
    y2 = extent[3];
}

// ---- Mesh planes ----

KgrMeshPlane::KgrMeshPlane(KpatDsmBase* mode, std::int32_t shift) : KgrDsmData(mode, shift)
{
    header = 0x4A2;
}

KgrMeshPlane::KgrMeshPlane(const std::int32_t* stream, int cursor) : KgrDsmData(stream, cursor)
{
    header = 0x4A2;
}

KgrMeshPlane::KgrMeshPlane(const std::int32_t* words) : KgrDsmData(words)
{
    packed_ = words + 10;
    std::memcpy(&rows_, words + 8, sizeof rows_);
}

const std::int32_t* KgrMeshPlane::Pack() const
{
    std::int32_t* w = const_cast<std::int32_t*>(KgrDsmData::Pack());
    w[7] = 0;   // reserved
    static_assert(sizeof rows_ <= 2 * sizeof(std::int32_t), "the rows' address fits two words");
    std::memcpy(w + 8, &rows_, sizeof rows_);
    return w;
}
