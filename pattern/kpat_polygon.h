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
#include <memory>
#include <vector>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_figure.h"
#include "pattern/kpat_record_store.h"
#include "pattern/kpat_vertex.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoPolyPoints;
class KpatPolyline;
class KpatTanArc;
struct KpatCrossPoint;
struct KpatCutRange;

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
    // The outline described by a list of elements (SetFromElements).
    explicit KpatPolygon(const KObjArray<KgeoFigure>& elements);
    KpatPolygon& operator=(const KpatPolygon& other) { return Assign(other); }
    ~KpatPolygon() override;

    // Figure operations.
    // Transforms (kpat_polygon_transform.cpp): 0 when there are no records. Rotations by other angles than
    // multiples of 90 degrees, affine transforms that turn by such an angle or scale, and every scaling
    // by a factor other than 1 repair the tangent arcs afterwards (KpatTangentArcRepairEnabled switches
    // the first two off). Mirrors clear OrientationKnown except MirrorPoint.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;    // centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;     // KpatVertexBoundingBox of the records
    KgeoFigure* Clone() const override;
    // The copy with its records in the store: a record array never freed by the copy.
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    // Measures (kpat_polygon_measures.cpp). Distances measure the pen outline when penWidth > 0 (the
    // outline grown by half the pen width); containment ignores the pen.
    double Area() const override;                               // |SignedArea|
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    // Nearest points (relations/crossing/kpat_outline_nearest.cpp): 0 and the point itself when the
    // polygon contains it, else the nearest point of the (pen) outline.
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;
    // Appends an arc as a record triple: the index of its first record, or -1.
    virtual int AppendVertex(const KgeoArc& arc);
    // Cleans the outline by a mask of repairs (kpat_polygon_repair.cpp): 0x01 duplicate points, 0x02 also
    // collinear points, 0x04 tangent-arc check and vertex repair, 0x08 tangent-arc repair, 0x0100 strict
    // collinear pass, 0x8000 a rounded first corner moved away from the start. Repairs remembered in the
    // flags are skipped. 1, or 0 when there are no records or a pass leaves none.
    virtual int Repair(int mask);
    // Turns arcs marked as tangent arcs back into rounded corners where their neighbours allow it.
    virtual int RestoreRoundedCorners();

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

    // Measures.
    double SignedArea() const;                                   // positive counter-clockwise
    // Signed area below 0; for any polygon but a window also at 0.
    int IsClockwise() const;
    int TangentArcAt(int index, KgeoArc& out) const;             // the rounded corner's tangent arc
    // The arc of the triple an arc record belongs to, or a rounded corner's tangent arc: 1, else 0.
    int ArcAt(KgeoArc& out, int index) const;
    int RotatedCrossings(int elements, const KgeoPoint& p) const;
    int DistanceToArc(const KgeoArc& arc) const;
    // The nearest point of the (pen) outline to a point, and the nearest pair between it and a polyline:
    // the distance, 0x7fffffff when the outline has no segment or arc (the output then untouched).
    int NearestOutlinePoint(const KgeoPoint& p, KgeoPoint* nearest) const;
    int NearestOutlinePair(const KgeoPoint* points, int count, KgeoBoxRep* pair) const;
    // The crossings of this outline with another (self 1: with itself), appended to out (null: counted);
    // see relations/crossing/kpat_outline_cross.h.
    int OutlineCrossPoints(const KpatPolygon& other, int offsetA, int offsetB, std::vector<KpatCrossPoint>* out,
                           int self) const;

    // Record clean-ups (kpat_polygon_repair.cpp).
    // Clears the rounding of the point record at index (-1: of every record that is not an arc record);
    // an arc record posts 770 and answers 0.
    int NormalizeVertices(int index);
    // Replaces arcs that are not whole circles by their chords: clockwise ones with a radius below
    // clockwiseLimit, counter-clockwise ones below counterClockwiseLimit; then Shrink.
    int FlattenSmallArcs(int clockwiseLimit, int counterClockwiseLimit);

    // The inset outline for the crossing tests (relations/crossing/kpat_inset_outline.h) appended to out:
    // a copy of the outline (a surface's repaired when its duplicate, collinear and orientation repairs are
    // not all done), made clockwise. 1, or 0 (nothing written) for no records or a repair leaving fewer
    // than three.
    int InsetOutline(std::vector<KpatVertex>& out) const;
    // The pen outline (relations/crossing/kpat_pen_outline.h) of a copy repaired with mask 0x13: the
    // outline grown by (penWidth + 1) >> 1 with round corners. Null without a pen width, with
    // NoPenOutline set, or when nothing comes out.
    std::unique_ptr<KpatPolygon> PenOutline() const;
    // Region operations (relations/crossing/kpat_region_entries.h). 1 when the outline is not one simple
    // region: its winding numbers span more than one step, or (mode 1) it touches itself; 1 also for an
    // outline that gives no curves.
    int IsRegionComplex(int mode) const;
    // This outline (a surface's with its windows) less the figures of the list, the pieces appended to
    // out (pattern/kpat_region_front.cpp). 1.
    int Subtract(const KObjArray<KgeoFigure>& figures, KObjArray<KgeoFigure>& out) const;
    // The outline cut at the line y between two of its crossings with it (relations/crossing/
    // kpat_surface_splits.h): the part above into upper, the part below into lower. The outer outline sets
    // the range of the cut (the first pair of crossings whose middle lies inside); a window is cut at its
    // first and last crossing within the range. 0 when it does not meet the line.
    int SplitAtLine(KpatPolyline& upper, KpatPolyline& lower, std::int32_t y, KpatCutRange& range) const;

    // Element lists (kpat_polygon_elements.cpp).
    // Appends a new copy of every element of the tangent-arc walk (lines, arcs, KpatTanArc, KpatOmitTanArc);
    // 0 at an element of another kind (the copies made so far stay).
    int CollectElements(KObjArray<KgeoFigure>& list) const;
    // Replaces the records by the outline of a list of such elements: arcs as triples, lines by their
    // start points (unless the previous element already ends there), tangent arcs as rounded corners. 0
    // (770 posted) at an element of another kind.
    int SetFromElements(const KObjArray<KgeoFigure>& list);
    // The rounded corner at index as a tangent-arc description from its neighbouring vertices; 1, or 0
    // when the index or the record does not qualify.
    int WideSegmentAt(KpatTanArc& out, int index) const;
    // The outline (of the pen outline with a pen width) as a closed polyline of width 0: its first point
    // appended at its end, a rounded first corner entered at the start of its tangent arc. 1.
    int ToPolyline(KpatPolyline& out) const;
    // The outline with its corners and pen resolved for filling: rounded corners as tangent arcs, convex
    // sharp corners rounded by half the pen width, arcs as board arcs of the pen width. 1, or 0 for no
    // records.
    int ResolveTangentArcs(KpatPolygon& out) const;

    // Tangent-arc repair passes (relations/crossing/kpat_tangent_arc_repair.cpp).
    // Shrinks the radius of every rounded corner that does not fit its edges; 0 next to an edge of length 0.
    void RepairTangentArcs();
    // Appends the index of every record that cannot be drawn; 1 when none was found.
    int CheckTangentArcs(std::vector<std::int32_t>& list) const;
    // Repairs the records the check reported: arcs become segments, corners are clamped.
    int RepairVertices(const std::vector<std::int32_t>& list);

protected:
    // The copy of CopyInto: slots, flags and pen width, the slots in a block of the store.
    KpatPolygon(const KpatPolygon& other, KgeoFigureStore& store);
    // Makes the caller's array the records without copying (the reference views); never freed here.
    void BorrowRecords(KpatVertex* records, int count) { store_.Borrow(*this, records, count); }

private:
    int Insert(const KpatVertex* records, int n, int index);

    KpatRecordStore store_;
};

// 1 when the directions from a to b and from a to c differ by pi within 0.001.
int KpatIsStraightAngle(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c);

// The record slots of a board polyline-like figure (type code 25) or polygon (26 to 28, 43) that are in
// use; none for other figures.
KpatVertexSpan KpatRecordsOf(const KgeoFigure& figure);
