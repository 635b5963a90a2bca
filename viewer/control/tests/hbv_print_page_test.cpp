// A page printed through the vector sink against the same drawing on the raster engine: every kind of
// drawing call (pens of each style, rectangles, polygons, ellipses, pattern brushes, mask blits, an
// exclusive-or pen and text, colour bitmaps, clipped drawing, text in single- and double-byte code sets)
// lands on the PDF page where the raster page has it, at each resolution the page is drawn at, in both
// orientations; the words are text.
#include "viewer/control/hbv_qt_preview.h"
#include "viewer/control/tests/hbv_page_compare.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw_sink.h"
#include "platform/gdi/gdi_font.h"
#include "testing/temp_dir.h"
#include "toolkit/qt/ktk_map_session.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr GdiColor kRed = GdiRgb(220, 0, 0);
constexpr GdiColor kGreen = GdiRgb(0, 160, 0);
constexpr GdiColor kBlue = GdiRgb(0, 0, 220);

// One of each drawing call the core's window device makes on a page, within 460 x 700 pixels.
void drawScene(GdiDC* dc)
{
    const GdiPen solid = GdiPen::Solid(kRed);
    const GdiPen dotted = GdiPen::Dot(kBlue);
    const GdiPen wide = GdiPen::Geometric(kGreen, 7, {});
    const GdiPen dashed = GdiPen::Geometric(kBlue, 5, {20, 10});
    const GdiBrush yellow = GdiBrush::Solid(GdiRgb(240, 200, 0));
    const std::uint8_t hatch[8] = {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE};
    const GdiBrush pattern = GdiBrush::Pattern8x8(hatch);

    dc->SelectPen(&solid);
    for (int i = 0; i < 6; ++i) {   // slopes of every octant
        dc->MoveTo(100, 100);
        dc->LineTo(static_cast<int>(100 + 80 * std::cos(i * 1.1)), static_cast<int>(100 + 80 * std::sin(i * 1.1)));
    }
    dc->SelectPen(&dotted);
    dc->SetBkMode(GdiBkMode::Opaque);
    dc->SetBkColor(GdiRgb(255, 200, 200));
    const GdiPoint zigzag[4] = {{200, 20}, {300, 60}, {220, 120}, {420, 150}};
    dc->Polyline(zigzag, 4);
    dc->SetBkMode(GdiBkMode::Transparent);
    dc->SelectPen(&wide);
    const GdiPoint bend[3] = {{20, 200}, {200, 260}, {140, 330}};
    dc->Polyline(bend, 3);
    dc->SelectPen(&dashed);
    const GdiPoint straight[2] = {{240, 200}, {440, 320}};
    dc->Polyline(straight, 2);

    dc->SelectPen(&solid);
    dc->SelectBrush(&yellow);
    dc->Rectangle(20, 360, 140, 440);
    dc->SetTextColor(kBlue);
    dc->SetBkColor(kGdiWhite);
    dc->SelectBrush(&pattern);
    dc->SetBrushOrigin(3, 2);
    dc->Rectangle(160, 360, 260, 440);
    const GdiPoint star[5] = {{340, 360}, {380, 460}, {290, 400}, {400, 400}, {310, 460}};
    dc->SelectBrush(&yellow);
    dc->SetPolyFillMode(GdiFillRule::Winding);
    dc->Polygon(star, 5);
    dc->EllipseFill(20, 470, 120, 540);
    dc->SelectPen(&solid);
    dc->EllipseOutline(140, 470, 200, 560);
    const GdiRect clip{230, 470, 290, 540};
    dc->SetClipRect(&clip);
    dc->SelectBrush(&pattern);
    dc->EllipseFill(210, 460, 320, 560);   // cut to the clip
    dc->SetClipRect(nullptr);
    dc->PatBlt(330, 470, 120, 4, kGdiPatCopy);

    // A disk through a mask, as a pattern region is painted: the mask clears, then colours, its 0 pixels.
    std::unique_ptr<GdiSurface> mask = GdiSurface::Create(60, 60, 1);
    mask->Fill(kGdiWhite);
    GdiDC maskDC(mask.get());
    const GdiBrush black = GdiBrush::Solid(kGdiBlack);
    maskDC.SelectBrush(&black);
    maskDC.EllipseFill(5, 5, 55, 55);
    dc->SetTextColor(kGdiBlack);
    dc->SetBkColor(kGdiWhite);
    dc->BitBlt(340, 500, 60, 60, *mask, 0, 0, kGdiSrcAnd);
    dc->SetTextColor(kGreen);
    dc->SetBkColor(kGdiBlack);
    dc->BitBlt(340, 500, 60, 60, *mask, 0, 0, kGdiSrcPaint);

    // A colour bitmap and an exclusive-or pen over white paper.
    std::unique_ptr<GdiSurface> bitmap = GdiSurface::Create(40, 30, 32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            bitmap->SetPixel(x, y, GdiRgb(x * 6, y * 8, 128));
    dc->BitBlt(20, 570, 40, 30, *bitmap, 0, 0, kGdiSrcCopy);
    dc->SetRop2(GdiRop2::XorPen);
    dc->MoveTo(80, 570);
    dc->LineTo(200, 600);
    dc->SetRop2(GdiRop2::CopyPen);
    // An exclusive-or through the mask, as exclusive-or text is drawn: its 0 pixels invert the paper.
    dc->SetTextColor(kGdiWhite);
    dc->SetBkColor(kGdiBlack);
    dc->BitBlt(220, 562, 60, 60, *mask, 0, 0, kGdiSrcInvert);

    const std::unique_ptr<GdiFont> font = GdiFont::Create({"DejaVu Sans", 26, false, false, GdiCharset::SingleByte});
    ASSERT_NE(font, nullptr);
    dc->SelectFont(font.get());
    dc->SetTextColor(kBlue);
    dc->TextOut(20, 650, "Printed words", 13);
    const std::unique_ptr<GdiFont> japanese =
        GdiFont::Create({"IPAGothic", 26, false, false, GdiCharset::ShiftJis});
    ASSERT_NE(japanese, nullptr);
    dc->SelectFont(japanese.get());
    dc->TextOut(260, 650, "\x93\xfa\x96\x7b", 4);   // two double-byte characters
    dc->SelectFont(font.get());
    dc->SetBkMode(GdiBkMode::Opaque);
    dc->SetBkColor(GdiRgb(200, 255, 200));
    dc->SetTextColor(kRed);
    dc->TextOut(240, 690, "Opaque", 6);
    dc->SelectFont(nullptr);
}

struct PageCase {
    int printerResolution;
    int pageResolution;   // what the page is drawn at
    bool landscape;
};

class PrintPageTest : public testing::TestWithParam<PageCase> {
protected:
    KtkMapSession session_;   // the application printing needs
};

TEST_P(PrintPageTest, TheVectorPageShowsWhatTheRasterPageShows)
{
    const PageCase page = GetParam();
    TstTempDir dir;
    const std::string pdf = dir.File("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QSizeF(3, 4), QPageSize::Inch));   // whole points: pixels land on pixels
    printer.setFullPage(true);
    printer.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setResolution(page.printerResolution);
    int width = 0, height = 0;
    ASSERT_TRUE(HbvPrintPage(printer, [&](GdiDC* dc) {
        ASSERT_NE(dc->Sink(), nullptr);
        width = dc->Sink()->Width();
        height = dc->Sink()->Height();
        drawScene(dc);
    }));

    const std::string info = HbvPdfInfo(pdf);
    double points[2] = {};
    const std::size_t at = info.find("Page size: ");
    ASSERT_NE(at, std::string::npos) << info;
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &points[0], &points[1]);
    EXPECT_EQ(points[0] > points[1], page.landscape) << info;
    const double across = page.landscape ? std::max(points[0], points[1]) : std::min(points[0], points[1]);
    EXPECT_NEAR(width, across / 72 * page.pageResolution, 2);
    const std::string words = HbvPdfText(pdf);
    EXPECT_NE(words.find("Printed words"), std::string::npos) << words;
    EXPECT_NE(words.find("\u65e5\u672c"), std::string::npos) << words;

    const QImage printed = HbvRasterisePdf(pdf, page.pageResolution, QRect(0, 0, width, height));
    const QImage raster = HbvRasterPage(width, height, drawScene);
    ASSERT_EQ(printed.size(), raster.size());
    const HbvPageDifference difference = HbvComparePages(printed, raster);
    HbvKeepPageDifference(printed, raster, std::to_string(page.printerResolution), pdf);
    EXPECT_GT(difference.inked, 30000);
    EXPECT_LT(difference.unmatched, difference.inked * 3 / 200)
        << difference.unmatched << " of " << difference.inked << " inked pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PrintPageTest,
                         testing::Values(PageCase{72, 300, false}, PageCase{300, 300, true},
                                         PageCase{1200, 600, false}));

}  // namespace
