// The canvas as the user sees it: the demo board drawn by a viewer context onto a canvas with real pixels.
// Highlights after a component search, a pick and a clear, checked pixel by pixel against the picture
// before (the highlight colour appears over the component and nowhere far from it, a redraw keeps it, a
// clear takes it away), and the design grid following its switch, its lattices at their zoom, in its own
// colour. The display layers drawn in bands on several threads give the picture of one thread byte for
// byte, with the board colour table's plane colours in use. An expose repaints the window from its
// buffers, with the host's pictures drawn again over them, as do the origin, grid and scale switches.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_bitmaps.h"
#include "viewer/core/api/khbv_api_search.h"
#include "viewer/core/api/khbv_api_switches.h"

#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_platform.h"
#include "ui/kapp_event.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/tests/hbv_picture_peers.h"
#include "viewer/core/tests/hbv_context_fixture.h"
#include "viewer/core/tests/hbv_surface_platform.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr GdiColor kHighlight = GdiRgb(255, 255, 0);   // colour 152 of the board colour table
constexpr int kNear = 8;                                // pixels around the component still counted as on it

using Picture = std::vector<std::uint32_t>;

class CanvasPixelsTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        context = MakeContext(9);
        ASSERT_NE(surfaces_.canvas, nullptr);
        const std::string board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        KhbvRedraw(context);
        before = Snapshot();
    }

    KgrDevice& Device() const { return *context->MainCanvas()->device; }
    Picture Snapshot() const
    {
        const GdiSurface& s = *surfaces_.canvas->pixels;
        Picture out;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                out.push_back(s.Row32(y)[x] & 0xFFFFFF);
        return out;
    }
    // The pixel box of a component's primitives, grown by kNear.
    KgeoBox PixelBoxOf(const char* reference) const
    {
        const KhbvCompRecord* record = context->DisplayDatabase().Components().FindByReference(reference);
        EXPECT_NE(record, nullptr);
        KgeoBoxRep all{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (KChainIterator l(context->DisplayDatabase().Layers()); l.Current() != nullptr; l.Step())
            for (KChainIterator n(static_cast<KhbvDBLayer*>(l.Current())->Nouns()); n.Current() != nullptr; n.Step())
                for (KChainIterator p(static_cast<KhbvDBNoun*>(n.Current())->Prims()); p.Current() != nullptr; p.Step()) {
                    const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                    if (record == nullptr || prim->ComponentNumber() != record->number)
                        continue;
                    for (int i = 0; i < prim->FigureCount(); ++i) {
                        KgeoBoxRep box;
                        prim->FigureAt(i)->BoundingBox(&box);
                        all = {std::min(all.x1, box.x1), std::min(all.y1, box.y1), std::max(all.x2, box.x2),
                               std::max(all.y2, box.y2)};
                    }
                }
        KgeoBox pixels;
        Device().TransformBox(&pixels, KgeoBox(all));
        return KgeoBox(std::min(pixels.x1, pixels.x2) - kNear, std::min(pixels.y1, pixels.y2) - kNear,
                       std::max(pixels.x1, pixels.x2) + kNear, std::max(pixels.y1, pixels.y2) + kNear);
    }
    struct Change {
        int highlighted = 0;   // pixels now in the highlight colour
        int outside = 0;       // changed pixels outside the box
    };
    Change Compare(const Picture& from, const Picture& to, const KgeoBox& box) const
    {
        const int width = surfaces_.canvas->pixels->Width();
        Change change;
        for (std::size_t i = 0; i < to.size(); ++i) {
            if (from[i] == to[i])
                continue;
            const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            const bool inside = x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
            change.highlighted += to[i] == kHighlight ? 1 : 0;
            change.outside += inside ? 0 : 1;
        }
        return change;
    }
    static int CountOf(const Picture& picture, GdiColor colour)
    {
        return static_cast<int>(std::count(picture.begin(), picture.end(), colour));
    }
    void Click(KgeoPoint at)
    {
        KMouseEvent event(kEvButtonDown, at.x, at.y, nullptr, kEvStateButton1, 0);
        std::uint32_t status = 0;
        context->TopViewerHandler()->OnButtonDown(&event, &status);
    }

    HbvSurfacePlatform surfaces_;
    Picture before;
};

}  // namespace

TEST_F(CanvasPixelsTest, SearchedComponentShowsInTheHighlightColourThroughRedrawsUntilCleared)
{
    ASSERT_GT(CountOf(before, 0) , 0) << "the board is drawn on a background";
    ASSERT_EQ(CountOf(before, kHighlight), 0);
    const KgeoBox box = PixelBoxOf("U1");
    ASSERT_EQ(KhbvSearchRef(context, "U1", "", 0), 1);
    const Picture found = Snapshot();
    const Change change = Compare(before, found, box);
    EXPECT_GT(change.highlighted, 100);
    EXPECT_EQ(change.outside, 0);

    KhbvRedraw(context);
    EXPECT_EQ(Snapshot(), found) << "a redraw keeps the highlight";

    KhbvClearSelect(context);
    EXPECT_EQ(CountOf(Snapshot(), kHighlight), 0);
    KhbvRedraw(context);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CanvasPixelsTest, PickedPadShowsInTheHighlightColour)
{
    const KhbvCompRecord* u1 = context->DisplayDatabase().Components().FindByReference("U1");
    ASSERT_NE(u1, nullptr);
    const KhbvPinRecord* pin = u1->FindPinByName("1");
    ASSERT_NE(pin, nullptr);
    Click({pin->position.x, pin->position.y + 30000});   // on the edge of the pad
    ASSERT_NE(context->Selection(1).prim, nullptr);
    const Picture picked = Snapshot();
    const Change change = Compare(before, picked, PixelBoxOf("U1"));
    EXPECT_GT(change.highlighted, 10);
    KhbvRedraw(context);
    EXPECT_EQ(CountOf(Snapshot(), kHighlight), CountOf(picked, kHighlight)) << "a redraw keeps the pick shown";
}

// The switch draws the grid over the picture and erases it in place (its plane cleared), without a
// redraw: the pictures are those of a whole redraw with the grid on and off.
TEST_F(CanvasPixelsTest, GridIsDrawnWhileSwitchedOnAndErasedInPlace)
{
    KhbvShowGrid(context, 0);
    const Picture without = Snapshot();
    KhbvShowGrid(context, 1);
    const Picture with = Snapshot();
    int changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i)
        changed += with[i] != without[i] ? 1 : 0;
    EXPECT_GT(changed, 50);   // a dot every 5 mm over the board
    KhbvRedraw(context);
    EXPECT_TRUE(Snapshot() == with);
    KhbvShowGrid(context, 0);
    EXPECT_TRUE(Snapshot() == without);
    KhbvRedraw(context);
    EXPECT_TRUE(Snapshot() == without);
}

// The window with plane colours keeps its picture in buffers once the display list has drawn (backing
// store), and an expose repaints the exposed area from them without a redraw. The host's pictures lie on
// the window above the buffers: the end of every expose draws them again.
class CanvasExposeTest : public CanvasPixelsTest {
protected:
    void SetUp() override
    {
        CanvasPixelsTest::SetUp();
        auto mark = GdiSurface::Create(6, 6, 32);
        mark->Fill(kMark);
        pictures_.Add("mark.bmp", std::move(mark));
        KtkInstallPlatform({&pictures_, &surfaces_, &surfaces_, &surfaces_});
        surfaces_.canvas->area = Device().WindowBox();
    }
    void TearDown() override
    {
        KtkInstallPlatform({&surfaces_, &surfaces_, &surfaces_, &surfaces_});
        CanvasPixelsTest::TearDown();
    }
    // What lay over the window took its pixels away: the window box is white.
    void Overlap() const
    {
        const KgeoBox& w = Device().WindowBox();
        for (int y = w.y1; y < w.y2; ++y)
            for (int x = w.x1; x < w.x2; ++x)
                surfaces_.canvas->pixels->Row32(y)[x] = kGdiWhite;
    }
    // The toolkit's expose of a pixel box of the canvas (all of it without one), as a window system sends it.
    void Expose() const { context->MainCanvas()->graphics->Widget()->RedrawAll(); }
    void Expose(const KgeoBox& box) const { context->MainCanvas()->graphics->Widget()->RedrawArea(box); }
    // Pixels of the window box where `picture` differs from `expected`, or from white where `white` says so.
    int Differences(const Picture& picture, const Picture& expected, const std::function<bool(int x, int y)>& white) const
    {
        const int width = surfaces_.canvas->pixels->Width();
        const KgeoBox& w = Device().WindowBox();
        int differ = 0;
        for (int y = w.y1; y < w.y2; ++y)
            for (int x = w.x1; x < w.x2; ++x) {
                const std::size_t i = std::size_t(y) * width + x;
                differ += picture[i] != (white(x, y) ? std::uint32_t{kGdiWhite} : expected[i]) ? 1 : 0;
            }
        return differ;
    }

    static constexpr GdiColor kMark = GdiRgb(255, 0, 255);
    HbvPictureFactory pictures_{&surfaces_};
};

TEST_F(CanvasExposeTest, RestoresTheExposedAreaFromTheBuffersAndDrawsThePlacedPicturesAgain)
{
    // A redraw on one thread or in bands leaves the buffers holding the picture.
    KgrXWindow& window = *Device().AsWindow();
    ASSERT_GT(window.Context()->ColorTable()->PlaneCount(), 0);
    for (int threads : {1, 4}) {
        context->SetDrawingThreads(threads);
        KhbvRedraw(context);
        EXPECT_EQ(window.BackingStore(), 1) << threads << " threads";
    }
    KhbvCreateOverlays(context);
    ASSERT_EQ(KhbvLoadBitmap(context, "mark.bmp", nullptr), 0);
    KhbvSetBitmapAtCenter(context, 1);
    const KgeoBox& data = context->dataExtent;
    ASSERT_EQ(KhbvDrawBitmap(context, 0, data.x1 + (data.x2 - data.x1) / 2, data.y1 + (data.y2 - data.y1) / 2), 1);
    const Picture marked = Snapshot();
    ASSERT_EQ(CountOf(marked, kMark), 36);

    // The left half exposed: it shows the board again, the right half stays as the overlap left it but
    // for the picture.
    Overlap();
    const KgeoBox& w = Device().WindowBox();
    const int middle = (w.x1 + w.x2) / 2;
    Expose(KgeoBox(w.x1, w.y1, middle - 1, w.y2));
    const auto right = [&](int x, int) { return x >= middle; };
    int markedOnTheRight = 0;
    for (std::size_t i = 0; i < marked.size(); ++i)
        markedOnTheRight += marked[i] == kMark && right(int(i) % surfaces_.canvas->pixels->Width(), 0) ? 1 : 0;
    ASSERT_GT(markedOnTheRight, 0);
    EXPECT_EQ(Differences(Snapshot(), marked, right), markedOnTheRight);

    // The whole window exposed: the picture as before the overlap; still so after a redraw.
    Overlap();
    Expose();
    EXPECT_EQ(Differences(Snapshot(), marked, [](int, int) { return false; }), 0);
    EXPECT_NE(context->TopViewerHandler()->LastEventCode(), KhbvBaseEH::kExposed) << "restored, not drawn again";
    KhbvRedraw(context);
    EXPECT_TRUE(Snapshot() == marked);

    // A hidden picture stays away through an expose. Hiding draws the picture's box again, which cleared
    // the grid's plane over the whole window: the expose draws everything again.
    ASSERT_EQ(KhbvShowBitmap(context, 0, 0), 1);
    const Picture hidden = Snapshot();
    EXPECT_EQ(CountOf(hidden, kMark), 0);
    Overlap();
    Expose();
    EXPECT_TRUE(Snapshot() == hidden);
}

// Switching origin, grid or scale composites their planes over much of the window, where the host's
// pictures lie above the buffers: each switch, off and on again, leaves the pictures shown.
TEST_F(CanvasExposeTest, SwitchingOriginGridAndScaleKeepsThePlacedPictures)
{
    KhbvCreateOverlays(context);
    ASSERT_EQ(KhbvLoadBitmap(context, "mark.bmp", nullptr), 0);
    KhbvSetBitmapAtCenter(context, 1);
    const KgeoBox& data = context->dataExtent;
    ASSERT_EQ(KhbvDrawBitmap(context, 0, data.x1 + (data.x2 - data.x1) / 2, data.y1 + (data.y2 - data.y1) / 2), 1);
    ASSERT_EQ(CountOf(Snapshot(), kMark), 36);
    const struct {
        const char* overlay;
        int32_t (*shown)(KhbvContext*);
        void (*show)(KhbvContext*, int32_t);
    } switches[] = {
        {"origin", KhbvIsOriginShown, KhbvShowOrigin},
        {"grid", KhbvIsGridShown, KhbvShowGrid},
        {"scale", KhbvIsScaleShown, KhbvShowScale},
    };
    for (const auto& overlay : switches) {
        const int32_t was = overlay.shown(context);
        for (const int32_t value : {was == 0 ? 1 : 0, was}) {
            overlay.show(context, value);
            ASSERT_EQ(overlay.shown(context), value) << overlay.overlay;
            EXPECT_EQ(CountOf(Snapshot(), kMark), 36) << overlay.overlay << " switched to " << value;
        }
    }
}

// Every display layer shown, every third net in a colour of its own, a searched net highlighted, the grid
// shown, then zoomed in twice, mirrored and back: at each step the redraw in bands equals the redraw on one thread.
TEST_F(CanvasPixelsTest, BandedRedrawEqualsOneThreadByteForByte)
{
    KhbvDisplayDB& database = context->DisplayDatabase();
    KhbvDispLayerList& layers = database.LayerListA();
    for (int i = 0; i < layers.Count(); ++i)
        layers.At(i)->SetVisible(1);
    KhbvDispNetMgr& nets = database.DisplayNets();
    ASSERT_GT(nets.Count(), 3);
    for (int i = 0; i < nets.Count(); i += 3) {
        nets.At(i)->SetVisible(1);
        nets.At(i)->SetColour(2 + i % 7);
    }
    const char* net = nets.At(1)->Name().Text();
    // The board colour table has plane colours: the bands draw the layers into the window's buffers, the
    // window the overlays in planes after them.
    ASSERT_GT(Device().Context()->ColorTable()->PlaneCount(), 0);
    const struct {
        const char* view;
        void (*change)(KhbvContext*, const char*);
    } steps[] = {
        {"all layers, nets in their colours", [](KhbvContext*, const char*) {}},
        {"a net highlighted", [](KhbvContext* c, const char* name) { ASSERT_EQ(KhbvSearchNet(c, name, 0), 1); }},
        {"the grid shown, in its plane", [](KhbvContext* c, const char*) { KhbvShowGrid(c, 1); }},
        {"zoomed in", [](KhbvContext* c, const char*) { KhbvZoomIn(c); }},
        {"zoomed in twice, mirrored", [](KhbvContext* c, const char*) {
             KhbvZoomIn(c);
             c->flipX = 1;
         }},
        {"zoomed in twice, mirrored both ways", [](KhbvContext* c, const char*) { c->flipY = 1; }},
        {"zoomed in twice, mirrors off", [](KhbvContext* c, const char*) { c->flipX = c->flipY = 0; }},
    };
    for (const auto& step : steps) {
        step.change(context, net);
        context->SetDrawingThreads(1);
        KhbvRedraw(context);
        ASSERT_EQ(context->LastDrawingBands(), 1);
        const Picture alone = Snapshot();
        EXPECT_GT(static_cast<int>(alone.size()) - CountOf(alone, 0), 1000) << step.view;
        for (int threads : {4}) {
            context->SetDrawingThreads(threads);
            KhbvRedraw(context);
            EXPECT_EQ(context->LastDrawingBands(), threads) << step.view;
            EXPECT_TRUE(Snapshot() == alone) << step.view << ", " << threads << " threads";
            KhbvRedraw(context);   // the bands' edges have moved
            EXPECT_TRUE(Snapshot() == alone) << step.view << ", " << threads << " threads, redrawn";
        }
    }
}

// The grid over the picture: with the pitch p and the multiples (first, second), grid-coloured marks at
// every point of the lattice that is drawn and nowhere else. Changed pixels (against the picture without
// the grid) lie within a pixel of a lattice point of pitch `shown` and are all in the grid colour, and
// every such point inside the window is marked.
class GridPixelsTest : public CanvasPixelsTest {
protected:
    // The plane colour one above the colour table's first: what the grid draws in.
    GdiColor GridColour() const { return RgbOf(Device().Context()->ColorTable()->FirstPlaneIndex() + 1); }
    GdiColor RgbOf(int index) const
    {
        int r = 0, g = 0, b = 0;
        EXPECT_EQ(Device().Context()->ColorTable()->GetRGB(index, &r, &g, &b), 1) << index;
        return GdiRgb(unsigned(r) >> 8, unsigned(g) >> 8, unsigned(b) >> 8);
    }
    void ExpectMarksEvery(int shown, const Picture& without, const Picture& with)
    {
        const int width = surfaces_.canvas->pixels->Width();
        const KgeoBox window = Device().WindowBox();
        KgeoBox world;
        Device().InverseTransformBox(&world, window);
        // The lattice points inside the window, and the pixels within one pixel of them.
        std::vector<bool> nearPoint(with.size(), false);
        int points = 0, unmarked = 0;
        for (std::int64_t wy = (std::int64_t{world.y1} / shown + 1) * shown; wy < world.y2; wy += shown)
            for (std::int64_t wx = (std::int64_t{world.x1} / shown + 1) * shown; wx < world.x2; wx += shown) {
                KgeoPoint p;
                Device().TransformPoint(&p, {int(wx), int(wy)});
                if (p.x <= window.x1 || p.x >= window.x2 || p.y <= window.y1 || p.y >= window.y2)
                    continue;
                ++points;
                bool marked = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const std::size_t i = std::size_t(p.y + dy) * width + p.x + dx;
                        nearPoint[i] = true;
                        marked = marked || with[i] == GridColour();
                    }
                unmarked += marked ? 0 : 1;
            }
        EXPECT_GT(points, 20);
        EXPECT_EQ(unmarked, 0) << "of " << points << " lattice points";
        int changed = 0, strays = 0, wrongColour = 0;
        for (std::size_t i = 0; i < with.size(); ++i) {
            if (with[i] == without[i])
                continue;
            ++changed;
            strays += nearPoint[i] ? 0 : 1;
            wrongColour += with[i] == GridColour() ? 0 : 1;
        }
        EXPECT_GE(changed, points);
        EXPECT_EQ(strays, 0);
        EXPECT_EQ(wrongColour, 0);
    }
    Picture Drawn(bool grid)
    {
        KhbvShowGrid(context, grid ? 1 : 0);
        KhbvRedraw(context);
        return Snapshot();
    }
};

TEST_F(GridPixelsTest, MarksEveryLatticePointInTheGridColourOverTheBoardAndTheBackground)
{
    constexpr int kMm = 100000;
    // Not the background (the canvas around the board) nor the colour that draws overlays away.
    EXPECT_NE(GridColour(), RgbOf(0));
    EXPECT_NE(GridColour(), RgbOf(155));

    // The demo board's own grid: pitch 1 mm, every point marked, plain points every 10 mm; marks only
    // once 1 mm is 10 pixels.
    ASSERT_EQ(context->gridPitch.x, kMm);
    ASSERT_EQ(context->gridFirstMultiple.x, 1);
    for (int i = 0; i < 5; ++i)
        KhbvZoomIn(context);
    ASSERT_GE(Device().TransformLength(kMm), 10);
    const Picture boardWithout = Drawn(false);
    ExpectMarksEvery(kMm, boardWithout, Drawn(true));

    // The default multiples (5 and 10) at a zoom where 1 mm is under 10 pixels: the marks every 5 mm.
    KhbvZoomOut(context);
    KhbvZoomOut(context);
    ASSERT_LT(Device().TransformLength(kMm), 10);
    ASSERT_GE(Device().TransformLength(5 * kMm), 10);
    context->SetGrid({0, 0}, {kMm, kMm}, {5, 5}, {10, 10});
    const Picture defaultWithout = Drawn(false);
    ExpectMarksEvery(5 * kMm, defaultWithout, Drawn(true));
}
