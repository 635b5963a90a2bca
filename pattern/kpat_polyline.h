// KpatPolyline (type code 25): the open, wide board polyline, a run of vertex records holding points,
// arcs with start and end widths, rounded corners and fillets: the figure of every printed track and line
// of a board. The layout model's line primitives inherit it; the drawing modes, the proximity and crossing
// code and the viewer core build and query it.
//
// Width rule of the records: a point record's width is the width of the straight piece that starts at it;
// a rounded corner's fourth word is its radius, so the width passes through it unchanged; an arc triple
// carries its own start and end widths; a fillet record keeps the fillet's width in its fourth word.
// Flags: bits 0-3 the line style (patterned lines 1-3 with the dash lengths), bits 4-7 the end style
// (1: square ends), bits 8-15 carried along. Record slots as KpatRecordStore describes; index arguments
// count records, not vertices.
#pragma once

#include <cstdint>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_figure.h"
#include "pattern/kpat_record_store.h"
#include "pattern/kpat_vertex.h"

class KgeoArc;
class KgeoBox;
class KgeoOval;
class KpatArc;
class KpatFillet;
class KpatLine;

class KpatPolyline : public KgeoFigure {
public:
    // Kinds of records as VertexKind reports them.
    enum : int {
        KindNone = 0,
        KindPoint = 1,
        KindAux = 3,
        KindFillet = 4,
        KindRounded = 5,
        KindOmitted = 6,
        KindArcCentre = 7,
        KindArcStart = 8,
        KindArcEnd = 9,
        KindAuxSub1 = 10,
        KindAuxSub2 = 12,
        KindFilletOption = 13,
    };

    std::uint16_t flags = 0;
    std::int32_t dash1 = 0;
    std::int32_t dash2 = 0;
    std::int32_t dash3 = 0;

    KpatPolyline() = default;
    explicit KpatPolyline(int capacity);                         // capacity empty slots
    KpatPolyline(const KgeoPoint* points, int count);            // point records of width 0
    // A copy of the records with partial arc triples at both ends cut back to points.
    KpatPolyline(const KpatVertex* records, int count);
    // The same copy written into the caller's block *buffer, which becomes the record array (posts 772
    // for a null buffer); the caller takes it back (DetachRecords) before the polyline is destroyed.
    KpatPolyline(const KpatVertex* records, int count, KpatVertex** buffer);
    KpatPolyline(const KpatPolyline& other);
    // The polyline rebuilt from a list of element figures (RebuildFromElements).
    explicit KpatPolyline(const KObjArray<KgeoFigure>& elements);
    KpatPolyline& operator=(const KpatPolyline& other) { return Assign(other); }
    ~KpatPolyline() override;

    // Figure operations.
    // Transforms (kpat_polyline_transform.cpp): arcs keep their widths; rotations by angles other than
    // multiples of 90 degrees and affine transforms that turn by such an angle or scale repair the tangent
    // arcs afterwards unless KHB_NO_REPAIR_TARC is set; a scaling by a factor other than 1 always does.
    // 0 when there are no records.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;    // centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;     // union of the wide elements' boxes
    KgeoFigure* Clone() const override;
    // The copy with its records in the store: a record array never freed by the copy.
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    // Queries of the wide body (kpat_polyline_queries.cpp): lines as bands of half their width (as boxes
    // for square ends on axis-parallel lines), arcs as bands or their own tapered outline, fillets as
    // their outline polygons.
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    // Proximity operations (relations/proximity/kpat_polyline_proximity.cpp): the length along the
    // records (rounded corners by their tangent arcs), the nearest point and pair of the wide elements
    // (line elements with round ends, or as their boxes with square ends on axis-parallel lines), and
    // containment of a point list in the wide body (every segment between the points).
    int Length() const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int IsEqual(const KgeoFigure& other) const override;         // same capacity, every slot word by word
    int TypeCode() const override;
    // Reverses the direction of the polyline (the extra operation after the figure interface).
    virtual int Reverse();

    // Records.
    int VertexCount() const { return store_.Count(); }
    int Capacity() const { return store_.Capacity(); }
    KpatVertex* Records() { return store_.Data(); }
    const KpatVertex* Records() const { return store_.Data(); }
    KpatVertexSpan UsedRecords() const { return store_.Used(); }
    int VertexKind(int index) const;
    KgeoPoint VertexPoint(int index) const;                      // (0x7fffffff, 0x7fffffff) when none
    KgeoPoint FirstPoint() const;
    KgeoPoint LineStartPoint() const;                            // behind a leading fillet
    KgeoPoint LastRecordPoint() const;
    // The width in effect at a record; for -1 the largest width.
    int WidthAt(int index) const;
    int MinWidth() const;                                        // smallest element width; 0 for none
    // 1 and the wide line when the polyline is two records whose smallest width is its largest width.
    int AsWideLine(KpatLine& out) const;

    // Shrinks the radius of every inner rounded corner that does not fit; a corner whose neighbours give
    // no fit loses its rounding and takes the width in effect (relations/crossing/kpat_tangent_arc_repair.cpp).
    void RepairTangentArcs();

    // Editing. Insertions answer 1, or 0 after posting 772 without memory (the polyline unchanged).
    int InsertVertex(const KpatVertex& record, int index);
    int InsertPoint(const KgeoPoint& p, int index);
    int InsertArc(const KgeoArc& arc, int index);
    int InsertPatArc(const KpatArc& arc, int index);
    int InsertFillet(const KpatFillet& fillet, int index);
    // Appends at VertexCount: that index, or -1.
    int AppendVertex(const KpatVertex& record);
    int AppendPoint(const KgeoPoint& p);
    int AppendArc(const KgeoArc& arc);
    int AppendPatArc(const KpatArc& arc);
    int InsertFigure(const KpatPolyline& other, int pos);
    int SetVertexPoint(const KgeoPoint& p, int index);
    int SetWidth(std::int32_t width, int index);                 // index -1: the whole polyline
    int Compact(int keepWidths);                                 // removes the fillet records; 0
    int Shrink();
    int Clear();
    void FreeVertices();                                         // releases the array (capacity 0)
    KpatVertex* DetachRecords();                                 // hands the array to the caller
    KpatPolyline& Assign(const KpatPolyline& other);
    // Replaces the records by a copy of `count` records in exactly `count` slots, through the figure's own
    // Alloc; the other fields stay. 1, or 0 (772 posted) without memory.
    int AssignRecords(const KpatVertex* records, int count);
    int SetFromLine(const KpatLine& line);
    int SetFromFigure(const KgeoOval& oval);
    void SetFlagNibble0(int style);
    void SetFlagNibble1(int style);
    void SetDashPattern(std::int32_t d1, std::int32_t d2, std::int32_t d3);

    // The pieces of the polyline inside an axis-parallel box, appended to the list as new polylines that
    // keep the widths of their records (a tapered arc cut by the box takes its smaller width) (the plot
    // output's clipping; kpat_polyline_clip.cpp).
    void ClipToBox(const KgeoBox& box, KObjArray<KgeoFigure>& list) const;

    // Element lists (kpat_polyline_elements.cpp): new element figures appended to the list (1, or 0 at
    // an element of an unexpected type), and the records rebuilt from such a list.
    int CollectElements(KObjArray<KgeoFigure>& list) const;
    int RebuildFromElements(const KObjArray<KgeoFigure>& list);

protected:
    // Makes the caller's array the records without copying (the reference views); never freed here.
    void BorrowRecords(KpatVertex* records, int count) { store_.Borrow(*this, records, count); }

private:
    int Insert(const KpatVertex* records, int n, int index);
    int SetAllWidths(std::int32_t width);
    void CopyTrimmed(const KpatVertex* records, int count, KpatVertex* out, int* written) const;

    KpatRecordStore store_;
};

// The width in effect at a record of a polyline's records, or for index -1 the largest width (the last
// record left out when lastExcluded is 1). A bad index posts 770 and answers 0.
int KpatVertexWidthAt(int index, int count, const KpatVertex* records, int lastExcluded);

// Distance from the polyline's wide body to an arc, 0 when they touch or cross (the crossing code's touch
// test); 0x7fffffff for a polyline without elements.
int KpatWidePolylineDistanceToArc(const KpatPolyline& polyline, const KgeoArc& arc);

// 1 when the height of the triangle a, b, c over its longest side exceeds one database unit.
int KpatPointsNotCollinear(KgeoPoint a, KgeoPoint b, KgeoPoint c);
