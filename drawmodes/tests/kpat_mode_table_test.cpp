// Every figure kind through every mode: the records each mode writes, by kind and value, with the vertex
// records of each (p point, r rounded corner, a arc triple) and the widths the records carry.
#include "drawmodes/kpat_dsm_factory.h"

#include <map>

#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/tests/drawmodes_test_support.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"

namespace {

using ModeTable = DrawModesTest;

// "kind/value:shape" per record, shape the first letters of the vertex records (arc triples as one a).
std::string Shapes()
{
    std::string out;
    for (const StreamRecord& r : ReadStream()) {
        out += (out.empty() ? "" : " ") + std::to_string(r.kind) + "/" + std::to_string(r.value);
        if (r.kind > KpatPrimPolygon)
            continue;
        out += ":";
        for (std::size_t i = 0; i < r.vertices.size(); ++i) {
            const KpatVertex& v = r.vertices[i];
            if (v.IsArcCentre()) {
                out += "a";
                i += 2;
            } else {
                out += v.IsRoundedCorner() ? "r" : v.IsPoint() ? "p" : "?";
            }
        }
    }
    return out;
}

// Outlines close back to their start (5 points of a square); the wide mode strokes outlines (kind 0), the
// draw, photo-laser and simple modes fill them (kind 1, their closing point left out where an arc starts);
// the photo-aperture mode strokes rings and hatches them; the tone mode fills pieces and rounds pen corners
// with circles (kind 2). Square holes, lands and windows are holes (value 1).
TEST_F(ModeTable, EveryFigureThroughEveryMode)
{
    KpatSurface surface(Square(0, 0, 1000));
    KpatPolygon hole = Square(300, 300, 200);
    hole.Reverse();
    surface.AddNewWindow(hole);
    const KpatPolygon pen = Square(0, 0, 1000, 100);
    const KpatPolyline track = Track({Point(0, 0, 40), Point(1000, 0, 40), Point(1000, 1000, 40)});
    const KpatSquareHole square({0, 0}, KgeoEVector(0x40000000, 0), 400, 200, 0);
    KpatThrmRndLand land;
    land.radius = 1000;
    land.inner = 600;
    land.spokeWidth = 100;
    land.spokeCount = 2;
    KpatRectangle rectangle(KgeoRectangle({0, 0}, 1000, 600, 0.0));
    rectangle.penWidth = 100;
    const KgeoOblong oblong({0, 0}, {1000, 0}, 100);
    const KgeoOval oval({0, 0}, 100, 1000, 0.0);
    struct Figure {
        const char* name;
        KpatDsmEntry entry;
        const KgeoFigure* figure;
    };
    const Figure figures[] = {
        {"surface", KpatDsmEntry::Surface, &surface}, {"polygon", KpatDsmEntry::Polygon, &pen},
        {"track", KpatDsmEntry::Polyline, &track},    {"hole", KpatDsmEntry::SquareHole, &square},
        {"land", KpatDsmEntry::ThermalLand, &land},   {"rectangle", KpatDsmEntry::Rectangle, &rectangle},
        {"oblong", KpatDsmEntry::Oblong, &oblong},    {"oval", KpatDsmEntry::Oval, &oval},
    };
    const std::string hatch = " 0/0:pp 0/0:pp 0/0:pp 0/0:pp 0/0:pp 0/0:pp 0/0:pp 0/0:pp";
    const std::map<int, std::vector<std::string>> expected = {
        {1, {"0/0:ppppp 0/0:ppppp", "0/0:ppppp" + hatch, "0/0:ppp", "", "", "0/0:ppppp", "1/1:aa", "0/0:pp"}},
        {2, {"1/0:pppp 1/1:pppp", "1/0:rrrr", "0/0:ppp", "", "", "1/0:aaaa", "1/1:aa", "0/0:pp"}},
        {3, {"1/0:ppppp", "1/0:rrrrp 2/0 2/0 2/0 2/0", "2/0 1/0:pppp 2/0 1/0:pppp 2/0", "1/1:pppp", "1/1:aa 1/1:aa",
             "1/0:rrrrp 2/0 2/0 2/0 2/0", "1/1:aa", "2/0 1/0:pppp 2/0"}},
        {4, {"0/0:ppppp 0/1:ppppp", "0/0:prrra", "0/0:apaap", "0/1:ppppp", "0/1:aap 0/1:aap", "0/0:aaaap", "1/1:aa", "0/0:aap"}},
        {5, {"1/0:ppppp 1/1:ppppp", "1/0:prrra", "1/0:apaa", "1/1:ppppp", "1/1:aa 1/1:aa", "1/0:aaaa", "1/1:aa", "1/0:aa"}},
        {6, {"1/0:ppppp 1/1:ppppp", "1/0:prrra", "0/0:ppp", "1/1:ppppp", "1/1:aa 1/1:aa", "1/0:aaaa", "0/0:pp", "1/0:aa"}},
    };
    for (const auto& [selector, rows] : expected) {
        KpatDsmBase* mode = KpatCreateDrawingMode(selector);
        for (std::size_t k = 0; k < std::size(figures); ++k) {
            KpatDrawModeEntry(mode, figures[k].entry, *figures[k].figure);
            EXPECT_EQ(Shapes(), rows[k]) << "selector " << selector << ", " << figures[k].name;
        }
        KpatDestroyDrawingMode(mode);
    }
}

}  // namespace
