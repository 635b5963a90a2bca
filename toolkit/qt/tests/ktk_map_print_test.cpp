// Printing a canvas: the page rectangle from the margins, a job of three pages into a PDF file checked
// with poppler's tools, the preview drawing a page through the canvas's own handlers, and the printer list.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "platform/gdi/gdi_dc.h"
#include "testing/command_output.h"
#include "testing/temp_dir.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_print.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <fstream>
#include <sstream>

namespace {

TEST(KtkMapPageRect, MarginsLessTheUnprintableBorder)
{
    KtkMapPageGeometry page;
    page.marginTop = page.marginBottom = page.marginLeft = page.marginRight = 10;
    page.unit = 1;     // millimetres
    page.dpiX = page.dpiY = 600;
    page.offsetLeft = page.offsetTop = 100;
    page.physicalWidth = 5100;
    page.physicalHeight = 6600;
    page.printableWidth = 4900;
    page.printableHeight = 6400;
    KgeoBox rect;
    ASSERT_TRUE(KtkMapComputePageRect(page, rect));
    EXPECT_EQ(rect, KgeoBox(136, 136, 4900 - 136, 6400 - 136));     // MulDiv(1000, 600, 2540) - 100
    page.marginTop = page.marginBottom = page.marginLeft = page.marginRight = 0;
    ASSERT_TRUE(KtkMapComputePageRect(page, rect));
    EXPECT_EQ(rect, KgeoBox(0, 0, 4900, 6400));
    page.unit = 3;
    rect = KgeoBox(1, 2, 3, 4);
    EXPECT_FALSE(KtkMapComputePageRect(page, rect));
    EXPECT_EQ(rect, KgeoBox(1, 2, 3, 4));
}

class KtkMapPrintTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        KtkMapTest::SetUp();
        KgeoPoint size{300, 200};
        window = KtkCreateAppWindow("print", nullptr, &size, 1);
        canvas = KtkCreateGraphics(300, 200, 0, 0);
        window->SetContent(canvas);
        window->Show();
        KtkGetSession()->AddHook(
            [](void* data, KtkEvent* e) {
                auto* self = static_cast<KtkMapPrintTest*>(data);
                if (e->target == self->canvas)
                    self->kinds.push_back(e->kind);
                if (e->target == self->canvas && (e->kind == KtkEv::PrintPage || self->drawOnExpose) &&
                    (e->kind == KtkEv::PrintPage || e->kind == KtkEv::Expose))
                    self->DrawPageMark(e->kind == KtkEv::PrintPage ? e->value : 1);
            },
            this);
        Settle();
    }
    void TearDown() override
    {
        delete window;
        KtkMapTest::TearDown();
    }
    // A black bar across the top of the page, as long as the page number says (in tenths of the page).
    void DrawPageMark(int pageNumber)
    {
        GdiDC* dc = canvas->GetDC();
        if (!dc || !canvas->IsPrinting())
            return;
        KgeoBox page;
        canvas->GetPrintableBox(page);
        const GdiBrush black = GdiBrush::Solid(kGdiBlack);
        const GdiPen pen = GdiPen::Solid(kGdiBlack);
        dc->SelectBrush(&black);
        dc->SelectPen(&pen);
        dc->Rectangle(page.x1, page.y1, page.x1 + (page.x2 - page.x1) * pageNumber / 10, page.y1 + 100);
    }
    KtkMapPrintDialog* dialog() { return printDialog; }
    int Count(int kind) const { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }

    KtkAppWindow* window = nullptr;
    KtkGraphics* canvas = nullptr;
    KtkMapPrintDialog* printDialog = nullptr;
    std::vector<int> kinds;
    bool drawOnExpose = false;
};

TEST_F(KtkMapPrintTest, AJobOfThreePagesGoesToAPdfFile)
{
    TstTempDir directory;
    const std::string pdf = directory.File("board.pdf");
    canvas->SetPrintMargins(10, 10, 10, 10, 1);
    canvas->OpenPrintDialog(3);
    auto* dialog = dynamic_cast<KtkMapPrintDialog*>(canvas->GetPrintDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->SetOutputFile(pdf);
    dialog->GetPrinter()->setPageSize(QPageSize(QPageSize::A4));
    dialog->GetPrinter()->setResolution(100);     // small pages keep the test quick
    ASSERT_EQ(canvas->OpenPrintDialog(3), 1);
    KgeoBox page;
    canvas->GetPrintableBox(page);
    // 10 mm at 100 pixels per inch, less nothing: a PDF page has no unprintable border.
    EXPECT_EQ(page.x1, 39);
    EXPECT_STREQ(dialog->GetPrinterDescription(), ("PDF on " + pdf).c_str());
    ASSERT_EQ(canvas->StartPrinting("A board whose name is longer than thirty-one characters"), 1);
    EXPECT_EQ(canvas->IsPrinting(), 1);
    canvas->PrintPages(0, 0);
    canvas->EndPrinting();
    EXPECT_EQ(Count(KtkEv::PrintPage), 3);
    // pdfinfo's lines with their blanks run together; the name is cut to 31 characters.
    const std::string info = TstCommandOutput("pdfinfo '" + pdf + "' | tr -s ' '");
    EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size: 595 x 842 pts (A4)"), std::string::npos) << info;     // portrait
    EXPECT_NE(info.find("Title: A board whose name is longer th\n"), std::string::npos) << info;
    // The pages are rasters: no text layer, and each page carries its own mark.
    EXPECT_EQ(TstCommandOutput("pdftotext '" + pdf + "' - | tr -d '\\f\\n '"), "");
    TstCommandOutput("pdftoppm -r 30 -gray '" + pdf + "' '" + directory.File("page") + "'");
    for (int number = 1; number <= 3; ++number) {
        const QImage image(QString::fromStdString(directory.File("page-" + std::to_string(number) + ".pgm")));
        ASSERT_FALSE(image.isNull()) << number;
        // The mark ends at number tenths of the printable width (plus the 10 mm margin).
        const int markEnd = 12 + (image.width() - 24) * number / 10;
        EXPECT_LT(qGray(image.pixel(markEnd - 3, 16)), 64) << number;
        EXPECT_GT(qGray(image.pixel(markEnd + 3, 16)), 192) << number;
    }
}

TEST_F(KtkMapPrintTest, AnUnknownMarginUnitGivesNoPrintableBox)
{
    canvas->SetPrintMargins(10, 10, 10, 10, 7);
    canvas->OpenPrintDialog(0);
    auto* dialog = dynamic_cast<KtkMapPrintDialog*>(canvas->GetPrintDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->SetOutputFile("/dev/null");
    KgeoBox box(1, 2, 3, 4);
    EXPECT_FALSE(dialog->GetPrintableBox(box));
    EXPECT_EQ(box, KgeoBox());
}

TEST_F(KtkMapPrintTest, APreviewWithoutPageNumbersIsOnePageDrawnByTheExposeHandling)
{
    canvas->OpenPrintDialog(0);
    auto* dialog = dynamic_cast<KtkMapPrintDialog*>(canvas->GetPrintDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->SetOutputFile("/dev/null");
    dialog->GetPrinter()->setResolution(50);
    drawOnExpose = true;
    QImage sheet(200, 300, QImage::Format_RGB32);
    QPainter painter(&sheet);
    kinds.clear();
    dialog->DrawPreviewPage(painter, 1);
    EXPECT_EQ(Count(KtkEv::Expose), 1);
    EXPECT_EQ(Count(KtkEv::PrintPage), 0);
    EXPECT_EQ(canvas->IsPrinting(), 0);     // the flag is put back after the page
    // With page numbers each shown page is a print-page event.
    canvas->OpenPrintDialog(3);
    kinds.clear();
    dialog->DrawPreviewPage(painter, 2);
    EXPECT_EQ(Count(KtkEv::PrintPage), 1);
    EXPECT_EQ(Count(KtkEv::Expose), 0);
    // The preview window opens once; a second request shows the same one.
    ASSERT_TRUE(dialog->OpenPreviewWindow());
    QPrintPreviewDialog* preview = dialog->GetPreview();
    EXPECT_EQ(preview->windowTitle(), "Preview");
    EXPECT_EQ(preview->width(), 580);     // a canvas narrower than 581 pixels
    ASSERT_TRUE(dialog->OpenPreviewWindow());
    EXPECT_EQ(dialog->GetPreview(), preview);
    preview->close();
}

TEST(KtkMapPrinters, ThePrinterListIsTheSystems)
{
    std::vector<std::string> expected;
    std::istringstream lines(TstCommandOutput("lpstat -e 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            expected.push_back(line);
    std::vector<std::string> names = KtkMapPrinterNames();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
