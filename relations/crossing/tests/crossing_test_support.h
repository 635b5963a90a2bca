// Sample figures of every kind for the crossing, touch and clearance tests: SampleFigure(code, c, s) is a
// figure of that type code about the point c, about s units in size, whose material covers c (rings are
// placed so that c lies in their copper, curves and lines pass through c). Line-like kinds run along the
// diagonal of the box c +- s, so that a small figure in a corner of that box is near in box terms only.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"

namespace crossing_test {

// Every type code that a relation meets, plain and board figures.
inline const std::vector<int> kSampleCodes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 17,
                                              22, 25, 26, 27, 28, 29, 32, 33, 35, 36, 43, 49, 50};

// c + (dx, dy), rounded and held inside the 32-bit range.
inline KgeoPoint At(const KgeoPoint& c, double dx, double dy)
{
    const auto clamp = [](double v) { return static_cast<std::int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0)); };
    return {clamp(c.x + dx), clamp(c.y + dy)};
}

template <class Land>
std::unique_ptr<KgeoFigure> ThermalLand(const KgeoPoint& c, int s)
{
    auto land = std::make_unique<Land>();
    const double d = 0.75 * s / std::sqrt(2.0);   // c at 45 degrees from the centre, between two spokes
    land->centre = At(c, -d, -d);
    land->radius = s;
    land->inner = s / 2;
    land->spokeAngle = 0;
    land->spokeCount = 4;
    land->spokeWidth = s / 8;
    return land;
}

inline std::unique_ptr<KgeoFigure> SampleFigure(int code, const KgeoPoint& c, int s)
{
    const KgeoPoint diagonal[3] = {At(c, -s, -s), c, At(c, s, s)};
    const KgeoPoint square[4] = {At(c, -s, -s), At(c, -s, s), At(c, s, s), At(c, s, -s)};
    const int h = s / 2;
    switch (code) {
    case 1: return std::make_unique<KgeoArc>(At(c, -s, 0), s, -std::numbers::pi / 2, std::numbers::pi / 2, 0);
    case 2: return std::make_unique<KgeoBox>(At(c, -s, -s), At(c, s, s));
    case 3: return std::make_unique<KgeoCircle>(c, s);
    case 4: return std::make_unique<KgeoDot>(c);
    case 5: return std::make_unique<KgeoDonut>(At(c, -0.75 * s, 0), s, h);
    case 6: return std::make_unique<KgeoLine>(diagonal[0], diagonal[2]);
    case 7: return std::make_unique<KgeoVectorText>(At(c, -s, -h), "AB", s, s, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    case 8: return std::make_unique<KgeoOblong>(diagonal[0], diagonal[2], s / 10);
    case 9: return std::make_unique<KgeoPolyline>(diagonal, 3);
    case 10: return std::make_unique<KgeoPolygon>(square, 4);
    case 11: return std::make_unique<KgeoSurface>(KgeoPolygon(square, 4));
    case 12: return std::make_unique<KgeoWindow>(KgeoPolygon(square, 4));
    case 13: return std::make_unique<KgeoRectangle>(c, 2 * s, s, 0.3);
    case 14: return std::make_unique<KgeoOval>(c, h, 2 * s, 0.4);
    case 17: {
        KgeoArc arc(At(c, -s, 0), s, -std::numbers::pi / 2, std::numbers::pi / 2, 0);
        return std::make_unique<KpatArc>(arc, s / 10, s / 10);
    }
    case 22: return std::make_unique<KpatLine>(diagonal[0], diagonal[2], s / 10, 0);
    case 25: {
        auto p = std::make_unique<KpatPolyline>(diagonal, 3);
        p->SetWidth(s / 10, -1);
        return p;
    }
    case 26: {
        auto p = std::make_unique<KpatPolygon>(square, 4);
        return p;
    }
    case 27: case 43: {
        auto surface = std::make_unique<KpatSurface>(square, 4);
        // A window in one corner, away from c.
        const KgeoPoint hole[4] = {At(c, 0.6 * s, 0.6 * s), At(c, 0.9 * s, 0.6 * s), At(c, 0.9 * s, 0.9 * s),
                                   At(c, 0.6 * s, 0.9 * s)};
        surface->AddNewWindow(hole, 4);
        if (code == 27)
            return surface;
        return std::make_unique<KpatMeshPlane>(*surface, KpatMeshGrid{});
    }
    case 28: return std::make_unique<KpatWindow>(square, 4);
    case 29: {
        auto r = std::make_unique<KpatRectangle>(KgeoRectangle(c, 2 * s, s, 0.3));
        r->penWidth = s / 10;
        return r;
    }
    case 32: {
        auto f = std::make_unique<KpatFillet>();
        f->start = At(c, -h, 0);
        f->direction = At(c, s, 0);
        f->tipRadius = s / 3;
        f->length = h;
        f->width = s / 6;
        return f;
    }
    case 33: return std::make_unique<KpatSquareHole>(c, KgeoEVector(1, 0), 2 * s, s, s / 10);
    case 35: return ThermalLand<KpatThrmRndLand>(c, s);
    case 36: return ThermalLand<KpatThrmSqrLand>(c, s);
    case 49: return std::make_unique<KpatTanArc>(c, h, At(c, -s, 0), At(c, 0, s), 0);
    case 50: return std::make_unique<KpatOmitTanArc>(c, h, At(c, -s, 0), At(c, 0, s), 0);
    default: return nullptr;
    }
}

}  // namespace crossing_test
