// The drawing widget on our raster engine: the pixels of each primitive, exclusive-or drawing, the drawing
// bracket, pixel copies of a covered window painted off-screen, saved areas, and a widget without a window.
#include "toolkit/grid/tests/grid_fixture.h"

namespace {

// Draws through a KtkWidgetExt and checks the result pixel by pixel on the surface held by the
// test peer. Most tests start from Shown, whose red foreground and blue background differ from the
// fill colour, so counting a colour tells what was painted, cleared or left alone. Pixels stay
// between calls: a test either refills the surface or counts on what is already there. Where the
// window itself matters, a test reaches into the peer to replace its pixels, mark it covered or
// run its posted calls.
constexpr GdiColor kUntouched = 0xFF00FF;   // what the test peer fills a new window with
constexpr GdiColor kRed = GdiRgb(255, 0, 0);
constexpr GdiColor kBlue = GdiRgb(0, 0, 255);

// Supplies a visible widget with known colours and three ways to read its surface: coordinate
// lists, counts and raw copies.
class WidgetExtTest : public GridTest {
protected:
    KtkWidgetExt* Shown(int width = 40, int height = 30)
    {
        KtkWidgetExt* widget = KtkCreateWidgetExt(width, height, 0, 0);
        Own(widget);
        widget->Show();
        // A full channel is 65535 here and 255 on the surface, so these two colours are kRed and
        // kBlue.
        widget->SetForeground(KtkColor(65535, 0, 0));
        widget->SetBackground(KtkColor(0, 0, 65535));
        return widget;
    }
    // The reference is good only while the peer keeps this surface; a test that replaces the
    // pixels has to go through the peer instead.
    static GdiSurface& PixelsOf(KtkWidgetExt* widget) { return *dynamic_cast<SurfacePeer*>(widget->GetPeer())->pixels; }
    // The pixels of a colour, as "x,y" in row order.
    static std::vector<std::string> PixelsIn(const GdiSurface& s, GdiColor colour)
    {
        std::vector<std::string> out;
        for (int y = 0; y < s.Height(); ++y) {
            for (int x = 0; x < s.Width(); ++x) {
                if (s.Pixel(x, y) == colour)
                    out.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
        return out;
    }
    static int Count(const GdiSurface& s, GdiColor colour) { return static_cast<int>(PixelsIn(s, colour).size()); }
    // Joins the rows into one list of width times height values, so two copies are equal only if
    // every pixel agrees.
    static std::vector<std::uint32_t> Copy(const GdiSurface& s)
    {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < s.Height(); ++y)
            out.insert(out.end(), s.Row32(y), s.Row32(y) + s.Width());
        return out;
    }
};

TEST_F(WidgetExtTest, KindsAndInitialSettings)
{
    KtkWidgetExt* widget = KtkCreateWidgetExt(10, 10, 0, 0);
    Own(widget);
    EXPECT_TRUE(widget->IsKindOf(72));
    EXPECT_TRUE(widget->IsKindOf(70));
    // The widget reports 72 as its own kind but also answers to 70.
    EXPECT_EQ(widget->GetKind(), 72);
    EXPECT_EQ(Args({widget->GetLineWidth(), widget->GetLineStyle(), widget->GetTextAlign(), widget->GetXorMode()}),
              "0 0 2 0");
}

TEST_F(WidgetExtTest, LinesPointsAndBoxesCoverTheirPixels)
{
    KtkWidgetExt* widget = Shown();
    GdiSurface& s = PixelsOf(widget);
    widget->DrawLine({0, 0}, {10, 0});
    EXPECT_EQ(Count(s, kRed), 10);
    EXPECT_EQ(s.Pixel(9, 0), kRed);
    EXPECT_EQ(s.Pixel(10, 0), kUntouched);   // the end point is left out
    s.Fill(kUntouched);
    widget->DrawPoint({5, 5});
    EXPECT_EQ(PixelsIn(s, kRed), std::vector<std::string>{"5,5"});
    s.Fill(kUntouched);
    widget->ClearBox(KgeoBox(0, 0, 10, 10));
    // Clearing leaves out the right and bottom edges of the box: 0 to 9 each way, 100 pixels.
    EXPECT_EQ(Count(s, kBlue), 100);
    EXPECT_EQ(s.Pixel(9, 9), kBlue);
    widget->FillRectangle(KgeoBox(0, 0, 10, 10));
    // Filling the same box stops one pixel earlier, at 8, which gives 9 times 9. The blue below
    // needs no refill because only red is counted.
    EXPECT_EQ(Count(s, kRed), 81);
    EXPECT_EQ(s.Pixel(8, 8), kRed);
    s.Fill(kUntouched);
    widget->DrawRectangle(KgeoBox(0, 0, 10, 10));
    for (const KgeoPoint& corner : {KgeoPoint{0, 0}, KgeoPoint{10, 0}, KgeoPoint{10, 10}, KgeoPoint{0, 10}})
        EXPECT_EQ(s.Pixel(corner.x, corner.y), kRed) << corner.x << "," << corner.y;
    // The outline does include its far edges: 11 times 11 less the inner 9 times 9 is 40.
    EXPECT_EQ(Count(s, kRed), 40);
}

TEST_F(WidgetExtTest, UnknownLineStylesDrawSolidAndDottedLinesHaveGaps)
{
    KtkWidgetExt* widget = Shown();
    GdiSurface& s = PixelsOf(widget);
    widget->SetLineStyle(7);
    widget->DrawLine({0, 0}, {30, 0});
    EXPECT_EQ(Count(s, kRed), 30);
    widget->SetLineStyle(KtkLineDotted);
    widget->DrawLine({0, 2}, {30, 2});
    // The solid line's 30 pixels are still there, so the dotted line itself must cover more than
    // 10 and fewer than 30.
    EXPECT_LT(Count(s, kRed), 30 + 30);
    EXPECT_GT(Count(s, kRed), 30 + 10);
}

TEST_F(WidgetExtTest, QuarterArcRunsFromTheRightmostPointToTheTop)
{
    KtkWidgetExt* widget = Shown(110, 110);
    GdiSurface& s = PixelsOf(widget);
    // The two points are directions from the centre of the box with y counted upwards: (10, 0)
    // points right and (0, 10) points up.
    widget->DrawArc(KgeoBox(0, 0, 100, 100), {10, 0}, {0, 10});
    EXPECT_EQ(s.Pixel(99, 49), kRed);   // the rightmost point, just above the horizontal radial
    EXPECT_EQ(s.Pixel(50, 0), kRed);    // the top point
    for (const std::string& p : PixelsIn(s, kRed)) {
        // Reading a number stops at the comma, so the whole string yields x and the part after the
        // comma yields y.
        const int x = std::stoi(p), y = std::stoi(p.substr(p.find(',') + 1));
        EXPECT_TRUE(x >= 49 && y <= 51) << p;   // the upper right quarter only
    }
    s.Fill(kUntouched);
    widget->FillPie(KgeoBox(0, 0, 100, 100), {10, 0}, {0, 10});
    EXPECT_EQ(s.Pixel(70, 30), kRed);
    // The mirror point in the lower left quarter shows that the pie was not filled the long way
    // round.
    EXPECT_EQ(s.Pixel(30, 70), kUntouched);
}

TEST_F(WidgetExtTest, ExclusiveOrDrawnTwiceRestoresThePixels)
{
    KtkWidgetExt* widget = Shown(60, 60);
    GdiSurface& s = PixelsOf(widget);
    // Gives the surface two colours, so that the later shapes cross both painted and untouched
    // pixels.
    widget->FillRectangle(KgeoBox(5, 5, 40, 40));
    const std::vector<std::uint32_t> before = Copy(s);
    widget->BeginDraw();
    widget->SetXorMode(1);
    // Both passes draw the same shapes with the same settings. That the shapes overlap does no
    // harm, since each one cancels its own first drawing.
    for (int pass = 0; pass < 2; ++pass) {
        widget->SetHalftone(1);
        widget->SetLineWidth(2);
        widget->DrawRectangle(KgeoBox(2, 2, 50, 50));
        widget->SetLineWidth(0);
        widget->DrawLine({0, 30}, {59, 30});
        widget->FillRectangle(KgeoBox(10, 10, 20, 20));
        widget->SetHalftone(0);
        // Without this check the test would also pass if nothing were drawn at all.
        if (pass == 0) {
            EXPECT_NE(Copy(s), before);
        }
    }
    widget->SetXorMode(0);
    widget->EndDraw();
    EXPECT_EQ(Copy(s), before);
}

TEST_F(WidgetExtTest, BoldTextIsTheTextAndItsCopyOnePixelRight)
{
    KtkWidgetExt* widget = Shown(80, 30);
    GdiSurface& s = PixelsOf(widget);
    widget->DrawText({2, 2}, "Grid", 0);
    const std::vector<std::string> plain = PixelsIn(s, kRed);
    ASSERT_FALSE(plain.empty());
    s.Fill(kUntouched);
    widget->DrawText({2, 2}, "Grid", 1);
    std::vector<std::string> expected = plain;
    // Each pixel is repeated with x raised by one, so "5,7" adds "6,7". The loop reads the plain
    // list because the expected one grows meanwhile.
    for (const std::string& p : plain)
        expected.push_back(std::to_string(std::stoi(p) + 1) + p.substr(p.find(',')));
    std::sort(expected.begin(), expected.end());
    // Pixels that lie in both the text and its shifted copy must count once, as they do on the
    // surface.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::vector<std::string> bold = PixelsIn(s, kRed);
    std::sort(bold.begin(), bold.end());
    EXPECT_EQ(bold, expected);
    s.Fill(kUntouched);
    widget->DrawText({2, 2}, nullptr, 1);
    EXPECT_EQ(Count(s, kRed), 0);
}

TEST_F(WidgetExtTest, BracketsNestAndTakeSettingChangesAtOnce)
{
    KtkWidgetExt* widget = Shown();
    GdiSurface& s = PixelsOf(widget);
    widget->BeginDraw();
    widget->BeginDraw();
    // Set in the inner bracket, the clip allows x from 0 to 4 and outlives that bracket's end.
    widget->SetClip(KgeoBox(0, 0, 5, 30));
    widget->EndDraw();
    widget->DrawLine({0, 1}, {20, 1});   // still clipped: the outer bracket holds the context
    EXPECT_EQ(Count(s, kRed), 5);
    // A colour set while the bracket is open must apply to the very next line.
    widget->SetForeground(KtkColor(0, 65535, 0));
    widget->DrawLine({0, 3}, {20, 3});
    EXPECT_EQ(Count(s, GdiRgb(0, 255, 0)), 5);
    widget->EndDraw();
    widget->EndDraw();   // one too many: nothing
    widget->DrawLine({0, 5}, {20, 5});
    // 5 clipped pixels from before and 20 from this line. The foreground outlives the bracket, the
    // clip does not.
    EXPECT_EQ(Count(s, GdiRgb(0, 255, 0)), 25);   // the clip went with the bracket
}

// The window's pixels replaced while a bracket is open (a scroll bar shown resizes the client area): the
// bracket draws into the new pixels, never into the freed ones, and goes when the pixels go.
TEST_F(WidgetExtTest, ABracketFollowsTheWindowsPixelsWhenTheyAreReplaced)
{
    KtkWidgetExt* widget = Shown();
    // The peer is kept rather than a reference to its surface, which is destroyed by the
    // assignment below.
    auto* peer = dynamic_cast<SurfacePeer*>(widget->GetPeer());
    widget->BeginDraw();
    widget->DrawLine({0, 1}, {20, 1});
    peer->pixels = GdiSurface::Create(30, 20, 32);
    widget->DrawLine({0, 2}, {10, 2});
    EXPECT_EQ(PixelsIn(*peer->pixels, kRed), (std::vector<std::string>{"0,2", "1,2", "2,2", "3,2", "4,2", "5,2",
                                                                        "6,2", "7,2", "8,2", "9,2"}));
    // Now there is no surface at all; drawing and closing the bracket must both cope with that.
    peer->pixels.reset();
    widget->DrawLine({0, 3}, {10, 3});
    widget->EndDraw();
    peer->pixels = GdiSurface::Create(30, 20, 32);
    widget->DrawLine({0, 4}, {3, 4});
    // Drawing outside a bracket works again on the new surface: x from 0 to 2, the end point left
    // out.
    EXPECT_EQ(Count(*peer->pixels, kRed), 3);
}

// A widget that paints a fixed picture on every expose (and tries to move its scroll bar meanwhile).
class PatternWidget : public KtkWidgetExt {
public:
    PatternWidget() : KtkWidgetExt(40, 30, 0, 0) {}
    void OnExpose(KtkEvent*) override
    {
        ++exposes;
        BeginDraw();
        SetClip(KgeoBox(0, 0, 40, 20));
        ClearAll();
        // The box reaches one past the window, 41 by 31, because a fill leaves out its last column
        // and row; this one gets to x 39, and the clip cuts it at y 19.
        FillRectangle(KgeoBox(20, 0, 41, 31));
        SetScrollPosition(0, 5);
        EndDraw();
    }
    int exposes = 0;
};

TEST_F(WidgetExtTest, CopiesOfACoveredWindowArePaintedOffscreen)
{
    auto* widget = new PatternWidget;
    Own(widget);
    widget->Show();
    widget->SetForeground(KtkColor(65535, 0, 0));
    widget->SetBackground(KtkColor(0, 0, 65535));
    SurfacePeer* peer = dynamic_cast<SurfacePeer*>(widget->GetPeer());
    GdiSurface& s = *peer->pixels;
    s.Fill(0x123456);   // what another window left on the covered part
    peer->covered = true;
    // Only the calls made during the copy are to be counted.
    platform.log.Clear();
    EXPECT_EQ(widget->CopyArea(KgeoBox(15, 0, 25, 30), {0, 0}), 1);
    EXPECT_EQ(widget->exposes, 1);
    EXPECT_EQ(platform.log.CountPrefix("graphics.SetScrollPos"), 0);   // the bar stays while painting off-screen
    EXPECT_EQ(s.Pixel(0, 0), kBlue);       // (15, 0): cleared
    EXPECT_EQ(s.Pixel(5, 0), kRed);        // (20, 0): filled
    EXPECT_EQ(s.Pixel(5, 25), 0x000000u);  // (20, 25): outside the expose's clip, never painted
    EXPECT_EQ(s.Pixel(20, 0), 0x123456u);  // outside the destination
    peer->covered = false;
    // Copies x 30 to 34. An expose would have painted them red, so the old colour found below
    // proves that they came from the window.
    EXPECT_EQ(widget->CopyArea(KgeoBox(30, 5, 35, 10), {0, 20}), 1);
    EXPECT_EQ(widget->exposes, 1);         // a visible window's own pixels are copied
    EXPECT_EQ(s.Pixel(0, 20), 0x123456u);
}

TEST_F(WidgetExtTest, SavedAreasRestoreUntilFreed)
{
    KtkWidgetExt* widget = Shown();
    GdiSurface& s = PixelsOf(widget);
    // An 11 by 11 box fills 10 by 10 pixels, exactly the area saved next.
    widget->FillRectangle(KgeoBox(0, 0, 11, 11));
    KtkSavedAreaHandle* saved = widget->SaveArea(KgeoBox(0, 0, 10, 10));
    ASSERT_NE(saved, nullptr);
    widget->ClearAll();
    // Puts back only the part from 2 to 5 each way, 4 by 4 pixels, with its corner at (20, 10).
    widget->RestoreArea(saved, {20, 10}, KgeoBox(2, 2, 6, 6));
    EXPECT_EQ(Count(s, kRed), 16);
    EXPECT_EQ(s.Pixel(20, 10), kRed);
    widget->FreeSavedArea();
    widget->ClearAll();
    // The handle is stale by now, and restoring from it must draw nothing.
    widget->RestoreArea(saved, {20, 10}, KgeoBox(2, 2, 6, 6));
    EXPECT_EQ(Count(s, kRed), 0);
}

TEST_F(WidgetExtTest, WithoutAWindowNothingIsDrawnOrPosted)
{
    KtkWidgetExt* widget = KtkCreateWidgetExt(10, 10, 0, 0);
    Own(widget);
    SurfacePeer* peer = dynamic_cast<SurfacePeer*>(widget->GetPeer());
    widget->BeginDraw();
    widget->DrawLine({0, 0}, {5, 5});
    widget->EndDraw();
    // Starts at 1 so that the zeros below show that the call really wrote them.
    KgeoPoint size{1, 1};
    widget->GetClientSize(size);
    EXPECT_EQ(Args({size.x, size.y}), "0 0");
    widget->PostCall([](void*) {}, nullptr);
    EXPECT_TRUE(peer->posted.empty());
    EXPECT_EQ(widget->SaveArea(KgeoBox(0, 0, 5, 5)), nullptr);
    widget->Show();
    widget->PostCall(nullptr, nullptr);   // posted; running it does nothing
    // Only the call made after Show was queued; the earlier one was dropped and not kept for
    // later.
    EXPECT_EQ(peer->posted.size(), 1u);
    peer->RunPosted();
}

}  // namespace
