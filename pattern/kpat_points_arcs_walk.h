// The wide walk of records that hold only points and arc triples (no fillets, no rounded corners), taken
// straight from the records: the elements KpatWideVertexItr hands out for them, in its order and with its
// widths, without its element stack. Most board lines are of this kind; their box and their outline are
// made from these elements, and the walk's own set-up would cost more than the records' reading.
//
// The elements: from the first point (or the end of a leading arc) a straight piece to each point, with the
// width of the record it starts at; before each later arc triple a piece to the arc's start (a piece of no
// length right after another arc takes the arc's start width), then the arc; a lone point is a piece from
// itself to itself. An arc triple that cannot be read ends the walk.
//
// A start or end record whose triple begins before it (damaged records: a point record with arc flags) is
// read as that triple, and the walk goes on three records past it. When that is past the last record the
// wide walk ends there, handing out neither the piece before the arc nor the arc; the polyline box has
// always taken both. The caller says which it needs.
#pragma once

#include <cstdint>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_vertex.h"

// True when every record is a point or an arc record: the records the walk below is for.
inline bool KpatOnlyPointsAndArcs(KpatVertexSpan records)
{
    constexpr std::uint16_t kCorner = KpatVertexFillet | KpatVertexRounded;
    for (const KpatVertex& r : records) {
        if (r.Has(kCorner))
            return false;
    }
    return true;
}

// How the walk takes a triple read from a record fewer than three records before the end (see above).
enum class KpatTripleNearEnd {
    End,    // the walk ends there, as the wide walk does
    Take,   // its piece and arc are handed out
};

// Walks non-empty records of points and arcs: piece(start, end, width) for each straight piece and
// arc(const KpatArc&) for each arc, in order. False when an arc triple could not be read or ended the walk.
template <class Piece, class Arc>
bool KpatWalkPointsAndArcs(KpatVertexSpan records, KpatTripleNearEnd nearEnd, Piece&& piece, Arc&& arc)
{
    const std::size_t end = records.size();
    KgeoPoint point{0, 0};
    std::int32_t width = 0;
    // The width word of the end record of the triple the record at index belongs to.
    auto endRecordWidth = [&](std::size_t index) {
        const KpatVertex& r = records[index];
        const int back = r.Has(KpatVertexArcStart) ? 1 : r.Has(KpatVertexArcEnd) ? 2 : 0;
        const KpatVertex* last = r.Neighbour(records, 2 - back);
        return last != nullptr ? last->width : width;
    };
    std::size_t next = 0;
    if (records[0].IsArcRecord()) {
        KpatArc first;
        if (!records[0].GetPatArc(first, records))
            return false;
        arc(static_cast<const KpatArc&>(first));
        point = first.end;
        width = endRecordWidth(0);
        next = 3;
    } else {
        point = {records[0].x, records[0].y};
        width = records[0].width;
        if (end == 1)
            piece(point, point, width);
        next = 1;
    }
    while (next < end) {
        if (records[next].IsArcRecord()) {
            KpatArc a;
            if (!records[next].GetPatArc(a, records) || (nearEnd == KpatTripleNearEnd::End && next + 3 > end))
                return false;
            const bool afterArc = records[next - 1].Has(KpatVertexArcEnd) && point == a.start;
            piece(point, a.start, afterArc ? a.startWidth : width);
            arc(static_cast<const KpatArc&>(a));
            point = a.end;
            width = endRecordWidth(next);
            next += 3;
        } else {
            const KgeoPoint to{records[next].x, records[next].y};
            piece(point, to, width);
            point = to;
            width = records[next].width;
            ++next;
        }
    }
    return true;
}
