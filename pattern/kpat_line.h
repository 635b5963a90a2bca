// KpatLine (type code 22): the straight conductor segment of a board, a line from P1 to P2 drawn with a
// round pen of `width`, whose two ends can be pushed outwards or pulled inwards by an end extension in
// percent of the half width. The drawing modes turn it into outline records (round caps, square ends, joins
// with the next segment of a path), the proximity and crossing code treat it as an oblong of its width.
//
// Terms: d = P2 - P1, L = |d|, n the unit left normal (-d.y, d.x) / L (left and right looking from P1 to
// P2), hw = width / 2 as a real. The outline operations move each end by k = extension / 100 * hw along
// the line (outwards for a positive extension); the crossing tests by round(width * extension / 100).
// Every coordinate result is rounded half away from zero; cap radii are trunc(hw + 0.5).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_line.h"

class KgeoBox;
class KgeoCircle;
struct KpatLineFrame;
struct KpatVertex;

class KpatLine : public KgeoLine {
public:
    std::int32_t width = 0;       // pen width; 0 is a hairline
    std::int32_t extension = 0;   // end extension in percent, -100..100 through SetExtension

    KpatLine() = default;
    KpatLine(const KgeoPoint& p1, const KgeoPoint& p2, std::int32_t w, std::int32_t ext)
        : KgeoLine(p1, p2), width(w), extension(ext) {}
    KpatLine(const KgeoLine& line, std::int32_t w, std::int32_t ext) : KgeoLine(line), width(w), extension(ext) {}

    // 1 and stored when -100 <= percent <= 100; 0 and no change otherwise.
    int SetExtension(std::int32_t percent);
    KpatLine& Assign(const KpatLine& other);

    // Figure operations.
    void Transform(const KgeoAffine& t) override;             // ends mapped, width scaled by the ratio
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;  // ends' box grown by (width + 1) >> 1
    // The same box for ends and a width, without a line figure (the polyline box takes its pieces so): the
    // ends' box, each side moved out by (w + 1) >> 1 (in for a negative width, the sides then exchanged
    // where they cross), saturated at the coordinate range.
    static KgeoBoxRep BoxOf(const KgeoPoint& p1, const KgeoPoint& p2, std::int32_t w)
    {
        const std::int64_t half = KgeoClamp32((std::int64_t{w} + 1) >> 1);
        KgeoBoxRep box{KgeoClamp32(std::min(p1.x, p2.x) - half), KgeoClamp32(std::min(p1.y, p2.y) - half),
                       KgeoClamp32(std::max(p1.x, p2.x) + half), KgeoClamp32(std::max(p1.y, p2.y) + half)};
        if (box.x1 > box.x2)
            std::swap(box.x1, box.x2);
        if (box.y1 > box.y2)
            std::swap(box.y1, box.y2);
        return box;
    }
    KgeoFigure* Clone() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;     // within (width + 1) >> 1 of P1-P2
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int TypeCode() const override;

    // Round caps as arc triples: records 0-2 the start cap, 3-5 the end cap.
    void OutlineVertices(KpatVertex out[6]) const;
    void RoundCapOutline1(KpatVertex out[3]) const;   // the start cap alone
    void RoundCapOutline2(KpatVertex out[3]) const;   // the end cap alone
    // The same caps from the line's frame (its d, length and half width already worked out).
    void RoundCapOutline1(const KpatLineFrame& frame, KpatVertex out[3]) const;
    void RoundCapOutline2(const KpatLineFrame& frame, KpatVertex out[3]) const;
    // The corners of a square end beyond P2 (both P2 for a point or a hairline).
    void EndCorners(KgeoPoint* left, KgeoPoint* right) const;
    // The four corners of the square-ended outline as point records: right at P1', left at P1', left at
    // P2', right at P2'. 1, or 0 for a point or a hairline (records as the degenerate rules give).
    int ExtendedOutlineVertices(KpatVertex out[4]) const;
    // The outline records of both sides at P2 where the path turns towards `next`: the inner side one
    // point, the outer side one point or a round arc triple (room for three records per side).
    int JoinOutline(const KgeoPoint& next, KpatVertex left[3], int* leftCount, KpatVertex right[3],
                    int* rightCount) const;
    // Both mitre points at P2 towards next; 0 when the path folds back on itself.
    int MitreJoinPoints(const KgeoPoint& next, KgeoPoint* left, KgeoPoint* right) const;
    // The right-side outline point at P2 towards next: 1 with one point, or 0 with the two corners of a
    // cut mitre (or of a square end where the path folds back).
    int RightMitrePoints(const KgeoPoint& next, KgeoPoint* first, KgeoPoint* second) const;
    void SideLine1(KgeoLine& out) const;   // the left side line
    void SideLine2(KgeoLine& out) const;   // the right side line
    void SideLine(const KpatLineFrame& frame, bool left, KgeoLine& out) const;   // either, from the line's frame
    // 0 when, at the corner P2 towards next, the far corner of each segment's band lies at least half the
    // width from the other segment's centre line; 1 otherwise.
    int PointBeyondEnds(const KgeoPoint& next) const;
    // The corner at P2 with `next`, the segment that starts there, as a track outline takes it: 1 with the
    // records of JoinOutline(next.end) when that join goes on and PointBeyondEnds(next.end) is 0; 0 when the
    // outline has to close at P2 (the records are then unspecified). `own` and `nextFrame` are the frames of
    // this line and of next, so each segment's length and side offsets are worked out once for both its
    // corners.
    int JoinAndClear(const KpatLineFrame& own, const KpatLine& next, const KpatLineFrame& nextFrame, KpatVertex left[3],
                     int* leftCount, KpatVertex right[3], int* rightCount) const;

    // Crossing tests (1 when the wide line crosses or touches within the integer tolerance).
    int CrossesBox(const KgeoBox& box) const;
    int CrossesFigure(const KgeoCircle& circle) const;
    int CrossesLine(const KpatLine& other) const;

private:
    double HalfWidth() const { return width / 2.0; }
    std::int32_t CapRadius() const { return KgeoRound(HalfWidth()); }
    KpatLine Extended() const;   // the line with its ends moved by the crossing tests' extension
    int CrossesBoxPlain(const KgeoBox& box) const;
    int CrossesFigurePlain(const KgeoCircle& circle) const;
    int CrossesLinePlain(const KpatLine& other) const;
};
