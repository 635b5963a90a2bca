// The dash pattern of a patterned track (line kinds 1 to 3 of a board polyline) and the walk of it along
// lines and arcs, shared by the wide modes, the photo-aperture mode and the tone mode. The sequence of
// pattern lengths by line kind: 1: L1, G; 2: L1, G, L2, G; 3: L1, G, L2, G, L2, G (L1 long dash, G gap,
// L2 short dash, the polyline's three dash lengths). Pieces at even positions are dashes, at odd ones gaps;
// the position -1 before the first piece counts as a gap.
//
// The walk state carried from element to element: the position index and s, the distance from the start
// of the next element to the next piece boundary. A pattern whose cycle has no positive length (damaged
// or unset lengths) has no boundaries: every element is one dash, and so is an element that would take
// more than kMaxPieces pieces (a walk bounded by what a screen or a plotter can show, never by the data).
#pragma once

#include <functional>
#include <vector>

#include "foundation/kgeo_point.h"

class KgeoArc;
class KpatPolyline;

class KpatDashPattern {
public:
    static constexpr double kMaxPieces = 1 << 16;

    explicit KpatDashPattern(const KpatPolyline& polyline);

    int Positions() const { return static_cast<int>(lengths_.size()); }
    double LengthAt(int index) const { return lengths_[static_cast<std::size_t>(index)]; }
    // The next position (wrapping after the last).
    int Advance(int index) const { return (index + 1) % Positions(); }
    bool IsSolid() const { return !hasCycle_; }

    // Dashes along the line from a to b: dash(from, to) for each dash piece that is not empty.
    void WalkLine(const KgeoPoint& a, const KgeoPoint& b, double& s, int& index,
                  const std::function<void(const KgeoPoint&, const KgeoPoint&)>& dash) const;
    // Dashes along the arc: dash(piece, whole) for each dash piece (whole: the arc itself lies in one dash).
    // Pieces sweeping more than the arc are not handed out.
    void WalkArc(const KgeoArc& arc, double& s, int& index,
                 const std::function<void(const KgeoArc&, bool)>& dash) const;

private:
    bool TooManyPieces(double length) const;

    std::vector<double> lengths_;
    double cycle_ = 0;
    bool hasCycle_ = false;
};
