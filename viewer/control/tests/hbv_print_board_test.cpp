// The demo board printed by the real viewer core through the vector sink, against the same page drawn by
// the core on the raster engine: the page looks the same (within a pixel's rounding), and its header's
// title and date are text in the PDF.
#include "viewer/control/tests/hbv_test_support.h"

#include "platform/com/com_string.h"
#include "platform/com/com_variant.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw_sink.h"
#include "testing/temp_dir.h"
#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/control/hbv_qt_preview.h"
#include "viewer/control/tests/hbv_dispatch_calls.h"
#include "viewer/control/tests/hbv_page_compare.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace {


// Prints a board to PDF and draws it again on a raster surface, then compares the two pictures.
// The fixture builds the UI session, a control on the direct core and a private copy of the board.
// Open loads that copy, and PrintPage sends the control's context to whichever device it is
// handed, so both pages come from the same state.
class PrintBoardTest : public UiTest {
public:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        if (QCoreApplication::instance() == nullptr) {   // printing needs an application; the UI here has none
            // QApplication keeps references to argc and argv for its whole life, so they are
            // static and outlive this function.
            static int argc = 1;
            static char name[] = "hbv-print";
            static char* argv[] = {name, nullptr};
            application_ = std::make_unique<QApplication>(argc, argv);
        }
        board_ = dir_.File("board.pcb");
        // The source path is relative, so the test depends on its working directory. The new name,
        // board.pcb, is what the test later looks for in the page's text.
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board_);
        control_ = new HbvControl(
            HbvDirectCore(), [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
        control_->CreateControlWindow(nullptr, 0, 0, 400, 250);
    }
    void TearDown() override
    {
        // The control goes first, while the contexts and the application still exist; the
        // application, if this fixture made one, goes last.
        control_->Release();
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
        application_.reset();
    }
    bool Open()
    {
        return HbvOpenDesign(control_, board_);
    }
    void PrintPage(GdiDC* dc) { HbvDirectCore().PrintPage(control_->Context(), dc); }

    std::unique_ptr<QApplication> application_;
    TstTempDir dir_;
    std::string board_;
    HbvControl* control_ = nullptr;
};

TEST_F(PrintBoardTest, TheBoardsVectorPageIsItsRasterPageWithTextForWords)
{
    ASSERT_TRUE(Open());
    const std::string pdf = dir_.File("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QSizeF(4, 6), QPageSize::Inch));
    printer.setPageOrientation(QPageLayout::Landscape);
    // Full page makes the drawing area the whole sheet, margins included. The 4 by 6 inch paper
    // lies on its side, so the width checked below is 6 inches of pixels.
    printer.setFullPage(true);
    printer.setResolution(kHbvPrintMinResolution);
    int width = 0, height = 0;
    // The sink's size is noted while the page is drawn, as both pictures below must be made at
    // that size.
    ASSERT_TRUE(HbvPrintPage(printer, [&](GdiDC* dc) {
        width = dc->Sink()->Width();
        height = dc->Sink()->Height();
        PrintPage(dc);
    }));
    ASSERT_EQ(width, 6 * kHbvPrintMinResolution);

    const std::string words = HbvPdfText(pdf);
    EXPECT_NE(words.find("board.pcb"), std::string::npos) << words;
    // The pattern fixes only the layout of the digits, so the time of the run does not matter.
    EXPECT_TRUE(std::regex_search(words, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2})"))) << words;

    const QImage printed = HbvRasterisePdf(pdf, kHbvPrintMinResolution, QRect(0, 0, width, height));
    const QImage raster = HbvRasterPage(width, height, [this](GdiDC* dc) { PrintPage(dc); });
    ASSERT_EQ(printed.size(), raster.size());
    const HbvPageDifference difference = HbvComparePages(printed, raster);
    // Written before the checks below, so the pictures are there when one of them fails.
    HbvKeepPageDifference(printed, raster, "board", pdf);
    // Guards against two nearly blank pages passing as equal.
    EXPECT_GT(difference.inked, width * height / 2) << "the board fills the page";
    // The limit is 1.5 percent: with 1,000,000 inked pixels, fewer than 15,000 may be unmatched,
    // counted over both directions.
    EXPECT_LT(difference.unmatched, difference.inked * 3 / 200)
        << difference.unmatched << " of " << difference.inked << " inked pixels differ";
}

}  // namespace
