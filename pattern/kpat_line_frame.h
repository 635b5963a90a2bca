// KpatLineFrame: the measures of one segment of a track that its caps and both its joins share, worked out
// once per segment rather than at each corner. d = P2 - P1; L is KgeoHypot(d) (the corner and clearance
// tests divide by it); the root sqrt(dx^2 + dy^2) is what the side points divide by (the two differ on exact
// diagonals, where KgeoHypot takes its sqrt 2 path). The offsets are those of the points half the width to
// either side of the centre line: the side points (o, from the root) and the clearance test's band corners
// (c, from L). Each value is formed by the same expression as where it is used, so the doubles are the same.
#pragma once

#include <cmath>

#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_line.h"

struct KpatLineFrame {
    double dx = 0.0, dy = 0.0;   // d
    double length = 0.0;         // KgeoHypot(dx, dy)
    double root = 0.0;           // sqrt(dx^2 + dy^2)
    double hw = 0.0;             // width / 2
    // hw dy / root, hw dx / root: the left side point at P is (P.x - ox, P.y + oy), the right (P.x + ox, P.y - oy)
    double ox = 0.0, oy = 0.0;
    double cx = 0.0, cy = 0.0;   // hw dy / L, hw dx / L

    KpatLineFrame() = default;
    // A segment of length 0 keeps offsets of 0 (its side points are the point itself).
    explicit KpatLineFrame(const KpatLine& line)
        : dx(line.Dx()), dy(line.Dy()), length(KgeoHypot(dx, dy)), root(std::sqrt(dx * dx + dy * dy)),
          hw(line.width / 2.0)
    {
        if (root == 0.0)
            return;
        ox = hw * dy / root;
        oy = hw * dx / root;
        if (length == root) {
            cx = ox;
            cy = oy;
        } else {
            cx = hw * dy / length;
            cy = hw * dx / length;
        }
    }

    // The side offsets of this direction for another half width h: (h dy / root, h dx / root), 0 for a
    // segment of length 0.
    void OffsetsFor(double h, double* x, double* y) const
    {
        if (h == hw || root == 0.0) {
            *x = ox;
            *y = oy;
            return;
        }
        *x = h * dy / root;
        *y = h * dx / root;
    }
    // The clearance offsets of this direction for another half width h: (h dy / L, h dx / L).
    void ClearanceFor(double h, double* x, double* y) const
    {
        if (h == hw) {
            *x = cx;
            *y = cy;
            return;
        }
        *x = h * dy / length;
        *y = h * dx / length;
    }
};
