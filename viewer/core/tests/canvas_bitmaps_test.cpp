// The host's pictures on the canvas: placements and their rules, the raster operations of the blits checked
// pixel by pixel on a headless window (copy; mask ORed then image ANDed; centring), the world boxes that an
// erase draws again, and the C interface on a viewer context (nothing before the overlays exist, erase and
// hide drawing the area again, a placed picture on a printed page).
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_bitmaps.h"
#include "viewer/core/api/khbv_api_print.h"

#include "graphics/kgr_canvas.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "testing/temp_dir.h"
#include "toolkit/ktk_platform.h"
#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/khbv_bitmap_mgr.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_picture_peers.h"
#include "viewer/core/tests/hbv_settings_guard.h"

#include <filesystem>

namespace {

// Places pictures on a canvas and judges the result by pixel colours, world boxes and the number
// of canvas updates. A picture factory installed as the platform hands out surfaces by file name;
// a load returns an index, and placements refer to that index and a world point. One fixture
// drives the bitmap manager alone on a small headless window, the other goes through the C
// functions with a copy of the demo board open. The factory has to be installed and filled before
// a picture is loaded.
constexpr GdiColor kRed = GdiRgb(255, 0, 0);
constexpr GdiColor kBlue = GdiRgb(0, 0, 255);
constexpr GdiColor kGreen = GdiRgb(0, 160, 0);
// Counted on the printed page, so it must not be a colour in which the board itself is drawn
// there.
constexpr GdiColor kMagenta = GdiRgb(255, 0, 255);

std::unique_ptr<GdiSurface> Solid(int width, int height, GdiColor colour)
{
    auto surface = GdiSurface::Create(width, height, 32);
    surface->Fill(colour);
    return surface;
}

// Columns [0, opaqueColumns) blue, the rest white (the transparent part of an image used with a mask).
std::unique_ptr<GdiSurface> HalfBlue(int width, int height, int opaqueColumns)
{
    // White matters for the transparent part. There the mask is 0, so ORing it keeps the canvas,
    // and ANDing white keeps it again. In the opaque part ORing 1 makes the canvas white, and
    // ANDing the image leaves just the image.
    auto surface = Solid(width, height, kGdiWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < opaqueColumns; ++x)
            surface->Row32(y)[x] = kBlue;
    return surface;
}

// The mask of HalfBlue: white (1) where opaque, black (0) where transparent.
std::unique_ptr<GdiSurface> HalfMask(int width, int height, int opaqueColumns)
{
    // Row1 is indexed by pixel, one element holding 0 or 1, so no bits are packed here.
    auto mask = GdiSurface::Create(width, height, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask->Row1(y)[x] = x < opaqueColumns ? 1 : 0;
    return mask;
}

// A manager on a 200 x 200 window showing the world (0, 0)-(200, 200) at one unit a pixel: world (x, y) is
// device (x, 200 - y).
class BitmapManager : public ::testing::Test {
protected:
    // The members are built in the order of their declaration, not of this list: the window needs
    // the canvas and the manager needs the window, so that order must stay.
    BitmapManager() : canvas_(200, 200), window_(&canvas_), manager_(&window_)
    {
        KtkInstallPlatform({&pictures_});
        window_.Resize(0, 0, 200, 200);
        window_.SetWorldBox(KgeoBox(0, 0, 200, 200));
        canvas_.Surface()->Fill(kGreen);
        pictures_.Add("red.bmp", Solid(4, 3, kRed));
        pictures_.Add("odd.bmp", Solid(5, 4, kRed));
        pictures_.Add("half.bmp", HalfBlue(6, 2, 3));
        pictures_.Add("half_mask.bmp", HalfMask(6, 2, 3));
    }
    // The installed platform points at pictures_, a member of this fixture, and has to be taken
    // out before the member is gone.
    ~BitmapManager() override { KtkInstallPlatform({}); }

    // The top byte of a 32-bit pixel is masked off, as it is not part of the colour compared.
    GdiColor At(int x, int y) const { return canvas_.Surface()->Row32(y)[x] & 0xFFFFFF; }

    HbvPictureFactory pictures_;
    KgrHeadlessCanvas canvas_;
    KgrXWindow window_;
    KhbvBitmapMgr manager_;
};

}  // namespace

TEST_F(BitmapManager, LoadingAndPlacementRules)
{
    EXPECT_EQ(manager_.LoadBitmap("missing.bmp", nullptr), -1);
    EXPECT_EQ(manager_.LoadBitmap("red.bmp", "missing_mask.bmp"), -1);
    EXPECT_EQ(manager_.BitmapCount(), 0) << "a failed load keeps nothing";
    // An empty mask name means no mask, and the failed loads before used up no index.
    ASSERT_EQ(manager_.LoadBitmap("red.bmp", ""), 0);
    ASSERT_EQ(manager_.LoadBitmap("half.bmp", "half_mask.bmp"), 1);

    EXPECT_EQ(manager_.AddDot({10, 10}, 0), 1);
    EXPECT_EQ(manager_.AddDot({10, 10}, 0), 0) << "the same bitmap at the same point";
    EXPECT_EQ(manager_.AddDot({10, 20}, 0), 1);
    EXPECT_EQ(manager_.AddDot({10, 10}, 1), 1);
    EXPECT_EQ(manager_.AddDot({30, 30}, 2), 0) << "never loaded";
    EXPECT_EQ(manager_.AddDot({30, 30}, -1), 0);

    EXPECT_EQ(manager_.RemoveDot({99, 99}, 0), 0);
    EXPECT_EQ(manager_.RemoveDot({10, 20}, 0), 1);
    EXPECT_EQ(manager_.FindDot({10, 20}, 0), nullptr);
    // The first argument is the state, the second the bitmap: this hides bitmap 1 and leaves
    // bitmap 0 at the same point shown.
    manager_.SetShown(0, 1);
    EXPECT_EQ(manager_.FindDot({10, 10}, 1)->shown, 0);
    EXPECT_EQ(manager_.FindDot({10, 10}, 0)->shown, 1);
    // -1 stands for all bitmaps.
    manager_.RemoveAllDots(-1);
    EXPECT_TRUE(manager_.Dots().empty());
    EXPECT_EQ(manager_.BitmapCount(), 2) << "the bitmaps stay loaded";
    // The index is still valid after the removal, and the point is free again for the same bitmap.
    EXPECT_EQ(manager_.AddDot({10, 10}, 1), 1);
}

TEST_F(BitmapManager, BlitsCopyOrMaskThenImage)
{
    ASSERT_EQ(manager_.LoadBitmap("red.bmp", nullptr), 0);
    ASSERT_EQ(manager_.LoadBitmap("half.bmp", "half_mask.bmp"), 1);
    ASSERT_EQ(manager_.AddDot({50, 150}, 0), 1);   // device (50, 50)
    ASSERT_EQ(manager_.AddDot({100, 100}, 1), 1);  // device (100, 100)
    EXPECT_EQ(manager_.Draw(), 1);
    struct Pixel {
        int x, y;
        GdiColor colour;
    };
    // An uncentred picture extends right and down from its point. The 4 x 3 red one covers columns
    // 50 to 53 and rows 50 to 52, so 54, 53 and 49 lie just outside. The masked one covers columns
    // 100 to 105, of which 100 to 102 are opaque.
    const Pixel pixels[] = {
        {50, 50, kRed}, {53, 52, kRed}, {54, 50, kGreen}, {50, 53, kGreen}, {49, 50, kGreen},
        // Opaque columns show the image, transparent ones keep what was drawn before.
        {100, 100, kBlue}, {102, 101, kBlue}, {103, 100, kGreen}, {105, 101, kGreen}, {100, 102, kGreen},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(At(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";

    // Wipes the red drawn above, which would otherwise still be there when the hidden placement is
    // checked.
    canvas_.Surface()->Fill(kGreen);
    manager_.SetShown(0, 0);
    EXPECT_EQ(manager_.DrawDots(0), 0);
    EXPECT_EQ(At(50, 50), kGreen) << "a hidden placement is not drawn";
}

TEST_F(BitmapManager, CentredPlacementsAndTheirBoxes)
{
    ASSERT_EQ(manager_.LoadBitmap("odd.bmp", nullptr), 0);
    ASSERT_EQ(manager_.LoadBitmap("red.bmp", nullptr), 1);
    ASSERT_EQ(manager_.AddDot({100, 100}, 0), 1);
    ASSERT_EQ(manager_.AddDot({50, 150}, 1), 1);
    KgeoBox box;
    ASSERT_EQ(manager_.DotBox({50, 150}, 1, box), 1);
    // The picture hangs down from its point while world y grows upwards: 4 wide gives x 50 to 54,
    // 3 high gives y 150 - 3 = 147 to 150.
    EXPECT_EQ(box.Rep(), (KgeoBoxRep{50, 147, 54, 150}));
    EXPECT_EQ(manager_.DotBox({50, 151}, 1, box), 0);

    // The switch also takes effect on placements made before it; nothing is added again.
    manager_.centred = 1;
    const KhbvBitmapDot& dot = *manager_.FindDot({100, 100}, 0);
    // Half the size is taken off in whole pixels: 100 - 5 / 2 = 98 and 100 - 4 / 2 = 98.
    EXPECT_EQ(KhbvBitmapDotPosition(dot, {5, 4}, window_, 1), (KgeoPoint{98, 98}));
    manager_.DrawDot(dot);
    EXPECT_EQ(At(98, 98), kRed);
    EXPECT_EQ(At(102, 101), kRed);
    EXPECT_EQ(At(97, 98), kGreen);
    EXPECT_EQ(At(103, 101), kGreen);
    ASSERT_EQ(manager_.DotBox({100, 100}, 0, box), 1);
    EXPECT_EQ(box.Rep(), (KgeoBoxRep{98, 98, 102, 102}));
    KgeoBox all;
    EXPECT_EQ(manager_.DotsBox(all, -1), 2);
    // The union of both centred boxes. The red picture gives the left edge, 50 - 2 = 48, and the
    // top, 150 + 1 = 151; the odd one gives 102 and 98.
    EXPECT_EQ(all.Rep(), (KgeoBoxRep{48, 98, 102, 151}));
    EXPECT_EQ(manager_.DotsBox(all, 3), 0);
}

namespace {

// Global because the callback is a plain function without access to the fixture; it keeps its
// value from test to test, so SetUp sets it to 0.
int canvasUpdates = 0;
void CountUpdate(intptr_t) { ++canvasUpdates; }

class BitmapApi : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        KtkInstallPlatform({&pictures_, &platform, &platform, &platform});
        pictures_.Add("mark.bmp", Solid(6, 6, kMagenta));
        StartSession();
        TakeMessages();
        board_ = dir_.File("board.pcb");
        // The test works on a copy in a temporary directory. The source path is relative, so the
        // test has to run from a directory where it resolves, or copy_file throws.
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board_);
        context_ = KhbvCreateContext(1);
        KhbvInitResources(context_);
        settings_.Keep(context_);
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1);
        KhbvSetCanvasUpdatedCallback(context_, CountUpdate);
        canvasUpdates = 0;
    }
    void TearDown() override
    {
        // The settings are put back while the context they were kept from still exists.
        settings_.Restore();
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
        // Takes pictures_ out of the installed platform before the fixture and its members are
        // destroyed.
        KtkInstallPlatform({&platform, &platform, &platform, &platform});
    }

    HbvPictureFactory pictures_{&platform};
    HbvSettingsGuard settings_;
    TstTempDir dir_;
    std::string board_;
    KhbvContext* context_ = nullptr;
};

}  // namespace

TEST_F(BitmapApi, NothingBeforeTheOverlaysExist)
{
    // A failed load gives -1 because 0 is a valid index.
    EXPECT_EQ(KhbvLoadBitmap(context_, "mark.bmp", nullptr), -1);
    EXPECT_EQ(KhbvDrawBitmap(context_, 0, 0, 0), 0);
    EXPECT_EQ(KhbvEraseAllBitmap(context_, -1), 0);
    EXPECT_EQ(KhbvShowBitmap(context_, 0, 1), 0);
    // Without overlays the setting is dropped, not remembered: the query after it still gives 0.
    KhbvSetBitmapAtCenter(context_, 1);
    EXPECT_EQ(KhbvIsBitmapAtCenter(context_), 0);
    EXPECT_EQ(KhbvLoadBitmap(nullptr, "mark.bmp", nullptr), -1);
}

TEST_F(BitmapApi, PlaceEraseHideAndPrint)
{
    KhbvCreateOverlays(context_);
    ASSERT_EQ(KhbvLoadBitmap(context_, "mark.bmp", nullptr), 0);
    EXPECT_EQ(KhbvLoadBitmap(context_, "none.bmp", nullptr), -1);
    KhbvSetBitmapAtCenter(context_, 1);
    EXPECT_EQ(KhbvIsBitmapAtCenter(context_), 1);
    const KgeoBox& data = context_->dataExtent;
    // Adding half the extent to the lower edge avoids the sum of two large coordinates, which
    // might not fit 32 bits.
    const std::int32_t cx = data.x1 + (data.x2 - data.x1) / 2, cy = data.y1 + (data.y2 - data.y1) / 2;

    EXPECT_EQ(KhbvDrawBitmap(context_, 0, cx, cy), 1);
    EXPECT_EQ(canvasUpdates, 1);
    EXPECT_EQ(KhbvDrawBitmap(context_, 0, cx, cy), 0);
    EXPECT_EQ(KhbvSetBitmapPos(context_, 0, 0, 0), 1);
    // Removes the second placement again, so that one picture is left for the count on the page.
    EXPECT_EQ(KhbvUnsetBitmapPos(context_, 0, 0, 0), 1);
    EXPECT_EQ(KhbvUnsetBitmapPos(context_, 0, 0, 0), 0);

    // The placed picture is printed with the page, at the page's scale, in its own pixel size.
    auto page = Solid(300, 400, kGdiWhite);
    GdiDC dc(page.get());
    ASSERT_EQ(KhbvPrintPage(context_, &dc), 1);
    int magenta = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x)
            magenta += (page->Row32(y)[x] & 0xFFFFFF) == kMagenta ? 1 : 0;
    // One picture of 6 x 6 pixels; one scaled with the board or printed twice would give another
    // number.
    EXPECT_EQ(magenta, 36);

    canvasUpdates = 0;
    EXPECT_EQ(KhbvShowBitmap(context_, 0, 0), 1);
    EXPECT_EQ(context_->bitmaps->FindDot({cx, cy}, 0)->shown, 0);
    EXPECT_EQ(canvasUpdates, 1);
    EXPECT_EQ(KhbvEraseBitmap(context_, 0, cx + 1, cy), 0) << "no such placement: nothing drawn";
    EXPECT_EQ(canvasUpdates, 1);
    EXPECT_EQ(KhbvEraseBitmap(context_, 0, cx, cy), 1);
    EXPECT_EQ(canvasUpdates, 2);
    // Places a picture again, so that erasing all has something to remove.
    EXPECT_EQ(KhbvSetBitmapPos(context_, 0, 5, 5), 1);
    EXPECT_EQ(KhbvEraseAllBitmap(context_, -1), 1);
    EXPECT_TRUE(context_->bitmaps->Dots().empty());
    // Unlike the removal of a single missing placement, removing all succeeds even when none is
    // left.
    EXPECT_EQ(KhbvUnsetAllBitmapPos(context_, 0), 1);
}
