// The large-board generator: see board_generator.h.
#include "testing/layout/board_generator.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_donut.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_text.h"
#include "testing/layout/board_netlist_generator.h"
#include "testing/layout/primitive_builder.h"

#include <cstdlib>
#include <random>

namespace {

// Fills a new layout database with a random but repeatable board. The entry function at the end
// opens the database, sets up the library and the board layout, then has one generator object add
// the primitives one at a time. A netlist, if asked for, comes after them because it is built from
// the primitives already there, and the caller's hook runs last before closing. The generator
// draws its choices from a single random engine, so adding, dropping or moving one draw changes
// what follows it. Lengths are in units of 100000 per millimetre.
constexpr std::int32_t kBoardWidth = 30000000;    // 300 mm
constexpr std::int32_t kBoardHeight = 20000000;   // 200 mm

// Keeps references into the board it is given, not copies, so that board must outlive it.
class Generator {
public:
    // Makes the two padstacks that all vias and pads share, so later primitives only refer to
    // them. The layer list must not be empty: the last layer index is its size minus one.
    Generator(TstLibraryBuilder& library, TstBoardLayout& board, std::uint64_t seed)
        : m_layout(*board.layout), m_layers(board.layers), m_random(seed)
    {
        KlayPadTemp* round = library.AddPadTemplate("R60");
        round->Shapes().AddCircle(KgeoCircle({0, 0}, 30000));
        KlayPadTemp* square = library.AddPadTemplate("S120");
        square->Shapes().AddOval(KgeoOval({0, 0}, 60000, 120000, 0));   // 120 long: the height runs along the angle
        const auto lastLayer = static_cast<std::uint16_t>(m_layers.size() - 1);
        m_via = library.AddPadstack("VIA30");
        m_via->AddHole(new (PkMemHeap::Of(m_via)) KlayGeoCircle(KgeoCircle({0, 0}, 15000)), 0);
        m_pin = library.AddPadstack("PIN");
        m_pin->AddHole(new (PkMemHeap::Of(m_pin)) KlayGeoCircle(KgeoCircle({0, 0}, 40000)), 0);
        for (std::uint16_t layer = 0; layer <= lastLayer; ++layer) {
            // Pads name their template by number, and 1 and 2 follow the order in which R60 and
            // S120 were added above, so that order must be kept.
            m_via->SetLayerPads(layer)->pads[1] = 1;
            m_pin->SetLayerPads(layer)->pads[1] = 2;
        }
        m_via->SetBoxes({-30000, -30000, 30000, 30000}, {-30000, -30000, 30000, 30000});
        // The boxes are written out by hand from the pad shapes: the oval is 120000 long along x
        // and 60000 high, hence 60000 and 30000 either side of the centre. Change a template and
        // its box together.
        m_pin->SetBoxes({-60000, -30000, 60000, 30000}, {-60000, -30000, 60000, 30000});
        m_lastLayer = lastLayer;
    }

    void Add()
    {
        // One roll from 0 to 99 picks the kind, and each bound is the running total of the shares:
        // 55 to 66 gives a via, 67 to 81 a pad. Of the last three values, 97 and 99 make a circle
        // and 98 a donut.
        const std::uint32_t pick = m_random() % 100;
        if (pick < 55)
            Track();
        else if (pick < 67)
            m_layout.AddPadstkRefer(Layer(), m_via, Point(), 0, 0, m_lastLayer);
        else if (pick < 82)
            m_layout.Add<KlayPadstkInst>(Layer(), m_pin, Point(), double(m_random() % 4 * 90), std::uint16_t(0), m_lastLayer);
        else if (pick < 87)
            Text();
        else if (pick < 92)
            Surface();
        else if (pick < 97)
            Hole();
        else if (pick % 2)
            m_layout.AddCircle(Layer(), KgeoCircle(Point(), 20000 + Coordinate(20000)));
        else
            m_layout.AddDonut(Layer(), KgeoDonut(Point(), 40000, 20000));
    }

private:
    KlayPrimOwner* Layer() { return m_layers[m_random() % m_layers.size()]; }
    // Gives 0 to range - 1; range must be above zero, as it is the divisor.
    std::int32_t Coordinate(std::int32_t range) { return static_cast<std::int32_t>(m_random() % std::uint32_t(range)); }
    KgeoPoint Point() { return {Coordinate(kBoardWidth), Coordinate(kBoardHeight)}; }
    // Moves each axis by -1000000 to 999999, at most 10 mm. The result is not clamped, so a track
    // that starts near an edge can run off the board.
    KgeoPoint Near(const KgeoPoint& p) { return {p.x + Coordinate(2000000) - 1000000, p.y + Coordinate(2000000) - 1000000}; }

    // The middle point of a track's arc as a designer draws one: off the chord's midpoint to the left of
    // travel, perpendicular to the chord, by a quarter of the chord (an arc of about 106 degrees whose
    // radius is 0.625 times the chord).
    static KgeoPoint Middle(const KgeoPoint& at, const KgeoPoint& next)
    {
        // The left normal of (dx, dy) is (-dy, dx), and a quarter of it is added to the midpoint:
        // from (0, 0) to (800, 0) the middle is (400, 200).
        const std::int32_t dx = next.x - at.x, dy = next.y - at.y;
        return {at.x + dx / 2 - dy / 4, at.y + dy / 2 + dx / 4};
    }
    // Whether the chord is long enough for its middle point to lie off it: else the track runs straight.
    static bool Bulges(const KgeoPoint& at, const KgeoPoint& next)
    {
        // Integer division drops the offset of a very short chord: 3 units along x give 3 / 4 = 0,
        // leaving three points in line, which define no arc. From 8 units on, the offset is at
        // least 2.
        return std::abs(next.x - at.x) >= 8 || std::abs(next.y - at.y) >= 8;
    }

    void Track()
    {
        KpatPolyline track;
        KgeoPoint at = Point();
        track.AppendPoint(at);
        const int points = 2 + int(m_random() % 4);
        for (int i = 1; i < points; ++i) {
            const KgeoPoint next = Near(at);
            // The index is tested first, so the roll for an arc is made on the first segment only
            // and later segments use up no draw for it.
            if (i == 1 && m_random() % 4 == 0 && Bulges(at, next)) {
                track.AppendArc(KgeoArc(at, Middle(at, next), next));
            } else {
                track.AppendPoint(next);
            }
            at = next;
        }
        // Four widths are possible, 10000 to 25000 in steps of 5000, or 0.1 to 0.25 mm.
        track.SetWidth(10000 + Coordinate(4) * 5000, -1);
        m_layout.AddLine(Layer(), track);
    }

    void Text()
    {
        KgeoVectorText text;
        const std::string label = "U" + std::to_string(m_random() % 1000);
        text.SetString(label.c_str());
        text.characterWidth = 100000;
        text.characterHeight = 150000;
        text.origin = Point();
        m_layout.AddText(Layer(), text, false);
    }

    void Surface()
    {
        const KgeoPoint corner = Point();
        const std::int32_t size = 500000 + Coordinate(2000000);
        KpatSurface surface(KgeoBox(corner.x, corner.y, corner.x + size, corner.y + size));
        const int windows = 1 + int(m_random() % 2);
        for (int w = 0; w < windows; ++w) {
            // Windows start at one and five eighths of the side and are a quarter of it wide, so
            // two stay inside the outline and apart: for a size of 800000 they span 100000 to
            // 300000 and 500000 to 700000 on both axes.
            const std::int32_t at = size / 8 + w * size / 2;
            surface.AddNewWindow(KgeoBox(corner.x + at, corner.y + at, corner.x + at + size / 4, corner.y + at + size / 4));
        }
        m_layout.AddSurface(Layer(), surface);
    }

    void Hole()
    {
        if (m_random() % 2)
            m_layout.AddHole(Layer(), KgeoCircle(Point(), 30000));
        else
            m_layout.AddObHole(Layer(), KgeoRectangle(Point(), 60000, 120000, 0.0));
    }

    KlayLayout& m_layout;
    std::vector<KlayPrimOwner*>& m_layers;
    std::mt19937_64 m_random;
    KlayPadstk* m_via = nullptr;
    KlayPadstk* m_pin = nullptr;
    std::uint16_t m_lastLayer = 0;
};

}  // namespace

bool TstGenerateBoard(const std::string& path, PkClassTable* classes, const TstBoardPlan& plan)
{
    LayoutDbBuilder builder(path, classes);
    // A plan without layers is refused because the generator picks a layer by a random draw modulo
    // their number.
    if (!builder.IsOpen() || plan.layers < 1)
        return false;
    builder.AddUserNames({"generator"});
    builder.AddUserPropNames({"virtualPad"});
    builder.AddHeader(KlayKindBoard);
    // Unstamped: a stamp holds the clock and the user who ran the generator, and the same plan must give
    // the same bytes whenever and by whomever it runs.
    builder.AddStatus(false);
    TstLibraryBuilder library(builder);
    TstLogicalBoard logical;
    if (plan.logicalBoard)
        logical = TstAddGeneratedLogicalBoard(builder, plan.layers, plan.primitives);
    // The logical board is copied into a plain layout record here, but both point to the same
    // layout, so the netlist step finds through logical the primitives added through board.
    TstBoardLayout board = plan.logicalBoard ? logical : TstAddBoardLayout(builder, plan.layers);
    Generator generator(library, board, plan.seed);
    for (std::int64_t i = 0; i < plan.primitives; ++i)
        generator.Add();
    if (plan.logicalBoard)
        TstAddGeneratedNetlist(logical, library, plan.seed);
    if (plan.finish)
        plan.finish(builder, board);
    return builder.Close();
}
