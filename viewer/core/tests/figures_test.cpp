// Figures into the display list: every type code a reader can hand over is stored as the record of its
// kind and leaves something to draw (the geometry surface and the board line included, and a code with no
// record of its own by its points or box); a dot becomes its target; a clearance goes in twice, filled
// and outlined.
#include "viewer/core/khbv_figures.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "graphics/kgr_recording_device.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"
#include "viewer/core/khbv_draw_mode.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Make = std::function<std::unique_ptr<KgeoFigure>()>;

// Corners of a square of side 1000, walked up the left side first. The first corner is not
// repeated at the end, so the count passed with it is 4. The polyline, polygon and surface rows
// share it.
const KgeoPoint kSquare[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};

// Serves the dimension types that have a first and a second tip and need nothing more. Each
// instantiation is a plain function that converts to Make, so the table names it without a lambda.
// The angle dimension also needs its feet set and is built in its own row.
template <class Dimension>
std::unique_ptr<KgeoFigure> TwoTipDimension()
{
    auto dimension = std::make_unique<Dimension>(1);
    dimension->first.tip = {0, 0};
    dimension->second.tip = {1000, 0};
    return dimension;
}

// The square land's row casts this result down to KpatThermalLand without a check, so the figure
// made here must stay a type derived from it, although the return type says only KgeoFigure.
std::unique_ptr<KgeoFigure> Thermal()
{
    auto land = std::make_unique<KpatThrmRndLand>();
    land->centre = {0, 0};
    land->radius = 500;
    land->inner = 300;
    land->spokeWidth = 100;
    return land;
}

std::unique_ptr<KgeoFigure> Mesh()
{
    // Static, because the grid takes a pointer to this byte and the plane is used after the
    // function has returned; a local array would be gone by then.
    static std::uint8_t bits[1] = {0xE0};
    KpatMeshGrid grid;
    grid.origin = {40, 30};
    grid.pitch = 40;
    grid.diameter = 10;
    grid.bitmap = bits;
    // Both sizes and the bytes per row describe the one-byte array above and must change along
    // with it: 1 byte in all at 1 byte a row makes a single row.
    grid.bitmapSize = grid.bitmapBlockSize = 1;
    grid.bytesPerRow = 1;
    grid.holeShape = KpatMeshRound;
    grid.arrangement = KpatMeshFourPoints;
    return std::make_unique<KpatMeshPlane>(KpatSurface(KgeoBox(0, 0, 200, 100)), grid);
}

// One figure of every type code the readers emit, and one the display list has no record for, with the
// kind of the record it is stored as (the last of a dot's target, a geometry surface's outline): a plain
// record of its own (an oval's is an oblong's), a drawing-mode record (31), the mesh plane's (34), or for
// the kind without one its points as a polyline.
struct EachFigure {
    // Checked against the made figure's own TypeCode() before anything is stored.
    int type;
    // Compared with the low seven bits of the first word of the stored record.
    int kind;
    // A factory instead of a figure, so that rows can be copied and each call makes a new figure;
    // a pointer to a derived figure converts to the base pointer on return.
    Make make;
};

std::vector<EachFigure> EveryFigure()
{
    // The two text rows capture this by value: their factories run after this function has
    // returned, when a reference to the local would dangle.
    KpatDimText text;
    text.main.SetString("10");
    text.main.characterHeight = 100;
    text.main.characterWidth = 70;
    return {
        {KgeoTypeArc, 7, [] { return std::make_unique<KgeoArc>(KgeoPoint{0, 0}, 500, 0.0, 1.5, 0); }},
        {KgeoTypeBox, 5, [] { return std::make_unique<KgeoBox>(0, 0, 1000, 500); }},
        {KgeoTypeCircle, 6, [] { return std::make_unique<KgeoCircle>(KgeoPoint{0, 0}, 500); }},
        {KgeoTypeDot, 4, [] { return std::make_unique<KgeoDot>(KgeoPoint{0, 0}); }},
        {KgeoTypeDonut, 13, [] { return std::make_unique<KgeoDonut>(KgeoPoint{0, 0}, 500, 200); }},
        {KgeoTypeLine, 4, [] { return std::make_unique<KgeoLine>(KgeoPoint{0, 0}, KgeoPoint{1000, 0}); }},
        {KgeoTypeText, 12,
         [] {
             auto t = std::make_unique<KgeoVectorText>();
             t->SetString("AB");
             t->characterHeight = 200;
             t->characterWidth = 140;
             return t;
         }},
        {KgeoTypeOblong, 14,
         [] { return std::make_unique<KgeoOblong>(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, 200); }},
        {KgeoTypePolyline, 9, [] { return std::make_unique<KgeoPolyline>(kSquare, 4); }},
        {KgeoTypePolygon, 10, [] { return std::make_unique<KgeoPolygon>(KgeoBox(0, 0, 1000, 1000)); }},
        {KgeoTypeSurface, 10,
         [] {
             auto s = std::make_unique<KgeoSurface>(KgeoPolyPoints(kSquare, 4));
             const KgeoPoint hole[] = {{200, 200}, {200, 400}, {400, 400}, {400, 200}};
             s->AddWindow(KgeoPolyPoints(hole, 4));
             return s;
         }},
        {KgeoTypeRectangle, 31, [] { return std::make_unique<KgeoRectangle>(KgeoPoint{0, 0}, 1000, 500, 0.3); }},
        {KgeoTypeOval, 14, [] { return std::make_unique<KgeoOval>(KgeoPoint{0, 0}, 1000, 500, 0.0); }},
        {KgeoTypePatLine, 31,
         [] { return std::make_unique<KpatLine>(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, 100, 0); }},
        {KgeoTypePatPolyline, 31,
         [] {
             auto p = std::make_unique<KpatPolyline>(kSquare, 4);
             p->SetWidth(100, -1);
             return p;
         }},
        {KgeoTypePatPolygon, 31, [] { return std::make_unique<KpatPolygon>(kSquare, 4); }},
        {KgeoTypePatSurface, 31,
         [] {
             // The round window spans 300 to 700 on both axes, wholly inside the 0 to 1000 box.
             auto s = std::make_unique<KpatSurface>(KgeoBox(0, 0, 1000, 1000));
             s->AddNewWindow(KgeoCircle({500, 500}, 200));
             return s;
         }},
        {KgeoTypePatRectangle, 31,
         [] { return std::make_unique<KpatRectangle>(KgeoRectangle({0, 0}, 1000, 500, 0.0)); }},
        {KgeoTypePatSquareHole, 31,
         [] { return std::make_unique<KpatSquareHole>(KgeoPoint{0, 0}, KgeoEVector(1.0, 0.0), 800, 400, 50); }},
        {KgeoTypePatThrmRndLand, 31, Thermal},
        {KgeoTypePatThrmSqrLand, 31,
         [] { return std::make_unique<KpatThrmSqrLand>(static_cast<const KpatThermalLand&>(*Thermal())); }},
        {KgeoTypePatLinearDimension, 31, TwoTipDimension<KpatLinearDimension>},
        {KgeoTypePatDiameterDimension, 31, TwoTipDimension<KpatDiameterDimension>},
        {KgeoTypePatRadiusDimension, 31, TwoTipDimension<KpatRadiusDimension>},
        {KgeoTypePatAngleDimension, 31,
         [] {
             // Both feet lie at the origin and the tips on the x and y axes, so the two arms
             // enclose a right angle.
             auto a = std::make_unique<KpatAngleDimension>(1);
             a->first.foot = {0, 0};
             a->first.tip = {1000, 0};
             a->second.foot = {0, 0};
             a->second.tip = {0, 1000};
             return a;
         }},
        {KgeoTypePatDimText, 31, [text] { return std::make_unique<KpatDimText>(text); }},
        {KgeoTypePatDimLeaderText, 31,
         [text] {
             auto l = std::make_unique<KpatDimLeaderText>(text);
             l->arrow.tip = {0, 0};
             l->firstPoint = {500, 500};
             l->secondPoint = {1000, 500};
             return l;
         }},
        {KgeoTypePatMeshPlane, 34, Mesh},
        {KgeoTypePatArc, 9,
         [] { return std::make_unique<KpatArc>(KgeoArc(KgeoPoint{0, 0}, 500, 0.0, 1.5, 0)); }},
    };
}

// Member order matters: the list is built with the context's address, so the context is declared
// before it and outlives it. In the initializer of the mode, the comma operator sets the resource
// directory first and then creates the mode, whose pointer is the value kept.
class FiguresTest : public ::testing::Test {
protected:
    // Texts are drawn in the fonts of the resource directory beside the tests.
    FiguresTest() : list_(&context_, 3), mode_((KhbvUseResourceDirectory(), KhbvCreateDrawMode()))
    {
        context_.AddDevice(&device_);
    }
    ~FiguresTest() override
    {
        // The device is declared after the context and so is destroyed before it; taking it out
        // here keeps the context from holding a pointer to a dead device.
        context_.RemoveDevice(&device_);
        // The mode is a raw pointer, so no member destructor would release it.
        KgrDestroyMode(mode_);
    }

    // The drawing calls of one (key1, key2, pass).
    std::size_t Drawn(int key1, int key2, int pass)
    {
        // Drops the calls of earlier drawings, so the count is of this drawing alone.
        device_.Clear();
        // The box reaches far beyond the coordinates given to the figures, which stay within 1000
        // of the origin.
        list_.DrawThreeKeys(&device_, key1, key2, pass, KgeoBox(-100000, -100000, 100000, 100000));
        return device_.Calls().size();
    }

    KgrContext context_;
    KgrDisplayList list_;
    KgrRecordingDevice device_;
    KpatDsmBase* mode_;
};

}  // namespace

TEST_F(FiguresTest, EveryFigureTheReadersEmitDraws)
{
    // Set before any drawing, and wide enough for the table's coordinates of at most 1000.
    ASSERT_EQ(device_.SetWorldBox(KgeoBox(-2000, -2000, 2000, 2000)), 0);
    // Each figure gets a key of its own (the arc 3, the box 4, and so on), so a drawing by key
    // counts that figure's calls only.
    int key = 3;
    for (const auto& [type, kind, make] : EveryFigure()) {
        const std::unique_ptr<KgeoFigure> figure = make();
        // Catches a row whose factory makes another type than the row names; the checks below
        // would otherwise report under the wrong code.
        ASSERT_EQ(figure->TypeCode(), type);
        const auto* stored = reinterpret_cast<const std::int32_t*>(
            KhbvAddFigureToDisplayList(list_, key, 1, *figure, false, mode_));
        ASSERT_NE(stored, nullptr) << "type code " << type;
        // The mask drops the bits above the kind: a first word ending in 0x9F gives 0x1F, which is
        // 31.
        EXPECT_EQ(stored[0] & 0x7F, kind) << "type code " << type;
        EXPECT_GT(Drawn(key, 1, 1), 0u) << "type code " << type;
        ++key;
    }
}

TEST_F(FiguresTest, DotIsATargetAndClearanceComesTwice)
{
    ASSERT_EQ(device_.SetWorldBox(KgeoBox(-300000, -300000, 300000, 300000)), 0);
    const KgeoDot dot({0, 0});
    KhbvAddFigureToDisplayList(list_, 3, 1, dot, false, mode_);
    // Called for what it leaves in the device; the text is copied out before the next Drawn clears
    // it.
    Drawn(3, 1, 1);
    const std::string calls = device_.Text();
    EXPECT_NE(calls.find("DrawCircle"), std::string::npos) << calls;
    EXPECT_NE(calls.find("DrawLine"), std::string::npos) << calls;

    const KgeoCircle pad({0, 0}, 500);
    // With the flag true nothing lands in pass 1, where the plain figures draw; passes 2 and 3
    // each hold a part, and key 4 keeps the dot's records out of the counts.
    KhbvAddFigureToDisplayList(list_, 4, 1, pad, true, mode_);
    EXPECT_EQ(Drawn(4, 1, 1), 0u);
    EXPECT_GT(Drawn(4, 1, 2), 0u);   // filled in the background
    EXPECT_GT(Drawn(4, 1, 3), 0u);   // then outlined
}
