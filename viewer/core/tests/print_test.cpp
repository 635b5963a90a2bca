// Printing the demo board onto a page surface through the C interface: the page laid out as a user sees it
// (the board in the band between header and footer, the current view at the left edge with the window's
// aspect ratio), the header and footer lines, and the screen left as it was (view, window box, colour 0,
// fonts, no canvas-updated callback during the page). The whole-data page is compared with a golden PNG
// with its two text bands blanked (the title holds a temporary path, the footer the time of the run);
// HBV_UPDATE_GOLDENS=1 writes it anew.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_print.h"

#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "testing/temp_dir.h"
#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_print.h"
#include "viewer/core/tests/hbv_settings_guard.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFF;
int canvasUpdates = 0;

void CountUpdate(intptr_t) { ++canvasUpdates; }

bool IsBlack(std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }

class PrintTest : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        board_ = dir_.File("board.pcb");
        fs::copy_file("../../../demo/designs/demo_board.pcb", board_);
        context_ = KhbvCreateContext(1);
        KhbvInitResources(context_);
        settings_.Keep(context_);
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1);
        KhbvSetCanvasUpdatedCallback(context_, CountUpdate);
        canvasUpdates = 0;
    }
    void TearDown() override
    {
        settings_.Restore();
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }

    KgrXWindow& Screen() const { return *context_->MainCanvas()->device->AsWindow(); }
    // A white page of width x height printer pixels and the result of printing it.
    int Print(int width, int height)
    {
        page_ = GdiSurface::Create(width, height, 32);
        page_->Fill(kWhite);
        GdiDC dc(page_.get());
        return KhbvPrintPage(context_, &dc);
    }
    std::uint32_t At(int x, int y) const { return page_->Row32(y)[x] & 0xFFFFFF; }
    // Pixels of the rows [top, bottom) and columns [left, right) that are not white.
    int InkIn(int left, int top, int right, int bottom) const
    {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                ink += At(x, y) != kWhite ? 1 : 0;
        return ink;
    }
    // The first row from `from` on, in the direction `step`, that is black from edge to edge; -1 if none.
    int BlackRow(int from, int step, int count) const
    {
        for (int i = 0, y = from; i < count; ++i, y += step) {
            bool black = true;
            for (int x = 0; x < page_->Width() && black; ++x)
                black = IsBlack(At(x, y));
            if (black)
                return y;
        }
        return -1;
    }

    HbvSettingsGuard settings_;
    TstTempDir dir_;
    std::string board_;
    KhbvContext* context_ = nullptr;
    std::unique_ptr<GdiSurface> page_;
};

}  // namespace

TEST(PrintLayout, CurrentViewKeepsTheWindowsAspectAtTheLeftEdgeBelowTheHeader)
{
    struct Case {
        const char* label;
        KgeoBox window;
        int pageWidth, pageHeight;
        KgeoBoxRep expected;
    };
    const Case cases[] = {
        // e = 17; the page is relatively wider: the height between the bands sets the scale 816 / 600.
        {"tall window, landscape page", KgeoBox(KgeoBoxRep{0, 0, 300, 600}), 1100, 850, {0, 17, 408, 833}},
        // e = 22; the page is relatively taller: the page width sets the scale 850 / 600.
        {"wide window, portrait page", KgeoBox(KgeoBoxRep{0, 0, 600, 400}), 850, 1100, {0, 22, 850, 588}},
        {"same aspect", KgeoBox(KgeoBoxRep{0, 0, 100, 100}), 500, 500, {0, 10, 500, 510}},
        {"empty window", KgeoBox(KgeoBoxRep{0, 0, 0, 400}), 850, 1100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const KgeoBox box = KhbvPrintViewBox(c.window, c.pageWidth, c.pageHeight);
        EXPECT_EQ(box.Rep(), c.expected) << c.label;
    }
}

TEST_F(PrintTest, WholeDataFitsBetweenTheBandsAndTheScreenStaysAsItWas)
{
    KgrXWinColor& colours = *context_->GraphicsContext()->ColorTable();
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(colours.GetRGB(0, &r, &g, &b), 1);
    // A background that is neither black nor white: printing must give back exactly this value.
    colours.SetColorRGB(0, 0x1000, 0x2000, 0x3000);
    colours.GetRGB(0, &r, &g, &b);
    const KgeoBox world = Screen().WorldBox();
    const KgeoBox window = Screen().WindowBox();
    const std::uint16_t raster = context_->rasterFont;
    const int fonts = context_->GraphicsContext()->FontCount();

    ASSERT_EQ(Print(340, 440), 1);
    const int e = 440 / 50;
    EXPECT_GT(InkIn(0, e + 1, 340, 440 - e - 1), 500) << "the board is drawn between the bands";
    EXPECT_GT(340 * 440 - InkIn(0, 0, 340, 440), 340 * 440 / 2) << "paper, not the screen's background";
    // The text bands are twice the text height, a little more than e.
    const int underline = BlackRow(0, 1, 2 * e);
    const int overline = BlackRow(439, -1, 2 * e);
    EXPECT_GT(underline, 0) << "a line under the title";
    EXPECT_GT(overline, 440 - 2 * e) << "a line over the date";
    EXPECT_GT(InkIn(0, 0, 340, underline), 0) << "the title";
    EXPECT_GT(InkIn(170, overline + 1, 340, 440), 0) << "the date, right-aligned";

    EXPECT_EQ(Screen().WorldBox(), world);
    EXPECT_EQ(Screen().WindowBox(), window);
    int r2 = -1, g2 = -1, b2 = -1;
    colours.GetRGB(0, &r2, &g2, &b2);
    EXPECT_EQ((std::array<int, 3>{r2, g2, b2}), (std::array<int, 3>{r, g, b})) << "colour 0 as it was";
    EXPECT_EQ(context_->rasterFont, raster);
    EXPECT_EQ(context_->printing, 0);
    EXPECT_EQ(canvasUpdates, 0) << "no canvas-updated callback for the page";
    for (int i = fonts; i < context_->GraphicsContext()->FontCount(); ++i)
        EXPECT_EQ(context_->GraphicsContext()->FontAt(i), nullptr) << "print font " << i << " left behind";

    // The page between the bands against its golden (the bands carry the path and the time).
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 340; ++x)
            if (y <= underline || y >= overline)
                page_->Row32(y)[x] = kWhite;
    const std::vector<std::uint8_t> png = GdiEncodePng(*page_);
    const std::string golden = "golden/print_whole_data.png";
    if (std::getenv("HBV_UPDATE_GOLDENS") != nullptr)
        std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ifstream file(golden, std::ios::binary);
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(png == expected) << golden << " differs";
}

TEST(PrintHeader, TitleCentredOverItsLineAndTimeRightAlignedUnderItsLine)
{
    auto page = GdiSurface::Create(600, 800, 32);
    page->Fill(kWhite);
    GdiDC dc(page.get());
    const std::int32_t rect[4] = {0, 0, 600, 800};
    KhbvPrintHeader(&dc, rect, nullptr);
    KhbvPrintHeader(nullptr, rect, "x");
    // Columns with ink in the rows [top, bottom), from the left and from the right.
    const auto inkColumns = [&](int top, int bottom) {
        int first = -1, last = -1;
        for (int x = 0; x < 600; ++x)
            for (int y = top; y < bottom; ++y)
                if ((page->Row32(y)[x] & 0xFFFFFF) != kWhite) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        return std::array<int, 2>{first, last};
    };
    EXPECT_EQ(inkColumns(0, 800), (std::array<int, 2>{-1, -1})) << "nothing for a null title or page";

    KhbvPrintHeader(&dc, rect, "/data/board.pcb");
    int underline = -1, overline = -1;
    for (int y = 0; y < 800; ++y) {
        bool black = true;
        for (int x = 0; x < 600 && black; ++x)
            black = IsBlack(page->Row32(y)[x]);
        if (black)
            (underline < 0 ? underline : overline) = y;
    }
    ASSERT_GT(underline, 0);
    ASSERT_GT(overline, 700);
    EXPECT_EQ(underline, 800 - overline) << "both bands twice the text height";
    const std::array<int, 2> title = inkColumns(0, underline);
    ASSERT_GE(title[0], 0);
    EXPECT_NEAR(title[0] + title[1], 600, 3) << "the title centred";
    const std::array<int, 2> time = inkColumns(overline + 1, 800);
    EXPECT_GE(time[1], 590) << "the time right-aligned";
    EXPECT_GT(time[0], 450);
}

TEST_F(PrintTest, CurrentViewOfATallWindowOnALandscapePage)
{
    Screen().Resize(0, 0, 600, 300);
    KhbvRedraw(context_);
    canvasUpdates = 0;
    const KgeoBox world = Screen().WorldBox();
    KhbvSetPrintWholeData(context_, 0);
    ASSERT_EQ(Print(1100, 850), 1);
    const KgeoBox box = KhbvPrintViewBox(KgeoBox(KgeoBoxRep{0, 0, 300, 600}), 1100, 850);
    ASSERT_EQ(box.Rep(), (KgeoBoxRep{0, 17, 408, 833}));
    EXPECT_GT(InkIn(0, 40, 408, 810), 1000) << "the view is drawn at the left edge";
    EXPECT_EQ(InkIn(409, 40, 1100, 810), 0) << "nothing beside the view's box";
    EXPECT_EQ(Screen().WorldBox(), world);
    EXPECT_EQ(canvasUpdates, 0);
    EXPECT_EQ(KhbvGetPrintWholeData(context_), 0);
}

TEST_F(PrintTest, APageThatCannotBeDrawnOnChangesNothing)
{
    const KgeoBox world = Screen().WorldBox();
    GdiDC noPage;
    EXPECT_EQ(KhbvPrintPage(context_, &noPage), 0);
    EXPECT_EQ(KhbvPrintOut(context_, nullptr), 0);
    EXPECT_EQ(KhbvPrintPage(nullptr, &noPage), 0);
    EXPECT_EQ(Screen().WorldBox(), world);
    EXPECT_EQ(context_->printing, 0);
}

TEST_F(PrintTest, TitleAndSettings)
{
    EXPECT_EQ(KhbvPrintTitle(*context_), board_);
    context_->SetOpenMode(context_->OpenMode() | KhbvContext::kFootprintData);
    context_->SetFootprintName(KString("SOP8"));
    EXPECT_EQ(KhbvPrintTitle(*context_), board_ + " : SOP8");

    EXPECT_EQ(KhbvGetPrintOrientation(context_), 0);
    EXPECT_EQ(KhbvGetPrintWholeData(context_), 1);
    KhbvSetPrintOrientation(context_, 1);
    EXPECT_EQ(KhbvGetPrintOrientation(context_), 1);
    KhbvSetPrintOrientation(nullptr, 1);
    EXPECT_EQ(KhbvGetPrintOrientation(nullptr), 0);
}
