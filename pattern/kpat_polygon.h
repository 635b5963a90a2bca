// KpatPolygon (type code 26): the closed board outline, a polygon whose vertices are vertex records, so
// that its edges may be lines, arcs (record triples) and rounded corners. Surfaces and their holes, the
// reference views and the board, area and plane primitives of the layout model are built on it; the drawing
// modes, the plot code and the proximity, crossing and region code read it.
//
// Records in use form a prefix of the slots (KpatRecordStore); an arc occupies three consecutive records
// and every operation steps over a triple as a whole. Every change of the records clears the repair flags
// (mirrors and reversal clear only OrientationKnown). penWidth draws the outline that wide when above 0.
// Insertions grow the slots by exactly the records inserted, unless the slot at the index is free.
#pragma once

#include <cstdint>

#include "geometry/kgeo_figure.h"
#include "pattern/kpat_record_store.h"
#include "pattern/kpat_vertex.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoPolyPoints;

class KpatPolygon : public KgeoFigure {
public:
    // Flags word: repairs done, orientation known, no pen outline of its own.
    enum : std::int32_t {
        RepairedDuplicates = 0x01,
        RepairedCollinear = 0x02,
        RepairedVertices = 0x04,
        RepairedTangentArcs = 0x08,
        OrientationKnown = 0x10,
        NoPenOutline = 0x4000,
    };

    std::int32_t flags = 0;
    std::int32_t penWidth = 0;

    KpatPolygon() = default;
    explicit KpatPolygon(int count);                             // count empty slots
    KpatPolygon(const KgeoPoint* points, int count);             // one point record per point
    KpatPolygon(const KpatVertex* records, int count);           // a copy of the records
    // A copy of the records written into the caller's block *buffer, which becomes the record array; the
    // caller takes it back (DetachRecords) before the polygon is destroyed.
    KpatPolygon(const KpatVertex* records, int count, KpatVertex** buffer);
    explicit KpatPolygon(const KgeoPolyPoints& points);
    explicit KpatPolygon(const KgeoBox& box);                    // (x2, y2), (x2, y1), (x1, y1), (x1, y2)
    explicit KpatPolygon(const KgeoCircle& circle);              // one whole-circle arc triple, clockwise
    KpatPolygon(const KpatPolygon& other);                       // every slot, flags and pen width
    KpatPolygon(const KpatPolygon& other, KpatVertex** buffer);
    KpatPolygon& operator=(const KpatPolygon& other) { return Assign(other); }
    ~KpatPolygon() override;

    // Figure operations.
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;    // centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;     // KpatVertexBoundingBox of the records
    KgeoFigure* Clone() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    // Appends an arc as a record triple: the index of its first record, or -1.
    virtual int AppendVertex(const KgeoArc& arc);

    // Records.
    int VertexCount() const { return store_.Count(); }
    int Capacity() const { return store_.Capacity(); }
    KpatVertex* Records() { return store_.Data(); }
    const KpatVertex* Records() const { return store_.Data(); }
    KpatVertexSpan UsedRecords() const { return store_.Used(); }

    // Inserts one record before index (0 <= index <= capacity); 1, or 0 (772 posted without memory).
    int InsertRecord(const KpatVertex& record, int index);
    int InsertPoint(const KgeoPoint& p, int index);
    // Inserts an arc triple before index; 0 for a bad index or without memory (nothing posted).
    int InsertVertex(const KgeoArc& arc, int index);
    int AppendRecord(const KpatVertex& record);                  // the new index, or -1
    int AppendPoint(const KgeoPoint& p);
    // Removes the record (a whole triple for an arc record); 1, or 0 for a bad index.
    int RemoveVertex(int index);
    // Inserts the records in use of a board polyline (type code 25) or another polygon before index.
    int InsertFigure(const KgeoFigure& polyline, int index);
    int InsertPolygon(const KpatPolygon& other, int index);
    int AppendFigure(const KgeoFigure& polyline);
    int AppendPolygon(const KpatPolygon& other);
    KpatPolygon& Assign(const KpatPolygon& other);
    // Replaces the records by a copy of `count` records in exactly `count` slots, through the figure's own
    // Alloc (so a derived figure's heap serves them even when its constructor calls this); flags 0. 1, or
    // 0 (772 posted) without memory.
    int AssignRecords(const KpatVertex* records, int count);
    int Shrink();                                                // the count, 0 for none or no memory
    void FreeRecords();                                          // releases the array (capacity 0)
    KpatVertex* DetachRecords();                                 // hands the array to the caller
    // Reverses the records in use (arcs rebuilt reversed); capacity = count. 0 without memory.
    int Reverse();
    // The same over every slot, in place (all slots must be in use).
    int ReverseAll();

    // Queries.
    KgeoPoint VertexPoint(int index) const;                      // (0x7fffffff, 0x7fffffff) outside
    int GetVertexPoint(KgeoPoint& out, int index) const;
    int IsSinglePoint() const;
    int FirstPoint(KgeoPoint& out) const;
    int LastPoint(KgeoPoint& out) const;

private:
    int Insert(const KpatVertex* records, int n, int index);

    KpatRecordStore store_;
};

// The record slots of a board polyline-like figure (type code 25) or polygon (26 to 28, 43) that are in
// use; none for other figures.
KpatVertexSpan KpatRecordsOf(const KgeoFigure& figure);
