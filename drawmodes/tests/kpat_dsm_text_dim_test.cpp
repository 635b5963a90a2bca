// Vector texts and dimensions through the modes, with the stroke font of the font maker; the simple mode.
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_factory.h"
#include "drawmodes/kpat_dsm_photo.h"
#include "drawmodes/kpat_dsm_simple.h"
#include "drawmodes/tests/drawmodes_test_support.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry/tests/font_test_dir.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_surface.h"

namespace {

// Gives the tests a stroke font that is built in memory, written to a test directory and loaded
// from there. The directory is declared before the font, so it outlives the font on destruction.
class TextModes : public DrawModesTest {
protected:
    void SetUp() override
    {
        DrawModesTest::SetUp();
        font_ = std::make_unique<KgeoFont>(dir_.Write("demo.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont())).c_str(), 1, 1);
        ASSERT_EQ(font_->Kind(), 1u);
    }
    void TearDown() override
    {
        // The font is released before the base fixture is torn down, the reverse of the order in
        // SetUp.
        font_.reset();
        DrawModesTest::TearDown();
    }

    // A text of cells 1600 wide and high (100 units per design unit of the 16-unit font).
    static KgeoVectorText Text(const char* s, std::int32_t stroke = 0, double angle = 0, std::uint8_t flags = 0)
    {
        // The results below depend on these numbers: character gap 400, line gap 800 and frame
        // line width 60. In the flags, 1 asks for a reversed text, 2 for a frame and 3 for both.
        KgeoVectorText t({1000, 2000}, s, 1600, 1600, 400, stroke, 0, 0, 800, flags, 200, 60, 0, 0);
        t.angle = angle;
        return t;
    }
    // The points of the stream's polyline records, in order.
    static std::vector<KgeoPoint> StrokePoints()
    {
        std::vector<KgeoPoint> out;
        for (const StreamRecord& r : ReadStream()) {
            for (const KpatVertex& v : r.vertices)
                out.push_back({v.x, v.y});
        }
        return out;
    }

    FontTestDir dir_;
    std::unique_ptr<KgeoFont> font_;
};

TEST_F(TextModes, StrokesTurnAndMirrorAboutTheOrigin)
{
    KpatDsmWide mode;
    // Opening a batch empties the stream, so each of the three drawings gets its own batch and
    // StrokePoints() sees one text at a time.
    mode.OpenBatch();
    mode.DrawVectorText(Text("AB"), font_.get(), nullptr, 1);
    const std::vector<KgeoPoint> plain = StrokePoints();
    ASSERT_FALSE(plain.empty());
    mode.CloseBatch();
    mode.OpenBatch();
    mode.DrawVectorText(Text("AB", 0, std::numbers::pi / 2), font_.get(), nullptr, 1);
    const std::vector<KgeoPoint> turned = StrokePoints();
    ASSERT_EQ(turned.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A quarter turn about the origin (1000,2000) sends (1100,2300) to (700,2100): x is 1000 -
        // 300 and y is 2000 + 100.
        EXPECT_EQ(turned[i].x, 1000 - (plain[i].y - 2000));
        EXPECT_EQ(turned[i].y, 2000 + (plain[i].x - 1000));
    }
    KgeoVectorText mirrored = Text("AB");
    mirrored.mirrorFlags = 1;
    mode.CloseBatch();
    mode.OpenBatch();
    mode.DrawVectorText(mirrored, font_.get(), nullptr, 1);
    const std::vector<KgeoPoint> flipped = StrokePoints();
    ASSERT_EQ(flipped.size(), plain.size());
    // Mirroring keeps the distance to x = 1000 and changes its side, so 1100 becomes 900.
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(flipped[i].x, 2000 - plain[i].x) << "the glyphs mirror about the origin";
    mode.CloseBatch();
}

TEST_F(TextModes, LinesStartAtTheSameXAndMissingGlyphsStillAdvance)
{
    KpatDsmWide mode;
    mode.OpenBatch();
    mode.DrawVectorText(Text("I\nI"), font_.get(), nullptr, 1);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size() % 2, 0u);
    const KpatVertex& first = r.front().vertices[0];
    // Both lines hold the same glyph and so the same number of records. The second line therefore
    // starts at the middle of the stream.
    const KpatVertex& second = r[r.size() / 2].vertices[0];
    EXPECT_EQ(first.x, second.x);
    // The second line lies lower by one character height and the line gap, 2400 in all.
    EXPECT_EQ(first.y - second.y, 1600 + 800);
    mode.CloseBatch();
    mode.OpenBatch();
    mode.DrawVectorText(Text("\xA4\xA2I"), font_.get(), nullptr, 1);
    const std::vector<StreamRecord> wide = ReadStream();
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide[0].vertices[0].x, first.x + 2 * 1600 + 400) << "no two-byte font: 2w + s further";
    mode.CloseBatch();
}

TEST_F(TextModes, ReversedTextsAreABoxWithTheStrokesCutOut)
{
    KpatDsmDraw mode;
    mode.OpenBatch();
    mode.DrawVectorText(Text("I", 0, 0, 1), font_.get(), nullptr, 0);
    const std::vector<StreamRecord> thin = ReadStream();
    ASSERT_GE(thin.size(), 2u);
    EXPECT_EQ(thin.front().kind, KpatPrimPolyline) << "thin strokes first";
    EXPECT_NE(Kinds().find("1/0"), std::string::npos) << "then the box, hatched at its line width";
    mode.CloseBatch();

    // Inside a batch that already holds a dimension's lines, a stroked reversed text takes only its own
    // strokes out of the stream.
    mode.OpenBatch();
    // Two lines and a circle stand in for what a dimension has already drawn. They are records 0
    // to 2, which is why the loop below starts at 3.
    mode.AddSegment({0, 0}, {100, 0}, 0);
    mode.AddSegment({0, 50}, {100, 50}, 0);
    mode.AddCircle(KgeoCircle({-5000, 0}, 300), 0);
    const std::string before = KpatDumpPrimitives();
    // The strokes are 200 wide. That width serves as their mark: a later vertex that still carries
    // it would belong to a stroke left in the stream.
    mode.DrawVectorText(Text("I", 200, 0, 1), font_.get(), nullptr, 0);
    const std::vector<StreamRecord> cut = ReadStream();
    ASSERT_GE(cut.size(), 4u);
    // Comparing the front of the dump shows that the earlier records kept both their contents and
    // their order.
    EXPECT_EQ(KpatDumpPrimitives().substr(0, before.size()), before) << "the batch's earlier records stay";
    int pieces = 0;
    for (std::size_t i = 3; i < cut.size(); ++i) {
        pieces += cut[i].kind == KpatPrimPolygon ? 1 : 0;
        for (const KpatVertex& v : cut[i].vertices)
            EXPECT_NE(v.width, 200) << "no stroke is left: only the box pieces and their hatch follow";
    }
    EXPECT_GE(pieces, 1);
    EXPECT_EQ(mode.BatchFlag(), 1) << "the batch stays as it was";
    mode.CloseBatch();
}

TEST_F(TextModes, FramedTextsGetAClosedBoxOfTheLineWidth)
{
    KpatDsmWide mode;
    mode.OpenBatch();
    mode.DrawVectorText(Text("I", 0, 0, 2), font_.get(), nullptr, 1);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_FALSE(r.empty());
    // The frame is written after the strokes, so it is the last record. Five vertices are four
    // corners and the first one again.
    const StreamRecord& frame = r.back();
    ASSERT_EQ(frame.vertices.size(), 5u);
    EXPECT_EQ(frame.vertices[0].x, frame.vertices[4].x);
    EXPECT_EQ(frame.vertices[0].width, 60);
    mode.CloseBatch();
}

// ---- Dimensions ----

class Dimensions : public TextModes {
protected:
    // The dimension settings belong to the process and not to a mode, so they are set back to
    // their defaults. Otherwise an arrow length or line width from one test would change the
    // drawings of the next.
    void TearDown() override
    {
        KpatProcessDimSettings() = KpatDimSettings();
        TextModes::TearDown();
    }
    // The feet lie at y 0 and the tips at y 1000, so the extension lines are vertical and the
    // dimension line is 5000 long. Style 2 asks for filled arrows.
    static KpatLinearDimension Linear(std::int32_t options, int placement = 0)
    {
        KpatLinearDimension d(1);
        d.first.tip = {0, 1000};
        d.first.foot = {0, 0};
        d.first.style = 2;
        d.first.length = 100000;
        d.second.tip = {5000, 1000};
        d.second.foot = {5000, 0};
        d.second.style = 2;
        d.second.length = 100000;
        d.lineFlags = options;
        d.arrowPlacement = placement;
        return d;
    }
};

TEST_F(Dimensions, ALinearDimensionDrawsItsPartsByItsOptions)
{
    KpatDsmPhotoLaser mode;
    KpatProcessDimSettings().arrowLength = 300;
    mode.DrawLinearDimension(Linear(0));
    EXPECT_EQ(Kinds(), "0/0 0/0 1/0 1/0 0/0") << "two extension lines, two arrows, the line";
    mode.DrawLinearDimension(Linear(4));
    EXPECT_EQ(Kinds(), "0/0 0/0") << "option 4: the extension lines alone";
    // Option 8 leaves the same five records as option 0.
    mode.DrawLinearDimension(Linear(8));
    EXPECT_EQ(Kinds(), "0/0 0/0 1/0 1/0 0/0");
    KpatLinearDimension oneSided = Linear(0);
    oneSided.first.flags = KpatDimAstArrow::NoAssistLine;
    // With the value -1000 one arrow is drawn instead of two, and the line stops at 5000 - 1000 =
    // 4000. The flag above removes the first extension line, which brings five records down to
    // three.
    oneSided.linearOption = -1000;
    mode.DrawLinearDimension(oneSided);
    EXPECT_EQ(Kinds(), "0/0 1/0 0/0");
    const std::vector<StreamRecord> r = ReadStream();
    EXPECT_EQ(r[0].vertices[0].x, 5000) << "the extension line of the second arrow";
    // The extension line runs past the tip by half the arrow's length of 100000.
    EXPECT_EQ(r[0].vertices[1].y, 1000 + 50000);
    EXPECT_EQ(r[2].vertices[1].x, 4000) << "the line ends 1000 before the second tip";
    EXPECT_EQ(mode.BatchFlag(), 0);
}

TEST_F(Dimensions, ArrowHeadsFollowTheSettings)
{
    KpatDsmPhotoLaser mode;
    // The settings are read when a figure is drawn, so they can be changed while the mode exists.
    KpatProcessDimSettings().arrowLength = 0;
    KpatProcessDimSettings().dotSize = 0;
    KpatLinearDimension d = Linear(0);
    mode.DrawLinearDimension(d);
    EXPECT_EQ(Kinds(), "0/0 0/0 0/0") << "no arrow length: no triangles";
    // Style 1 is a dot sized by dotSize. Style 0 further down has no head at all, even with an
    // arrow length of 300.
    d.first.style = d.second.style = 1;
    mode.DrawLinearDimension(d);
    EXPECT_EQ(Kinds(), "0/0 0/0 0/0") << "no dot size: no dots";
    d.first.style = d.second.style = 0;
    KpatProcessDimSettings().arrowLength = 300;
    mode.DrawLinearDimension(d);
    EXPECT_EQ(Kinds(), "0/0 0/0 0/0");

    KpatDsmDraw draw;
    d.first.style = 2;
    // The size 1000 comes with the call, so the arrow length of 300 in the settings plays no part
    // here.
    draw.DrawFilledArrow({0, 0}, 1000, 0);
    EXPECT_EQ(Kinds(), "1/0");
    EXPECT_EQ(ReadStream()[0].vertices.size(), 4u) << "pen 0: the triangle, closed";
    // Each of the triangle's three corners is rounded once the line has a width, hence at least
    // three arc centres.
    KpatProcessDimSettings().lineWidth = 200;
    KpatDsmPhotoLaser laser;
    laser.DrawFilledArrow({0, 0}, 1000, 0);
    const std::vector<StreamRecord> r = ReadStream();
    ASSERT_EQ(r.size(), 1u);
    int arcs = 0;
    for (const KpatVertex& v : r[0].vertices)
        arcs += v.IsArcCentre() ? 1 : 0;
    EXPECT_GE(arcs, 3) << KpatDumpPrimitives();
}

TEST_F(Dimensions, LinesStopAtTheFrameOfAFramedText)
{
    KpatDsmPhotoLaser mode;
    KpatDiameterDimension d(1);
    d.first.tip = {-50000, 0};
    d.second.tip = {70000, 0};
    // The assignment goes through the base class, so it replaces the plain text's fields and
    // leaves alone whatever the dimension's own text type adds.
    static_cast<KgeoVectorText&>(d.Text()->main) = Text("10");
    // The text is 1600 high and starts at y -800, so it sits centred across the line at y 0. It
    // covers x 9000 to 12600, between the tips.
    d.Text()->main.origin = {9000, -800};
    mode.DiameterDimension(d, font_.get(), nullptr);
    std::size_t whole = 0;
    for (const StreamRecord& r : ReadStream())
        whole += r.vertices.size() == 2 && r.vertices[0].x == -50000 && r.vertices[1].x == 70000 ? 1 : 0;
    EXPECT_EQ(whole, 1u) << "not framed: the line comes out whole";
    KpatProcessDimSettings().textFrame = 1;
    mode.DiameterDimension(d, font_.get(), nullptr);
    int pieces = 0;
    // Counts two-point records lying on y 0. The frame has five points, so it cannot be mistaken
    // for a piece of the line.
    for (const StreamRecord& r : ReadStream())
        pieces += r.vertices.size() == 2 && r.vertices[0].y == 0 && r.vertices[1].y == 0 ? 1 : 0;
    EXPECT_EQ(pieces, 2) << KpatDumpPrimitives();
    // Option 8 is the one set here; the frame setting is still on from above.
    d.lineFlags = 8;
    mode.DiameterDimension(d, font_.get(), nullptr);
    EXPECT_GT(ReadStream().size(), 3u) << "a diameter dimension draws its text even with option 8";
}

TEST_F(Dimensions, AnAngleDimensionArcsAboutWhereItsExtensionLinesMeet)
{
    KpatDsmPhotoLaser mode;
    KpatProcessDimSettings().arrowLength = 300;
    KpatAngleDimension d(1);
    d.first.foot = {0, 0};
    d.first.tip = {10000, 0};
    d.second.foot = {0, 0};
    d.second.tip = {0, 10000};
    d.first.style = d.second.style = 2;
    d.first.length = d.second.length = 300;
    mode.DrawAngleDimension(d);
    EXPECT_EQ(Kinds(), "0/0 0/0 1/0 1/0 0/0") << "two extension lines, two arrows, the arc";
    // The vertex is copied because ReadStream() returns a temporary, and a reference into it would
    // dangle after this statement. An arc's first record is its centre, with the radius stored as
    // the width.
    const KpatVertex head = ReadStream().back().vertices[0];
    ASSERT_TRUE(head.IsArcCentre());
    EXPECT_EQ(head.width, 10000) << "the arc runs about the feet's common point";

    // Parallel extension lines whose points are not nearly collinear have no centre: text and extension
    // lines only.
    d.second.foot = {0, 20000};
    d.second.tip = {10000, 20000};
    mode.DrawAngleDimension(d);
    EXPECT_EQ(Kinds(), "0/0 0/0");
    EXPECT_EQ(mode.BatchFlag(), 0);
}

// A radius dimension draws only its second arrow: inside, pointing out from the centre with the line from
// the centre to the tip; outside, pointing back with the line running on past the tip by the arrow's size,
// or with option 1 only that stub.
TEST_F(Dimensions, ARadiusDimensionDrawsItsSecondArrowAndItsLine)
{
    KpatDsmPhotoLaser mode;
    KpatProcessDimSettings().arrowLength = 300;
    // With arrow size 200 and the tip at x 1000, an outside line ends at 1000 + 200 = 1200. Option
    // 1 keeps the stretch from 1200 back to 1000.
    const struct {
        int outside;
        std::int32_t options;
        KgeoPoint from, to;
        bool arrowBeyondTip;
    } cases[] = {{0, 0, {0, 0}, {1000, 0}, false}, {1, 0, {0, 0}, {1200, 0}, true}, {1, 1, {1200, 0}, {1000, 0}, true}};
    for (const auto& c : cases) {
        KpatRadiusDimension d(1);
        d.first.tip = {0, 0};
        d.first.style = 3;
        d.second.tip = {1000, 0};
        d.second.style = 3;
        d.second.length = 200;
        d.arrowPlacement = c.outside;
        d.lineFlags = c.options;
        mode.DrawRadiusDimension(d);
        const std::vector<StreamRecord> r = ReadStream();
        // The first arrow has a style too, but it adds no record: one record is the second arrow
        // and the other is the line.
        ASSERT_EQ(r.size(), 2u) << KpatDumpPrimitives();
        ASSERT_EQ(r[0].vertices.size(), 3u) << "one open arrow";
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces. Vertex 1 of an open arrow is its tip.
        EXPECT_EQ((KgeoPoint{r[0].vertices[1].x, r[0].vertices[1].y}), (KgeoPoint{1000, 0}));
        // Vertex 0 is the end of one barb. An arrow pointing back at the centre has its barbs
        // beyond the tip, at x above 1000.
        EXPECT_EQ(r[0].vertices[0].x > 1000, c.arrowBeyondTip);
        ASSERT_EQ(r[1].vertices.size(), 2u);
        EXPECT_EQ((KgeoPoint{r[1].vertices[0].x, r[1].vertices[0].y}), c.from);
        EXPECT_EQ((KgeoPoint{r[1].vertices[1].x, r[1].vertices[1].y}), c.to);
    }
}

TEST_F(Dimensions, LeaderTextsLeadFromTheirArrowThroughTheirPoints)
{
    KpatDsmPhotoLaser mode;
    KpatProcessDimSettings().arrowLength = 300;
    KpatDimLeaderText leader;
    leader.arrow.style = 3;
    leader.arrow.tip = {0, 0};
    leader.arrow.length = 300;
    leader.firstPoint = {1000, 0};
    leader.secondPoint = {1000, 1000};
    mode.DrawDimText(leader);
    const std::vector<StreamRecord> open = ReadStream();
    ASSERT_EQ(open.size(), 2u) << KpatDumpPrimitives();
    // Style 3 is an open arrow, written as a polyline of barb, tip and barb.
    EXPECT_EQ(open[0].vertices.size(), 3u) << "the open arrow";
    ASSERT_EQ(open[1].vertices.size(), 3u);
    EXPECT_EQ((KgeoPoint{open[1].vertices[2].x, open[1].vertices[2].y}), (KgeoPoint{1000, 1000}));
    leader.arrowExtension = 1;
    leader.circleLeader = 1;
    mode.DrawDimText(leader);
    const std::vector<StreamRecord> circled = ReadStream();
    ASSERT_EQ(circled.size(), 2u) << KpatDumpPrimitives();
    // The leader leaves the tip towards +x, so beyond the tip means -x: 0 - 300 = -300.
    EXPECT_EQ(circled[1].vertices[0].x, -300) << "the leader starts the arrow's length beyond the tip";
    EXPECT_EQ(mode.BatchFlag(), 0);
}

// Dimensions and texts whose points coincide or whose sizes are the largest a record holds draw what
// they can, through every mode, and leave the batch closed.
TEST_F(Dimensions, DegenerateAndHugeDimensionsGoThroughEveryMode)
{
    constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    KpatProcessDimSettings().arrowLength = kMax;
    KpatProcessDimSettings().dotSize = kMax;
    KpatProcessDimSettings().lineWidth = kMax;
    KpatProcessDimSettings().textFrame = 1;
    KpatAngleDimension point(1);   // every point the same
    point.first.style = 2;
    point.second.style = 1;
    // From kMin to kMax is 4294967295, which does not fit in 32 bits. The second line differs from
    // the first by one unit of slope, so the two are almost parallel and meet extremely far away.
    KpatAngleDimension far(1);
    far.first.foot = {kMin, kMin};
    far.first.tip = {kMax, kMin};
    far.second.foot = {kMin, kMax};
    far.second.tip = {kMax, kMax - 1};
    far.first.style = far.second.style = 3;
    far.first.length = far.second.length = kMax;
    far.arrowPlacement = 1;
    KpatRadiusDimension radius(1);
    radius.second.style = 2;
    radius.arrowPlacement = 1;
    // Flags 3 make the text both reversed and framed, on two lines of unequal length, with stroke,
    // cell and line gap all at the largest value.
    static_cast<KgeoVectorText&>(radius.Text()->main) = Text("IIII\nII", kMax, 0, 3);
    radius.Text()->main.characterWidth = kMax;
    radius.Text()->main.characterHeight = kMax;
    radius.Text()->main.lineGap = kMax;
    KpatLinearDimension linear = Linear(0, 1);
    // kMin has no positive counterpart in 32 bits, so it cannot simply be negated. With both tips
    // made equal below, the dimension line also has no length and no direction.
    linear.linearOption = kMin;
    linear.second.tip = linear.first.tip;
    KpatDimLeaderText leader;
    leader.arrow.style = 2;
    leader.arrow.length = kMax;
    leader.circleLeader = 1;
    leader.arrowExtension = 1;
    const struct {
        KpatDsmEntry entry;
        const KgeoFigure* figure;
    } figures[] = {{KpatDsmEntry::AngleDimension, &point}, {KpatDsmEntry::AngleDimension, &far},
                   {KpatDsmEntry::RadiusDimension, &radius}, {KpatDsmEntry::LinearDimension, &linear},
                   {KpatDsmEntry::DimensionText, &leader}};
    // Walks the selectors by number, so they have to stay consecutive between these two for every
    // mode to be covered.
    for (int selector = KpatSelectPhotoAperture; selector <= KpatSelectSimple; ++selector) {
        KpatDsmBase* mode = KpatCreateDrawingMode(selector);
        // The loop variable has to be a reference: the trace line takes the index from its address
        // within the array.
        for (const auto& f : figures) {
            SCOPED_TRACE("mode " + std::to_string(selector) + ", figure " + std::to_string(&f - figures));
            // This entry is given no font, so the radius dimension is drawn once more below with
            // one, to send the huge text through the stroke code.
            KpatDrawModeEntry(mode, f.entry, *f.figure);
            // The result is dropped. The call is there to walk the records that were just written.
            ReadStream();
            EXPECT_EQ(mode->BatchFlag(), 0);
        }
        mode->RadiusDimension(radius, font_.get(), nullptr);   // the huge text with a font
        ReadStream();
        EXPECT_EQ(mode->BatchFlag(), 0);
        // A mode made by the factory is handed back to the factory's own destroy function.
        KpatDestroyDrawingMode(mode);
    }
    // Errors reported on the way are not what this test judges. The stack is static and would
    // carry them into later tests.
    KErrorStack::Clear();
}

TEST_F(Dimensions, TheSimpleModeDrawsThinLinesAndRestoresTheSettings)
{
    KpatProcessDimSettings().lineWidth = 300;
    KpatProcessDimSettings().arrowLength = 300;
    KpatDsmSimple mode;
    KpatLinearDimension d = Linear(0);
    static_cast<KgeoVectorText&>(d.Text()->main) = Text("I");
    mode.LinearDimension(d, font_.get(), nullptr);
    // The text's strokes open no batch of their own inside the dimension: the parts drawn after it by the
    // inner modes append to them.
    const std::string kinds = Kinds();
    // The five closing pairs take 5 * 3 characters and 4 blanks, 19 in all. They are the parts of
    // a plain linear dimension; what stands before them is the text.
    EXPECT_EQ(kinds.substr(kinds.size() - 19), "0/0 0/0 1/0 1/0 0/0") << kinds;
    EXPECT_GT(kinds.size(), 19u) << "the text's strokes come first";
    for (const StreamRecord& r : ReadStream()) {
        for (const KpatVertex& v : r.vertices)
            EXPECT_EQ(v.width, 0);
    }
    // The width is changed for the drawing alone, and the caller has to find its own value again
    // afterwards.
    EXPECT_EQ(KpatProcessDimSettings().lineWidth, 300);
    EXPECT_EQ(mode.CompositeState(), 0);
    KpatProcessDimSettings().lineWidth = 0;
}

TEST_F(TextModes, TheSimpleModeHandsFiguresToItsInnerModes)
{
    KpatSurface surface(Square(0, 0, 1000));
    surface.paintWidth = 500;
    KpatSurface unpainted(surface);
    unpainted.paintWidth = 0;
    std::string drawn;
    {
        // The inner block ends this mode before the simple one is made. The stream goes with its
        // last mode, so the dump is kept in a string.
        KpatDsmDraw draw;
        draw.DrawSurface(unpainted);
        drawn = KpatDumpPrimitives();
    }
    KpatDsmSimple simple;
    simple.DrawSurface(surface);
    // The painting width of 500 is ignored: the records equal those the draw mode writes for the
    // same surface with painting width 0.
    EXPECT_EQ(KpatDumpPrimitives(), drawn);
    simple.DrawOblong(KgeoOblong({0, 0}, {1000, 0}, 200));
    // The oblong's width of 200 is lost and its axis remains as a single thin line.
    EXPECT_EQ(KpatDumpPrimitives(), "polyline v0 n2: p(0,0) p(1000,0)\n");
    simple.OpenBatch();
    simple.DrawVectorText(Text("I", 0, 0, 1), font_.get(), nullptr, 0);
    const std::string thin = KpatDumpPrimitives();
    // Opening again without closing empties the stream. Otherwise the dump would hold both texts
    // and could not equal the first one.
    simple.OpenBatch();
    simple.DrawVectorText(Text("I", 40, 0, 1), font_.get(), nullptr, 0);
    EXPECT_EQ(KpatDumpPrimitives(), thin) << "a reversed text is drawn with stroke width 0";
    simple.CloseBatch();
}

}  // namespace
