// KpatVertexItr: walks an array of vertex records and hands out its shape one element at a time: lines
// (KgeoLine, type 6), arcs (KgeoArc, 1) and fillets (KpatFillet, 32). Rounded corners are expanded on the
// way into their tangent arc, or into the straight chord when the arc is omitted. The walk is open (a
// polyline, first vertex to last) or closed (a polygon: the last element runs back to the start).
//
// Use:   for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) use(*it.Current());
// The iterator stands on its first element after construction. Elements point into the iterator's own
// scratch figures and stay valid until the next step. A step pushes the elements of one vertex on a bounded
// stack in reverse order and hands out the top; later steps pop the rest first.
//
// Derived iterators (wide and tangent-arc iterators) replace the four step operations. Every step consumes
// at least one record, hands out a pending element or closes the walk, and a record list that cannot be
// read on (a fillet whose neighbours describe none, a truncated arc triple at the start of an open walk)
// ends it, so a walk over any record list ends after at most a few steps per record.
#pragma once

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_pointer_stack.h"
#include "pattern/kpat_vertex.h"

class KpatPolygon;
class KpatTanArc;

class KpatVertexItr {
public:
    KpatVertexItr() = default;
    // Open walk over the records in use of a board polyline (a polygon's records for another figure).
    explicit KpatVertexItr(const KgeoFigure& polyline);
    // Closed walk over a polygon's records in use.
    explicit KpatVertexItr(const KpatPolygon& polygon);
    KpatVertexItr(const KpatVertex* records, int count, int closed);
    virtual ~KpatVertexItr() = default;
    KpatVertexItr(const KpatVertexItr&) = delete;
    KpatVertexItr& operator=(const KpatVertexItr&) = delete;

    // Restarts the walk: 0 for no records, else the first step's result.
    int First();
    // The next element: 1, or 0 at the end.
    int Next();
    KpatVertexItr& Advance();
    // An element is current (the walk has not gone past its end).
    bool IsValid() const { return next_ <= end_; }
    const KgeoFigure* Current() const { return element_; }
    KgeoFigure* Current() { return element_; }
    int CurrentTypeCode() const;

    // The first point of the array (the start of a leading arc triple).
    int StartPoint(KgeoPoint& out) const;
    // The last point of the array (the end of a final arc triple).
    int LastPoint(KgeoPoint& out) const;
    // The point of the vertex after the record at index: a point, the start of a following arc triple, or
    // across one fillet record the point or arc start after it. 0 when there is none.
    int NextPoint(KgeoPoint& out, int index) const;
    // Walking back from the record before index over fillet records: the first point or arc record's x, y.
    int PreviousPoint(KgeoPoint& out, int index) const;
    // Hands out the closing edge of a closed walk (once).
    void Close();

protected:
    // The four step operations: first and next step of an open walk, then of a closed walk.
    virtual int FirstOpen();
    virtual int NextOpen();
    virtual int FirstClosed();
    virtual int NextClosed();

    void SetRecords(const KpatVertex* records, int count, bool closed);
    const KpatVertex& RecordAt(int index) const { return records_[static_cast<std::size_t>(index)]; }
    KgeoPoint PointAt(int index) const { return {RecordAt(index).x, RecordAt(index).y}; }
    // The arc of the triple at index when the record is an arc record whose triple lies in the array.
    bool ArcAt(int index, KgeoArc* arc) const;
    bool IsArcAt(int index) const;
    bool IsFilletAt(int index) const { return index >= 0 && index < end_ && RecordAt(index).IsFilletRecord(); }
    // Marks a vertex consumed: current = index, previous = the current point, the line starts there.
    void Consume(int index);
    void Push(KgeoFigure* element) { pending_.Push(element); }
    // Hands out the top pending element: 1, or 0 (and the walk ends) when none is pending.
    int Emit();
    // Ends the walk: nothing current, the cursor past the end.
    int Stop();
    // The corner at index as a tangent arc from the current point to the next point; false when it stays a
    // sharp corner (no next point, or the arc does not fit its legs).
    bool CornerAt(int index, const KgeoPoint& incoming, const KgeoPoint& outgoing, std::int32_t width,
                  KpatTanArc* corner) const;
    // Rounded-corner rule: the line runs to the corner's tangent start or chord start, the corner piece is
    // pushed and the current point moves past it. Answers false for a sharp corner.
    bool ExpandCorner(int index, const KgeoPoint& outgoing, bool hasOutgoing);
    // The corner's chord (omitted arc) into chord_ or its rounding arc into arc_; false without an arc.
    bool CornerPiece(int index, const KpatTanArc& corner, bool* omitted);
    // The element that stands for a rounded corner once arc_ or chord_ holds its geometry: here the arc or
    // the chord; the tangent-arc iterators hand out the corner figure itself.
    virtual KgeoFigure* CornerElement(const KpatTanArc& corner, bool omitted);
    // Point rule: the line to the vertex, or to the corner piece of a rounded corner that has an outgoing
    // point; the cursor moves past it and the line is handed out.
    int TakePoint(int index, const KgeoPoint& outgoing, bool hasOutgoing);
    // Arc rule: the line to the arc's start (unless skipped), then the arc; the cursor moves past it.
    void TakeArc(int index, bool withLine);

    KpatVertexSpan records_;
    int current_ = 0;
    int next_ = 1;             // next record to consume; past end_ when the walk is over
    int end_ = 0;              // one past the last record in use
    KpatPointerStack pending_;
    KgeoFigure* element_ = nullptr;
    KgeoArc arc_;
    KpatFillet fillet_;
    KgeoLine line_;
    KgeoLine chord_;
    bool closed_ = false;
    int state_ = 0;            // bit 1: the closing edge of a closed walk has been handed out
    KgeoPoint previous_{0, 0};
    KgeoPoint point_{0, 0};    // where the next element starts
    KgeoPoint start_{0, 0};    // start of a closed walk
};
