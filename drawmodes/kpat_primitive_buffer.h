// KpatPrimitiveBuffer: the buffer of a thread (one per thread) into which its drawing modes write the
// primitive records of the figure they draw, and from which the device, the display list and the figure code read
// them back right after the call. It also holds the scratch areas the modes share: the vertex scratch
// (outlines under construction, the tool outline of KpatDsmBase::DrawPolygonWithArcs) and the point scratch
// (the crossing points of one scan line of a hatch fill).
//
// Stream of 32-bit words from 0 to the cursor. Each record starts with a header of four words:
//   word 0  kind: 0 open polyline, 1 closed polygon, 2 circle, 3 box
//   word 1  value: 0 solid or outline, 1 hole (square holes, oblongs, windows, thermal-land pieces)
//   word 2  count of vertex records (kinds 0 and 1); not used by kinds 2 and 3
//   word 3  not used
// then, for kinds 0 and 1, count vertex records of four words each (KpatVertex: flags, x, y, width; a
// polygon closes from its last record back to its first), for kind 2 centre x, centre y, radius, not used,
// for kind 3 x1, y1, x2, y2. A record is 4 + 4 count words (kinds 0, 1) or 8 words (kinds 2, 3) long.
//
// Life cycle: the first live mode (KpatDsmBase) allocates the buffer with its start sizes (1024 stream
// words, 1024 vertex records, 64 points); the last one destroyed frees it. The stream grows in blocks of 64
// words, the vertex scratch in steps of 64 records; nothing shrinks while a mode lives. A growth that fails
// leaves the buffer as it was. One buffer per thread: a mode draws into the buffer of the thread it was
// made on, one drawing operation at a time.
//
// A figure is written whole or not at all. A record the stream finds no room for (no memory, or a size no
// figure can have) cuts the figure: the stream is emptied, the out-of-memory error (772, severe) is posted
// once, and every later record is refused until the next figure begins (BeginFigure, called by a mode's
// entry outside a batch). A part of a figure would be a wrong picture; a missing figure comes with its error.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/kgeo_point.h"
#include "pattern/kpat_vertex.h"

// Record kinds and values of the stream.
enum : std::int32_t {
    KpatPrimPolyline = 0,
    KpatPrimPolygon = 1,
    KpatPrimCircle = 2,
    KpatPrimBox = 3,
};
enum : std::int32_t {
    KpatPrimSolid = 0,
    KpatPrimHole = 1,
};

// Copies n records: the groups of one to three records that outlines append one after another are copied
// record by record, longer runs as a block.
inline void KpatCopyRecords(const KpatVertex* from, int n, KpatVertex* to)
{
    switch (n) {
    case 3:
        to[2] = from[2];
        [[fallthrough]];
    case 2:
        to[1] = from[1];
        [[fallthrough]];
    case 1:
        to[0] = from[0];
        return;
    default:
        std::copy(from, from + n, to);
    }
}

class KpatPrimitiveBuffer {
public:
    static constexpr int kStartStreamWords = 1024;
    static constexpr int kStartVertices = 1024;
    static constexpr int kStartPoints = 64;
    static constexpr int kStreamBlock = 64;
    static constexpr int kVertexStep = 64;
    static constexpr int kHeaderWords = 4;

    static KpatPrimitiveBuffer& Shared();

    // Live modes: the first Attach allocates, the last Detach frees. An Attach whose allocation fails throws
    // std::bad_alloc with nothing allocated and the count unchanged.
    void Attach();
    void Detach();
    int LiveModes() const { return liveModes_; }

    // The stream.
    const std::int32_t* Words() const { return stream_.data(); }
    std::int32_t* Words() { return stream_.data(); }
    int Cursor() const { return cursor_; }
    void SetCursor(int cursor) { cursor_ = cursor; }
    int StreamCapacity() const { return static_cast<int>(stream_.size()); }
    // Enlarges the stream by `blocks` blocks: 1 when done or for blocks <= 0, 0 (unchanged) without memory.
    int GrowStream(int blocks);
    // Makes room for `words` more words behind the cursor: true when they fit (growing as needed). False
    // when the figure is cut, or is cut now because they cannot fit (no memory, or a count no figure can
    // have: negative, or past 2^30 words more). Wide, so that callers count a record's words unclipped.
    bool RoomFor(std::int64_t words)
    {
        // Inline while the stream has room: every outline asks before it is written.
        if (!cut_ && words >= 0 && std::int64_t{cursor_} + words < StreamCapacity())
            return true;
        return RoomForGrowing(words);
    }

    // A new figure: the stream emptied and the cut of the last one forgotten.
    void BeginFigure()
    {
        cursor_ = 0;
        cut_ = false;
    }
    // Cuts the figure being written (see above): the stream emptied, the error posted the first time.
    void CutFigure();
    bool FigureCut() const { return cut_; }
    // Takes back the records from word `from` on; the stream of a cut figure stays empty.
    void TakeBackTo(int from)
    {
        if (!cut_)
            cursor_ = from;
    }

    // The vertex scratch.
    KpatVertex* Vertices() { return vertices_.data(); }
    int VertexCapacity() const { return static_cast<int>(vertices_.size()); }
    int VerticesUsed() const { return verticesUsed_; }
    void SetVerticesUsed(int n) { verticesUsed_ = n; }
    // Makes room for n more records behind the used ones: 1 when it grew, 0 when there was room already or
    // memory ran out.
    int ReserveVertices(int n);
    // The same answered as whether the n records fit now.
    bool VertexRoomFor(int n);
    // Appends one record (growing as needed); false (nothing written) without memory. Inline for the
    // common case of room to spare: outlines append their records one at a time.
    bool AppendVertex(const KpatVertex& record)
    {
        if (static_cast<std::size_t>(verticesUsed_) + 1 < vertices_.size()) {
            vertices_[static_cast<std::size_t>(verticesUsed_++)] = record;
            return true;
        }
        return AppendVertexGrowing(record);
    }
    // Appends n records in order, as n AppendVertex calls do: true when every one was written.
    bool AppendVertices(const KpatVertex* records, int n)
    {
        if (n > 0 && static_cast<std::size_t>(verticesUsed_) + static_cast<std::size_t>(n) < vertices_.size()) {
            KpatCopyRecords(records, n, vertices_.data() + verticesUsed_);
            verticesUsed_ += n;
            return true;
        }
        return AppendVerticesGrowing(records, n);
    }

    // The point scratch of the scan fills.
    std::vector<KgeoPoint>& Points() { return points_; }

private:
    KpatPrimitiveBuffer() = default;
    void Allocate();
    void Free();
    // RoomFor when the stream has no room as it is (or the figure is cut, or the count is no figure's).
    bool RoomForGrowing(std::int64_t words);
    bool AppendVertexGrowing(const KpatVertex& record);
    bool AppendVerticesGrowing(const KpatVertex* records, int n);

    std::vector<std::int32_t> stream_;
    int cursor_ = 0;
    bool cut_ = false;
    std::vector<KpatVertex> vertices_;
    int verticesUsed_ = 0;
    std::vector<KgeoPoint> points_;
    int liveModes_ = 0;
};

// Inline: the modes reach the buffer at every figure, outline and record.
inline KpatPrimitiveBuffer& KpatPrimitiveBuffer::Shared()
{
    // One per thread: display lists are built on several threads at once, each with draw modes of its own.
    static thread_local KpatPrimitiveBuffer buffer;
    return buffer;
}

// Grows a record array holding `used` records so that n more fit, by (n / 64 + 1) x 64 records: 1 when it
// grew, 0 when there was room already, memory ran out or n is no count a figure can have.
int KpatGrowRecords(std::vector<KpatVertex>& records, int used, int n);

// Length in words of the stream record at pos (of a stream of `cursor` words): 4 + 4 count for kinds 0
// and 1, 8 for kinds 2 and 3; 0 for a word that begins no record or a record that runs past the cursor.
int KpatPrimitiveRecordLength(const std::int32_t* words, int pos, int cursor);
