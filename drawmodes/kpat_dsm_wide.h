// KpatDsmWide: the drawing mode that shows board shapes with their real widths as outlines. Every wide
// line, wide arc, fillet, land, hole and area becomes the closed outline of the copper it covers: the wide
// mode writes it as an open polyline record (the device strokes it), the draw mode (KpatDsmDraw) as a polygon
// record (the device fills it). Arcs stay arcs. Outlines go to the outline emitter as one vertex list, except
// a track outline in the draw mode, which is written into the stream as its two sides are joined.
//
// Tracks are drawn in runs of equal width (kpat_wide_runs.cpp): solid runs as outlines with round or square
// ends and joins (kpat_wide_solid_round.cpp, kpat_wide_solid_square.cpp), patterned runs dash by dash
// (kpat_wide_patterned.cpp). While a track outline is built its left side grows in the base's vertex
// scratch and its right side in the second-side buffer, shared by all live wide and draw modes.
//
// Record width rule: a point record's width is its fourth word, a fillet record's its second word; an arc
// triple's start width is in its start record, its end width in its end record.
#pragma once

#include <algorithm>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"

class KgeoArc;
class KpatArc;
class KpatFillet;
class KpatLine;

// The second side of a track outline under construction: records, the count in use, and the number of
// wide and draw modes that hold it (the first allocates 1024 records, the last frees them).
class KpatSecondSide {
public:
    static KpatSecondSide& Shared();
    void Attach();
    void Detach();
    int Holders() const { return holders_; }
    KpatVertex* Records() { return records_.data(); }
    int Count() const { return count_; }
    void SetCount(int n) { count_ = n; }
    int Capacity() const { return static_cast<int>(records_.size()); }
    // Room for n more records: 1 when it grew, 0 when there was room or memory ran out.
    int Grow(int n);
    bool RoomFor(int n);
    // Appends one record (growing as needed); false (nothing written) without memory.
    bool Append(const KpatVertex& record)
    {
        if (static_cast<std::size_t>(count_) + 1 < records_.size()) {
            records_[static_cast<std::size_t>(count_++)] = record;
            return true;
        }
        return AppendGrowing(record);
    }
    // Appends n records in order, as n Append calls do: true when every one was written.
    bool AppendAll(const KpatVertex* records, int n)
    {
        if (n > 0 && static_cast<std::size_t>(count_) + static_cast<std::size_t>(n) < records_.size()) {
            KpatCopyRecords(records, n, records_.data() + count_);
            count_ += n;
            return true;
        }
        return AppendAllGrowing(records, n);
    }

private:
    bool AppendGrowing(const KpatVertex& record);
    bool AppendAllGrowing(const KpatVertex* records, int n);

    std::vector<KpatVertex> records_;
    int count_ = 0;
    int holders_ = 0;
};

// Inline: every track outline reaches it at its open, joins and close.
inline KpatSecondSide& KpatSecondSide::Shared()
{
    static thread_local KpatSecondSide side;   // one per thread, as the primitive buffer
    return side;
}

// Vertex storage that a short-lived user takes from its thread and gives back when it goes: the tracks and
// polygons of a board are drawn one after another, each with a handful of records, and a vector of their own
// for each cost an allocation or more per figure. A user that takes it while another holds it simply gets
// empty storage of its own. The records start empty.
class KpatSpareVertices {
public:
    KpatSpareVertices();
    ~KpatSpareVertices();
    KpatSpareVertices(const KpatSpareVertices&) = delete;
    KpatSpareVertices& operator=(const KpatSpareVertices&) = delete;
    std::vector<KpatVertex>& Records() { return records_; }

private:
    std::vector<KpatVertex> records_;
};

class KpatDsmWide : public KpatDsmBase {
public:
    using Emitter = void (KpatDsmBase::*)(const KpatVertex*, int, int);

    KpatDsmWide();
    ~KpatDsmWide() override;

    int ModeNumber() const override { return 3; }
    void Enter() override;
    int DrawSurface(const KpatSurface& surface) override;
    int DrawPolygon(const KpatPolygon& polygon) override;
    int DrawPolyline(const KgeoFigure& polyline) override;
    int DrawSquareHole(const KpatSquareHole& hole) override;
    int DrawThermalLand(const KpatThermalLand& land) override;
    int DrawRectangle(const KgeoRectangle& rectangle) override;
    int DrawOval(const KgeoOval& oval) override;

    // Tracks with round ends (end style 0) and square ends (end style 1) (kpat_wide_runs.cpp). A solid
    // round-ended track of plain points of one width has its runs drawn in place; WalkRoundPolyline takes
    // every track through the general walk of runs, with the same records.
    virtual void DrawRoundPolyline(const KpatPolyline& polyline);
    void WalkRoundPolyline(const KpatPolyline& polyline);
    void DrawSquarePolyline(const KpatPolyline& polyline);
    // Fillets: two that follow each other in a track, one at a round-ended and one at a square-ended track.
    virtual void DrawFilletPair(const KpatFillet& a, const KpatFillet& b);
    virtual void DrawRoundFillet(const KpatFillet& fillet);
    virtual void DrawSquareFillet(const KpatFillet& fillet);

    // Run routines.
    void DrawSolidRoundRun(const KpatVertex* records, int count);
    // The same for a run its caller has found to be plain points (no arcs, corners or fillets), at least two.
    void DrawPlainSolidRoundRun(const KpatVertex* records, int count);
    void DrawSolidSquareRun(const KpatVertex* records, int count);
    void DrawPatternedRoundRun(const KpatVertex* records, int count, const KpatPolyline& polyline);
    void DrawPatternedSquareRun(const KpatVertex* records, int count, const KpatPolyline& polyline);
    // One arc of a patterned run; s and index carry the pattern from element to element.
    void DrawPatternedArc(const KgeoArc& arc, double& s, int& index, const KpatPolyline& polyline);
    // Appends the second side, reversed, to the left chain (the vertex scratch) and empties it: false
    // (nothing appended) without memory for it.
    bool AppendReversedSecondSide();
    // Writes `count` records of a chain reversed to `out` (room for `count`): an arc triple as the reversed
    // arc, points as they are, fillet records without their flags, nothing for other records. Answers the
    // records written.
    static int WriteReversed(const KpatVertex* records, int count, KpatVertex* out);

    // A finished outline goes here with its value.
    void EmitOutline(const KpatVertex* records, int count, int value) { (this->*emitter_)(records, count, value); }
    // The left chain (vertex scratch) and the right chain (second side). A record that cannot be appended
    // (no memory) cuts the outline: ChainAppended(false) marks it so until the chains close.
    void LeftAppend(const KpatVertex& v) { ChainAppended(Buffer().AppendVertex(v)); }
    void RightAppend(const KpatVertex& v) { ChainAppended(KpatSecondSide::Shared().Append(v)); }
    void LeftAppendPoint(const KgeoPoint& p);
    void RightAppendPoint(const KgeoPoint& p);
    void ChainAppended(bool appended)
    {
        if (!appended)
            chainsCut_ = true;
    }
    // Emits the left chain (after the reversed right chain) and empties both. An outline cut short by
    // an append without memory, or whose sides cannot be joined or written for want of memory, cuts the
    // figure (kpat_primitive_buffer.h): nothing of it is written and the out-of-memory error is posted, as
    // a part of an outline, or a figure without one of its outlines, is a wrong picture.
    void CloseChains();

protected:
    void SetEmitter(Emitter emitter) { emitter_ = emitter; }
    Emitter OutlineEmitter() const { return emitter_; }
    // Writes a polygon's records as one record (kind by the emitter) closed back to its start.
    void WritePolygonRecord(const KpatPolygon& polygon, int value);

private:
    void DrawPatternedRun(const KpatVertex* records, int count, const KpatPolyline& polyline, bool square);
    void DrawFilletOutline(const KpatFillet& fillet, bool square);

    // Empties both chains and cuts the figure.
    void DropChains();

    Emitter emitter_ = &KpatDsmBase::AddVertexPolyline;
    bool chainsCut_ = false;   // a chain append of the open outline failed
};

// The record width rule of the runs.
std::int32_t KpatRecordWidth(const KpatVertex& record);
