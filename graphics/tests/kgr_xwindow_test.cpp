// The window device: batches, planes and compositing, dirty boxes, exclusive-or drawing, colour selection,
// KSYNC_COUNT, markers and cursors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "geometry/kgeo_circle.h"
#include "graphics/kgr_cursor.h"
#include "graphics/kgr_image.h"
#include "platform/gdi/gdi_font.h"
#include "graphics/kgr_xwindow_shared.h"
#include "graphics/tests/kgr_test_window.h"

namespace {

constexpr GdiColor kRedRgb = GdiRgb(255, 0, 0);
constexpr GdiColor kGreenRgb = GdiRgb(0, 255, 0);
constexpr GdiColor kYellowRgb = GdiRgb(255, 255, 0);

TEST(KgrXWindowPlanes, PlaneTwoThenPlaneOneOnTopOfTheComposite)
{
    KgrTestWindow t(32, 16, 2);
    KgrXWindow& w = t.window;
    w.SetColor(kRed);
    w.SetFillPattern(1);
    w.FillRectangle({0, 0, 12, 12});
    w.SetColor(kPlane2);
    w.FillRectangle({8, 0, 20, 12});
    w.SetColor(kPlane1);
    w.FillRectangle({16, 0, 28, 12});
    EXPECT_EQ(t.At(2, 2), kRedRgb);
    EXPECT_EQ(t.At(10, 2), kYellowRgb);   // plane 2 over the composite
    EXPECT_EQ(t.At(18, 2), kGreenRgb);    // plane 1 over plane 2
    EXPECT_EQ(t.At(30, 2), kGdiBlack);
    // Erasing plane 1 shows plane 2 and the composite again, without redrawing them.
    w.ClearPlaneBox({16, 0, 28, 12}, 0);
    EXPECT_EQ(t.At(18, 2), kYellowRgb);
    // Clearing a plane with the window's own box deletes its bitmap.
    ASSERT_NE(w.PlaneBitmap(2), nullptr);
    w.ClearPlaneBox(w.WindowBox().Rep(), 1);
    EXPECT_EQ(w.PlaneBitmap(2), nullptr);
}

// One composite across a wide area (the buffers are composited many pixels at a time): every pixel shows
// plane 1 where it is drawn, else plane 2, else the composite; the planes' edges fall inside the groups.
TEST(KgrXWindowPlanes, WideCompositeShowsEachPixelsTopmostPlane)
{
    KgrTestWindow t(72, 8, 2);
    KgrXWindow& w = t.window;
    w.SetFillPattern(1);
    w.BeginBatch();
    w.SetColor(kRed);
    w.FillRectangle({0, 0, 70, 7});
    w.SetColor(kPlane2);
    w.FillRectangle({5, 0, 37, 7});
    w.SetColor(kPlane1);
    w.FillRectangle({21, 2, 50, 5});
    w.FillRectangle({66, 0, 71, 7});
    w.EndBatch();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 72; ++x) {
            const bool plane1 = (x >= 21 && x < 50 && y >= 2 && y < 5) || (x >= 66 && x < 71 && y < 7);
            const bool plane2 = x >= 5 && x < 37 && y < 7;
            const bool red = x < 70 && y < 7;
            const GdiColor expected = plane1 ? kGreenRgb : plane2 ? kYellowRgb : red ? kRedRgb : kGdiBlack;
            ASSERT_EQ(t.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(KgrXWindowPlanes, DirtyBoxesAreCompositedAloneUnitedOrApart)
{
    KgrTestWindow t(64, 32, 2);
    KgrXWindow& w = t.window;
    w.SetFillPattern(1);
    w.SetColor(kPlane1);
    w.FillRectangle({2, 2, 6, 6});   // plane 1 alone: accumulator A
    EXPECT_EQ(w.LastComposite(), (std::array<int, 4>{2, 2, 5, 5}));
    int before = w.CompositeCount();
    w.BeginBatch();
    w.FillRectangle({2, 2, 6, 6});
    w.SetColor(kRed);
    w.FillRectangle({40, 20, 44, 24});   // disjoint: two composites
    w.EndBatch();
    EXPECT_EQ(w.CompositeCount() - before, 2);
    before = w.CompositeCount();
    w.BeginBatch();
    w.SetColor(kPlane1);
    w.FillRectangle({2, 2, 10, 10});
    w.SetColor(kRed);
    w.FillRectangle({8, 8, 20, 12});   // overlapping: one union
    w.EndBatch();
    EXPECT_EQ(w.CompositeCount() - before, 1);
    EXPECT_EQ(w.LastComposite(), (std::array<int, 4>{2, 2, 19, 11}));
    w.SetLineStyle(4);   // the geometric pen reaches a pixel past its points
    w.DrawThinLine({30, 10}, {40, 10});
    EXPECT_EQ(w.LastComposite(), (std::array<int, 4>{29, 9, 13, 3}));
}

TEST(KgrXWindowPlanes, WithoutPlaneColoursDrawingGoesStraightToTheWindow)
{
    KgrTestWindow t(16, 16, 0);
    t.window.SetColor(kRed);
    t.window.DrawThinLine({0, 0}, {8, 0});
    EXPECT_EQ(t.At(3, 0), kRedRgb);
    EXPECT_EQ(t.window.CompositeBitmap(), nullptr);
}

TEST(KgrXWindowPlanes, ExclusiveOrDrawsOnTheWindowApartFromTheComposite)
{
    KgrTestWindow t(32, 16, 2);
    KgrXWindow& w = t.window;
    w.SetColor(kRed);
    w.SetFillPattern(1);
    w.FillRectangle({0, 0, 16, 16});
    const std::string before = ArtOfCanvas(t.canvas);
    w.SetXorMode(1);
    w.SetColor(1);
    w.DrawThinLine({0, 4}, {30, 4});
    w.FillCircle(KgeoCircle({20, 8}, 4));
    EXPECT_NE(ArtOfCanvas(t.canvas), before);
    EXPECT_EQ(w.CompositeBitmap()->Pixel(20, 4), kGdiBlack);   // the buffer is untouched
    w.DrawThinLine({0, 4}, {30, 4});
    w.FillCircle(KgeoCircle({20, 8}, 4));
    EXPECT_EQ(ArtOfCanvas(t.canvas), before);
}

// The window reads whether the table has plane colours once while the table stays: a table swapped
// between two calls decides where the next one draws.
TEST(KgrXWindowPlanes, AColourTableSwappedBetweenTwoCallsDecidesWhereTheNextDraws)
{
    KgrTestWindow t(16, 16, 2);
    KgrXWindow& w = t.window;
    w.SetColor(kRed);
    w.DrawThinLine({0, 4}, {8, 4});
    ASSERT_NE(w.CompositeBitmap(), nullptr);
    EXPECT_EQ(w.CompositeBitmap()->Pixel(3, 4), kRedRgb);
    KgrXWinColor flat("flat", 6, 0);
    t.context.SetColorTable(&flat);
    flat.SetColorRGB(kRed, 65535, 0, 0);
    w.DrawThinLine({0, 8}, {8, 8});
    EXPECT_EQ(t.At(3, 8), kRedRgb);
    EXPECT_EQ(w.CompositeBitmap()->Pixel(3, 8), kGdiBlack);   // straight to the window
    t.context.SetColorTable(&t.table);
    w.DrawThinLine({0, 10}, {8, 10});
    EXPECT_EQ(w.CompositeBitmap()->Pixel(3, 10), kRedRgb);
}

TEST(KgrXWindowBatches, NestedBatchesFlushOnceAtTheOutermostEnd)
{
    KgrTestWindow t(16, 16, 2);
    KgrXWindow& w = t.window;
    const int refreshes = t.canvas.EndDrawingCount();
    w.BeginBatch();
    w.BeginBatch();
    w.SetColor(kRed);
    w.DrawThinLine({0, 0}, {8, 0});
    EXPECT_EQ(w.EndBatch(), 1);
    EXPECT_EQ(t.At(2, 0), kGdiBlack);   // not in the window yet
    EXPECT_EQ(w.EndBatch(), 0);
    EXPECT_EQ(t.At(2, 0), kRedRgb);
    EXPECT_EQ(t.canvas.EndDrawingCount(), refreshes + 1);
    EXPECT_EQ(w.EndBatch(), -1);
    EXPECT_EQ(w.BatchDepth(), 0);
}

TEST(KgrXWindowBatches, SyncCountFlushesALongBatch)
{
    setenv("KSYNC_COUNT", "3", 1);
    KgrXWindowShared::Get().ForgetSyncCount();
    KgrXWindowShared::Get().paintCounter = 0;
    {
        KgrTestWindow t(16, 16, 2);
        KgrXWindow& w = t.window;
        w.SetColor(kRed);
        w.BeginBatch();
        for (int i = 0; i < 6; ++i) {
            w.BeginBatch();
            w.DrawThinLine({0, i}, {8, i});
            w.EndBatch();
        }
        EXPECT_EQ(t.At(2, 0), kRedRgb);   // shown before the outer batch ends
        w.EndBatch();
    }
    unsetenv("KSYNC_COUNT");
    KgrXWindowShared::Get().ForgetSyncCount();
    EXPECT_EQ(KgrXWindowShared::Get().SyncCount(), -9999);
}

TEST(KgrXWindowColours, MonochromeAndFixedColours)
{
    KgrTestWindow t(16, 16, 0);
    KgrXWindow& w = t.window;
    w.SetMonochrome(1, 0x0101);
    w.SetColor(kRed);
    w.DrawThinLine({0, 0}, {4, 0});
    EXPECT_EQ(t.At(1, 0), kGdiWhite);   // every colour drawn as index 1
    w.SetMonochrome(0, 0);
    w.SetColor(0xFFFE);
    w.DrawPoint({5, 5});
    EXPECT_EQ(t.At(5, 5), kGdiWhite);
    EXPECT_EQ(w.SetColor(99), 0);
}

TEST(KgrXWindowMarkers, SizesAndShapes)
{
    KgrTestWindow t(16, 16, 0);
    KgrXWindow& w = t.window;
    w.SetColor(1);
    w.MarkerSize().Set(7);
    w.MarkerType().Set(1);
    w.DrawMarker({7, 7});
    w.MarkerSize().Set(4);
    w.MarkerType().Set(5);
    w.DrawMarker({12, 12});
    // Plus of half-length 3 at (7, 7); flag of size 4 at (12, 12): pole up to y 8, pennant to the right.
    EXPECT_EQ(ArtOfCanvas(t.canvas), Rows({
                                         "................",
                                         "................",
                                         "................",
                                         "................",
                                         "................",
                                         ".......#........",
                                         ".......#........",
                                         ".....######.....",
                                         ".......#....##..",
                                         ".......#....###.",
                                         ".......#....#...",
                                         "............#...",
                                         "............#...",
                                         "................",
                                         "................",
                                         "................",
                                     }));
}

class CountingCursor : public KgrCursor {
public:
    explicit CountingCursor(int* activations) : activations_(activations) {}
    int CanAdd() override { return 1; }
    int Activate() override { return ++*activations_; }

private:
    int* activations_;
};

TEST(KgrXWindowCursors, RemovingTheCurrentCursorActivatesTheNextOne)
{
    KgrTestWindow t(16, 16, 0);
    int first = 0, second = 0;
    EXPECT_EQ(t.window.AddCursor(new CountingCursor(&first)), 0);
    EXPECT_EQ(t.window.AddCursor(new CountingCursor(&second)), 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(t.window.RemoveCursor(0), 1);
    EXPECT_EQ(t.window.CurrentCursor(), 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(t.window.GetCursor(0), nullptr);
    EXPECT_EQ(t.window.SelectCursor(5), 0);
    KgrCursor refused;
    EXPECT_EQ(t.window.AddCursor(&refused), 0);
}

}  // namespace

namespace {

// An image that selects an 8 x 8 checkerboard as the window's pattern bitmap (a user fill pattern).
class CheckerImage : public KgrImage {
public:
    CheckerImage() : bits_(GdiSurface::Create(8, 8, 1))
    {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits_->SetPixel(x, y, (x + y) % 2 ? kGdiWhite : kGdiBlack);
    }
    void SelectAsPattern(KgrXWindow* window) override { window->SetPatternBitmap(bits_.get()); }

private:
    std::unique_ptr<GdiSurface> bits_;
};

TEST(KgrXWindowPatterns, UserPatternPaintsItsZeroBitsInTheColourThroughTheMask)
{
    KgrTestWindow t(16, 16, 2);   // buffered: the pattern goes through the mask into the composite
    ASSERT_NE(t.context.AddImage(std::make_unique<CheckerImage>()), 0xFFFF);
    KgrXWindow& w = t.window;
    w.SetColor(kRed);
    w.SetPatternOutline(0);
    ASSERT_EQ(w.SetFillPattern(7), 1);
    w.FillRectangle({2, 2, 10, 10});
    EXPECT_EQ(t.At(4, 4), kRedRgb);      // an even square: a 0 bit
    EXPECT_EQ(t.At(5, 4), kGdiBlack);    // an odd one: left as it was
    EXPECT_EQ(t.At(12, 4), kGdiBlack);   // outside the box
    w.SetColor(kBlue);                   // a change of colour alone, the table as it was
    w.FillRectangle({2, 2, 10, 10});
    EXPECT_EQ(t.At(4, 4), GdiRgb(0, 0, 255));
    EXPECT_EQ(w.SetFillPattern(8), 0);   // no image there
}

TEST(KgrXWindowPlanes, RestoreAreaRepaintsFromTheBuffersWithoutThePlane)
{
    KgrTestWindow t(16, 16, 2);
    KgrXWindow& w = t.window;
    w.SetBackingStore(1);
    w.SetColor(kRed);
    w.SetFillPattern(1);
    w.FillRectangle({0, 0, 8, 8});
    w.SetColor(kPlane1);
    w.FillRectangle({4, 4, 12, 12});
    EXPECT_EQ(t.At(5, 5), kGreenRgb);
    w.DeletePlane(0);   // plane 1 goes; the window is repainted from the composite
    EXPECT_EQ(t.At(5, 5), kRedRgb);
    EXPECT_EQ(t.At(10, 10), kGdiBlack);
    w.ClearAll();
    EXPECT_EQ(w.RestoreArea(nullptr), 0);   // clearing turned backing store off
}

TEST(KgrXWindowText, TextAtItsBaselineAndExclusiveOrTextErasesItself)
{
    auto font = GdiFont::Create({"DejaVu Sans", 10, false, false, GdiCharset::SingleByte});
    ASSERT_NE(font, nullptr);
    KgrTestWindow t(48, 16, 2);
    KgrXWindow& w = t.window;
    w.SetColor(kRed);
    w.BackText(font.get(), 2, 12, "Ab", 2);
    int lowest = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x)
            if (t.At(x, y) == kRedRgb)
                lowest = std::max(lowest, y);
    EXPECT_EQ(lowest, 11);   // glyphs stand on the baseline at y 12
    // The colour's entry changed between two calls: the next text takes its new colour.
    t.table.SetColorRGB(kRed, 0, 0, 65535);
    w.BackText(font.get(), 26, 12, "Ab", 2);
    int blue = 0, redRight = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 24; x < 48; ++x) {
            blue += t.At(x, y) == GdiRgb(0, 0, 255) ? 1 : 0;
            redRight += t.At(x, y) == kRedRgb ? 1 : 0;
        }
    EXPECT_GT(blue, 0);
    EXPECT_EQ(redRight, 0);
    t.table.SetColorRGB(kRed, 65535, 0, 0);
    const std::string before = ArtOfCanvas(t.canvas);
    w.SetXorMode(1);
    w.BackText(font.get(), 20, 12, "Ab", 2);
    EXPECT_NE(ArtOfCanvas(t.canvas), before);
    w.BackText(font.get(), 20, 12, "Ab", 2);
    EXPECT_EQ(ArtOfCanvas(t.canvas), before);
}

// Text colours are read from the table once while it stays the same. A table made in the storage of a freed
// one, with as many changes behind it, is another table: the next text takes its colour, not the freed one's.
TEST(KgrXWindowText, ATableMadeWhereTheLastWasFreedColoursTheNextText)
{
    auto font = GdiFont::Create({"DejaVu Sans", 10, false, false, GdiCharset::SingleByte});
    ASSERT_NE(font, nullptr);
    KgrTestWindow t(48, 16, 0);
    std::optional<KgrXWinColor> table;
    const auto makeTable = [&](int r, int b) {
        table.emplace("made", 6, 0);
        t.context.SetColorTable(&*table);
        table->SetColorRGB(kRed, r, 0, b);
    };
    const auto countOf = [&](GdiColor colour, int fromX) {
        int count = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = fromX; x < fromX + 24; ++x)
                count += t.At(x, y) == colour ? 1 : 0;
        return count;
    };
    makeTable(65535, 0);
    t.window.SetColor(kRed);
    t.window.BackText(font.get(), 2, 12, "Ab", 2);
    ASSERT_GT(countOf(kRedRgb, 0), 0);
    t.context.SetColorTable(&t.table);
    makeTable(0, 65535);
    t.window.BackText(font.get(), 26, 12, "Ab", 2);
    EXPECT_GT(countOf(GdiRgb(0, 0, 255), 24), 0);
    EXPECT_EQ(countOf(kRedRgb, 24), 0);
    t.context.SetColorTable(&t.table);
}

}  // namespace

namespace {

// A new colour table recolours the pens in place: the window's selected pen stays valid and takes the
// new colour.
TEST(KgrXWindowColours, ANewColourTableRecoloursTheSelectedPen)
{
    KgrTestWindow t(16, 16, 0);
    t.window.SetColor(kRed);
    KgrXWinColor other("other", 6, 0);
    t.context.SetColorTable(&other);
    other.SetColorRGB(kRed, 0, 0, 65535);
    t.context.SetColorTable(&other);
    t.window.DrawThinLine({0, 0}, {4, 0});
    EXPECT_EQ(t.At(1, 0), GdiRgb(0, 0, 255));
    t.context.SetColorTable(&t.table);
}

}  // namespace

namespace {

// A window drawing straight into its DC (as a band of a buffered window draws its plane colours) selects
// again only what the DC does not hold: whatever another call left in the DC between two drawings in one
// colour (a pen, a brush, exclusive-or, a text or background colour, which a pattern is painted in, another
// window drawing on the same canvas) must not show in the next line, fill or pattern.
TEST(KgrXWindowColours, DrawingStraightIntoTheDCSelectsAgainWhatAnotherCallChanged)
{
    constexpr GdiColor kBlueRgb = GdiRgb(0, 0, 255);
    static const GdiPen bluePen = GdiPen::Solid(kBlueRgb);
    static const GdiBrush blueBrush = GdiBrush::Solid(kBlueRgb);
    const struct {
        const char* what;
        void (*disturb)(KgrTestWindow&);
    } cases[] = {
        {"another pen", [](KgrTestWindow& t) { t.canvas.WindowDC()->SelectPen(&bluePen); }},
        {"another brush", [](KgrTestWindow& t) { t.canvas.WindowDC()->SelectBrush(&blueBrush); }},
        {"exclusive-or", [](KgrTestWindow& t) { t.canvas.WindowDC()->SetRop2(GdiRop2::XorPen); }},
        {"another text colour", [](KgrTestWindow& t) { t.canvas.WindowDC()->SetTextColor(kBlueRgb); }},
        {"another background colour", [](KgrTestWindow& t) { t.canvas.WindowDC()->SetBkColor(kBlueRgb); }},
        {"another window on the canvas",
         [](KgrTestWindow& t) {
             KgrXWindow other(&t.canvas);
             t.context.AddDevice(&other);
             other.DisallowBackingStore(1);
             other.Resize(0, 0, 16, 48);
             other.SetWorldBox(KgeoBox(0, 0, 48, 16));
             other.SetColor(kBlue);
             other.SetFillPattern(1);
             other.FillRectangle({44, 0, 47, 3});
             t.context.RemoveDevice(&other);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KgrTestWindow t(48, 16, 2);
        ASSERT_NE(t.context.AddImage(std::make_unique<CheckerImage>()), 0xFFFF);
        KgrXWindow& w = t.window;
        w.DisallowBackingStore(1);   // no buffers: the plane colour goes straight to the window
        w.SetColor(kPlane1);
        w.SetPatternOutline(0);
        w.SetFillPattern(1);
        w.DrawThinLine({0, 0}, {8, 0});   // the DC now holds the window's green
        ASSERT_EQ(t.At(3, 0), kGreenRgb);
        c.disturb(t);
        w.DrawThinLine({0, 0}, {8, 0});
        w.FillRectangle({30, 4, 40, 12});
        ASSERT_EQ(w.SetFillPattern(7), 1);
        w.FillRectangle({2, 2, 10, 10});
        EXPECT_EQ(t.At(3, 0), kGreenRgb);
        EXPECT_EQ(t.At(35, 8), kGreenRgb);
        EXPECT_EQ(t.At(4, 4), kGreenRgb);   // the checkerboard's 0 bits in the colour, its 1 bits black
        EXPECT_EQ(t.At(5, 4), kGdiBlack);
    }
}

}  // namespace
