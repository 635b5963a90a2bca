// Printing the demo board onto a page surface through the C interface: the page laid out as a user sees it
// (the board in the band between header and footer, the current view at the left edge with the window's
// aspect ratio), the header and footer lines, and the screen left as it was (view, window box, colour 0,
// fonts, no canvas-updated callback during the page). Colours too faint on white paper (the scales, white
// texts) print dark; a footprint of a library, drawn white on the screen or too small to set the home
// view, prints dark and across the page. The whole-data page is compared with a golden PNG
// with its two text bands blanked (the title holds a temporary path, the footer the time of the run);
// HBV_UPDATE_GOLDENS=1 writes it anew.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_library.h"
#include "viewer/core/api/khbv_api_print.h"
#include "viewer/core/api/khbv_api_switches.h"

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/ktech_foot_layer.h"
#include "pattern/kpat_polyline.h"
#include "testing/layout/library_builder.h"
#include "testing/layout/tech_builder.h"
#include "viewer/core/khbv_schema_scope.h"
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
#include "viewer/core/khbv_paper_colours.h"
#include "viewer/core/khbv_print.h"
#include "viewer/core/tests/hbv_settings_guard.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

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
        context_ = KhbvCreateContext(1);
        KhbvInitResources(context_);
        settings_.Keep(context_);
        KhbvSetCanvasUpdatedCallback(context_, CountUpdate);
        ASSERT_NO_FATAL_FAILURE(Open());
        canvasUpdates = 0;
    }
    // The design the page shows: the demo board.
    virtual void Open()
    {
        board_ = dir_.File("board.pcb");
        fs::copy_file("../../../demo/designs/demo_board.pcb", board_);
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1);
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
    // The scale along the left edge (light grey on the screen's black) prints dark enough to read.
    int darkest = 255 * 3;
    for (int y = underline + 1; y < overline; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t p = At(x, y);
            darkest = std::min(darkest, int(p & 0xFF) + int(p >> 8 & 0xFF) + int(p >> 16 & 0xFF));
        }
    EXPECT_LT(darkest, 3 * 80) << "the scale's marks";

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

TEST(PaperColours, ColoursTooFaintOnPaperPrintWithTheContrastTheyHadOnBlack)
{
    struct Case {
        const char* label;
        KhbvRgb screen;
        bool kept;
    };
    const Case cases[] = {
        {"white text", {255, 255, 255}, false},
        {"light grey scale", {200, 200, 200}, false},
        {"yellow", {235, 200, 50}, false},
        {"cyan", {60, 200, 210}, false},
        {"red", {230, 60, 50}, true},
        {"blue", {60, 110, 230}, true},
        {"black", {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const KhbvRgb paper = KhbvPaperInk(c.screen);
        if (c.kept) {
            EXPECT_EQ(paper, c.screen) << c.label << " stands out on white as it is";
            continue;
        }
        // The contrast against black of the screen colour, (L + 0.05) / 0.05 = 1.05 / (white contrast) * 20.
        const double onBlack = 21.0 / KhbvPaperContrast(c.screen);
        EXPECT_NEAR(KhbvPaperContrast(paper), onBlack, onBlack * 0.05) << c.label;
        EXPECT_GE(KhbvPaperContrast(paper), 3.0) << c.label;
        // The hue stays: the channels keep their order.
        EXPECT_EQ(paper.r >= paper.g, c.screen.r >= c.screen.g) << c.label;
        EXPECT_EQ(paper.g >= paper.b, c.screen.g >= c.screen.b) << c.label;
    }
    EXPECT_EQ(KhbvPaperInk({255, 255, 255}), (KhbvRgb{0, 0, 0})) << "white prints black";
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

namespace {

// A footprint library of two footprints. CHIP, 14000 by 7000 units: two pins, each placing padstack PS (a
// round pad on the TOP layer) with a pad of its own on TOP, and a silkscreen line under each pin. TINY,
// 800 by 400 units (too small to set the home view): a silkscreen angle.
bool WriteLibrary(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    const TstTechnology tech = TstStartFourLayerLibrary(builder);
    TstLibraryBuilder library(builder);
    library.AddPadTemplate("R10")->Shapes().AddCircle(KgeoCircle({0, 0}, 1000));
    const auto r10 = static_cast<std::uint32_t>(library.Pads()->NameNumber("R10"));
    KlayPadstk* padstack = library.AddPadstack("PS");
    padstack->SetLayerPads(1)->pads[0] = r10;
    padstack->SetBoxes({-1000, -1000, 1000, 1000}, {-1000, -1000, 1000, 1000});
    const auto ps = static_cast<std::uint16_t>(library.Padstacks()->NameTable()->FindOrAdd("PS"));

    KlayFootprint* chip = library.AddFootprint("CHIP");
    KlayLayer* top = library.AddLayer(chip);
    top->TechLayer().Assign(tech.footLayers[0]);
    KlayLayer* silk = library.AddLayer(chip);
    silk->TechLayer().Assign(tech.footLayers[3]);
    auto* padstacks = dynamic_cast<KlayPrimOwner*>(chip->GetRefObject());
    int number = 1;
    for (const KgeoPoint at : {KgeoPoint{-5000, 0}, KgeoPoint{5000, 0}}) {
        KlayToeprint* pin = library.AddToeprint(chip, std::to_string(number++));
        pin->SetGeometry(at, {at.x - 1000, at.y - 1000}, {at.x + 1000, at.y + 1000});
        pin->AddFootPadstkPos(padstacks, at, 0.0)->AddPair(1, ps);
        pin->AddFootPad(top, "R10", {at.x, at.y + 3000}, 0.0);
        KpatPolyline mark;
        mark.AppendPoint({at.x - 2000, at.y - 3000});
        mark.AppendPoint({at.x + 2000, at.y - 3000});
        pin->AddLine(silk, mark);
    }
    chip->SetCorners({-7000, -4000}, {7000, 4000});

    KlayFootprint* tiny = library.AddFootprint("TINY");
    KlayLayer* tinySilk = library.AddLayer(tiny);
    tinySilk->TechLayer().Assign(tech.footLayers[3]);
    KlayToeprint* pin = library.AddToeprint(tiny, "1");
    pin->SetGeometry({0, 0}, {-400, -200}, {400, 200});
    KpatPolyline angle;
    for (const KgeoPoint at : {KgeoPoint{-400, -200}, KgeoPoint{400, -200}, KgeoPoint{400, 200}})
        angle.AppendPoint(at);
    pin->AddLine(tinySilk, angle);
    tiny->SetCorners({-400, -200}, {400, 200});
    return builder.Close();
}

// A footprint of the library on its own, as the library's viewer shows it (fitted to the window), with
// the origin mark off so that the page between the scales holds only the footprint.
class PrintFootprintTest : public PrintTest {
protected:
    void Open() override
    {
        board_ = dir_.File("library.ftp");
        {
            KhbvSchemaScope scope;
            ASSERT_TRUE(WriteLibrary(board_, KhbvSchemaScope::CurrentTable()));
        }
        ASSERT_EQ(KhbvOpenData(context_, board_.c_str(), 0), 1);
        KhbvShowOrigin(context_, 0);
    }
    // The box of the pixels between the bands and inside the scales (8 % of the page from each side)
    // that are dark (each channel below 128), and how many there are.
    std::pair<KgeoBox, int> DarkInk() const
    {
        const int w = page_->Width(), h = page_->Height();
        KgeoBox box(KgeoBoxRep{w, h, -1, -1});
        int count = 0;
        for (int y = h / 12; y < h - h / 12; ++y)
            for (int x = w / 12; x < w - w / 12; ++x) {
                const std::uint32_t p = At(x, y);
                if ((p & 0xFF) < 128 && (p >> 8 & 0xFF) < 128 && (p >> 16 & 0xFF) < 128) {
                    box = KgeoBox(KgeoBoxRep{std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x),
                                             std::max(box.y2, y)});
                    ++count;
                }
            }
        return {box, count};
    }
};

}  // namespace

TEST_F(PrintFootprintTest, AFootprintDrawnWhiteOnTheScreenPrintsDarkAndFillsThePage)
{
    // Every colour the footprint's layers take made white, as a user may choose on the black screen.
    KgrXWinColor& colours = *context_->GraphicsContext()->ColorTable();
    std::vector<std::array<int, 3>> kept;
    for (int index = 1; index <= 8; ++index) {
        std::array<int, 3> rgb{};
        colours.GetRGB(index, &rgb[0], &rgb[1], &rgb[2]);
        kept.push_back(rgb);
        colours.SetColorRGB(index, 0xFFFF, 0xFFFF, 0xFFFF);
    }
    const struct {
        const char* footprint;
        int wholeData;
    } cases[] = {{"CHIP", 1}, {"CHIP", 0}, {"TINY", 1}};
    for (const auto& c : cases) {
        const std::string label = std::string(c.footprint) + (c.wholeData != 0 ? ", whole data" : ", current view");
        ASSERT_EQ(KhbvOpenFoot(context_, c.footprint), 1) << label;
        KhbvSetPrintWholeData(context_, c.wholeData);
        ASSERT_EQ(Print(340, 440), 1) << label;
        const auto [box, count] = DarkInk();
        EXPECT_GT(count, 200) << label << ": the footprint is drawn dark on the paper";
        EXPECT_GT(box.x2 - box.x1, 340 / 2) << label << ": the footprint spans the page";
    }
    for (int index = 1; index <= 8; ++index) {
        int r = 0, g = 0, b = 0;
        colours.GetRGB(index, &r, &g, &b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0xFFFF, 0xFFFF, 0xFFFF})) << "colour " << index << " as it was";
        colours.SetColorRGB(index, kept[index - 1][0], kept[index - 1][1], kept[index - 1][2]);
    }
}
