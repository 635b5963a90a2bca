// Figures of every kind the proximity relations measure, made at random around a centre for the table and
// invariant tests, the fuzz target's seeds and the benchmarks: each kind at a size of about `scale` units,
// its shape and place drawn from the generator. Nothing here measures; the tests do.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"

namespace proximity_test {

// The kinds made here (a board arc twice: uniform and tapered; a board polygon with and without pen).
enum Kind : int {
    // The values index the name table in KindName by position, so a kind added here needs its name
    // at the same place there. kKindCount must stay last: it sizes that table and bounds its
    // index.
    kArc, kBox, kCircle, kDot, kDonut, kLine, kOblong, kPolyline, kPolygon, kRectangle, kOval, kPatArc,
    kTaperedArc, kPatLine, kPatPolyline, kPatPolygon, kPenPolygon, kSurface, kPatRectangle, kSquareHole,
    kThrmRndLand, kThrmSqrLand, kMeshPlane, kTanArc, kKindCount
};

inline const char* KindName(int kind)
{
    static const char* const names[kKindCount] = {
        "Arc", "Box", "Circle", "Dot", "Donut", "Line", "Oblong", "Polyline", "Polygon", "Rectangle", "Oval",
        "PatArc", "TaperedArc", "PatLine", "PatPolyline", "PatPolygon", "PenPolygon", "Surface", "PatRectangle",
        "SquareHole", "ThrmRndLand", "ThrmSqrLand", "MeshPlane", "TanArc"};
    // kKindCount itself falls outside the range and gives "?", as does a negative value.
    return kind >= 0 && kind < kKindCount ? names[kind] : "?";
}

// Makes random figures from one seeded engine. Each draw advances that engine, so a figure depends
// on the seed and on everything drawn before it: adding, dropping or reordering a draw changes all
// later figures. Calls share no other state except evenWidths, which is read whenever a width is
// drawn.
class Maker {
public:
    explicit Maker(std::uint32_t seed) : rng_(seed) {}

    // Both ends are included, and lo must not exceed hi.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // A width or pen width: even when evenWidths is set (half of it then the same by every rounding rule).
    int Width(int lo, int hi)
    {
        // The draw is the same whether or not it is then made even, so evenWidths does not shift
        // the later draws.
        const int w = Uniform(lo, hi);
        // Clearing the lowest bit rounds down: 7 becomes 6. An odd lo could thus be undercut by
        // one, which the bounds of 0 and 2 used below avoid.
        return evenWidths ? w & ~1 : w;
    }

    // Set it before calling Make. It reaches only what is drawn through Width; radii and sides
    // drawn through Uniform may still be odd.
    bool evenWidths = false;
    double Angle() { return std::uniform_real_distribution<double>(0.0, 6.283185307179586)(rng_); }
    // The reach holds per axis, so the point lies in a square about c and can be up to 1.41 times
    // reach away.
    KgeoPoint Near(const KgeoPoint& c, int reach) { return {c.x + Uniform(-reach, reach), c.y + Uniform(-reach, reach)}; }

    // A convex polygon of n points about c (radius s), counter-clockwise.
    std::vector<KgeoPoint> Ring(const KgeoPoint& c, int s, int n)
    {
        std::vector<KgeoPoint> points;
        const double a0 = Angle();
        for (int i = 0; i < n; ++i) {
            const double a = a0 + 6.283185307179586 * i / n;
            // Corners alternate between 0.6 s and s: for s = 1000 they lie at 600, 1000, 600 and
            // so on. With an odd n the first and last corners, which are neighbours, both lie at
            // 0.6 s.
            const double r = s * (0.6 + 0.4 * (i % 2));
            points.push_back({c.x + static_cast<int>(r * std::cos(a)), c.y + static_cast<int>(r * std::sin(a))});
        }
        return points;
    }

    // The caller owns the result. A scale of at least 12 keeps every range below in order; the
    // tightest is the spoke width of the lands, 2 to s / 6. A kind without a case of its own gives
    // a tangent arc.
    std::unique_ptr<KgeoFigure> Make(int kind, const KgeoPoint& c, int s)
    {
        switch (kind) {
        case kArc: return std::make_unique<KgeoArc>(c, s, Angle(), Angle(), static_cast<std::uint16_t>(Uniform(0, 1)));
        case kBox: return std::make_unique<KgeoBox>(Near(c, s), Near(c, s));
        case kCircle: return std::make_unique<KgeoCircle>(c, Uniform(s / 4, s));
        case kDot: return std::make_unique<KgeoDot>(Near(c, s));
        case kDonut: {
            const int outer = Uniform(s / 2, s);
            // The inner size depends on the outer one, which is why that is drawn first: an outer
            // of 1000 allows 250 to 750, so the ring never closes.
            return std::make_unique<KgeoDonut>(c, outer, Uniform(outer / 4, outer * 3 / 4));
        }
        case kLine: return std::make_unique<KgeoLine>(Near(c, s), Near(c, s));
        case kOblong: return std::make_unique<KgeoOblong>(Near(c, s), Near(c, s), Width(2, s / 3));
        case kPolyline: {
            std::vector<KgeoPoint> p;
            // The count is drawn once, in the loop's initialiser, giving 2 to 5 points.
            for (int i = Uniform(2, 5); i > 0; --i)
                p.push_back(Near(c, s));
            return std::make_unique<KgeoPolyline>(p.data(), static_cast<int>(p.size()));
        }
        case kPolygon: {
            const std::vector<KgeoPoint> p = Ring(c, s, Uniform(3, 7));
            return std::make_unique<KgeoPolygon>(p.data(), static_cast<int>(p.size()));
        }
        case kRectangle: return std::make_unique<KgeoRectangle>(c, Uniform(s / 4, s), Uniform(s / 4, s), Angle());
        case kOval: {
            const int w = Uniform(s / 4, s / 2);
            // The second size exceeds the first by at least 1, so the two are never equal.
            return std::make_unique<KgeoOval>(c, w, w + Uniform(1, s), Angle());
        }
        case kPatArc:
        case kTaperedArc: {
            const KgeoArc arc(c, Uniform(s / 2, s), Angle(), Angle(), static_cast<std::uint16_t>(Uniform(0, 1)));
            const int w = Width(2, s / 4);
            // A tapered arc ends at least 2 wider than it starts. The second width is drawn only
            // for that kind.
            return std::make_unique<KpatArc>(arc, w, kind == kPatArc ? w : w + Width(2, s / 4));
        }
        case kPatLine: return std::make_unique<KpatLine>(Near(c, s), Near(c, s), Width(2, s / 3), 0);
        case kPatPolyline: {
            auto p = std::make_unique<KpatPolyline>(8);
            for (int i = Uniform(2, 4); i > 0; --i)
                p->AppendPoint(Near(c, s));
            p->SetWidth(Width(2, s / 4), -1);
            return p;
        }
        case kPatPolygon:
        case kPenPolygon: {
            const std::vector<KgeoPoint> p = Ring(c, s, Uniform(3, 6));
            auto polygon = std::make_unique<KpatPolygon>(p.data(), static_cast<int>(p.size()));
            if (kind == kPenPolygon)
                polygon->penWidth = Width(2, s / 5);
            return polygon;
        }
        case kSurface: return SurfaceWithWindow(c, s);
        case kPatRectangle: {
            auto r = std::make_unique<KpatRectangle>(KgeoRectangle(c, Uniform(s / 2, s), Uniform(s / 2, s), Angle()));
            r->penWidth = Width(0, s / 5);
            return r;
        }
        case kSquareHole: {
            // Both components need the same angle, which makes the vector 1000 long in any
            // direction.
            const double a = Angle();
            return std::make_unique<KpatSquareHole>(c, KgeoEVector(std::cos(a) * 1000.0, std::sin(a) * 1000.0),
                                                    Uniform(s / 2, s), Uniform(s / 2, s), Uniform(0, s / 5));
        }
        case kThrmRndLand: return Land<KpatThrmRndLand>(c, s);
        case kThrmSqrLand: return Land<KpatThrmSqrLand>(c, s);
        // The surface is a temporary that dies at the end of this statement, so the plane must not
        // keep a reference to it.
        case kMeshPlane: return std::make_unique<KpatMeshPlane>(*SurfaceWithWindow(c, s), KpatMeshGrid{});
        case kTanArc:
        default: {
            // One leg runs s to the right, the other s up and at most s sideways, so they meet at
            // 45 to 135 degrees and are never parallel. Even at 45 degrees with the largest
            // radius, s / 3, the tangent points lie about 0.8 s from the corner, still on the
            // legs.
            const KgeoPoint corner = Near(c, s / 4);
            return std::make_unique<KpatTanArc>(corner, Uniform(s / 8, s / 3), KgeoPoint{corner.x + s, corner.y},
                                                KgeoPoint{corner.x + Uniform(-s, s), corner.y + s}, Width(0, s / 6));
        }
        }
    }

private:
    std::unique_ptr<KpatSurface> SurfaceWithWindow(const KgeoPoint& c, int s)
    {
        // At least four corners keep the window inside the outline. For s = 1200 a window corner
        // lies at most 150 + 200 = 350 from c on each axis, about 495 away, while the nearest
        // outline edge, with five corners, is about 582 away. A triangle would have an edge only
        // 360 away.
        const std::vector<KgeoPoint> outline = Ring(c, s, Uniform(4, 6));
        auto surface = std::make_unique<KpatSurface>(outline.data(), static_cast<int>(outline.size()));
        const KgeoPoint w{c.x + Uniform(-s / 8, s / 8), c.y + Uniform(-s / 8, s / 8)};
        surface->AddNewWindow(KgeoBox(w.x - s / 6, w.y - s / 6, w.x + s / 6, w.y + s / 6));
        return surface;
    }

    // Serves both thermal lands, which only need to share these field names.
    template <typename ThermalLand>
    std::unique_ptr<KgeoFigure> Land(const KgeoPoint& c, int s)
    {
        auto land = std::make_unique<ThermalLand>();
        land->centre = c;
        land->radius = Uniform(s / 2, s);
        // Half the radius, rounded down, so the inner size stays below the outer one.
        land->inner = land->radius / 2;
        land->spokeWidth = Width(2, s / 6);
        land->spokeCount = static_cast<std::int16_t>(Uniform(1, 8));
        land->spokeAngle = static_cast<std::int16_t>(Uniform(0, 7));
        return land;
    }

    std::mt19937 rng_;
};

}  // namespace proximity_test
