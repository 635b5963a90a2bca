// The demo board in a real toolkit window: the window and its canvas made by the Qt binding, the board
// drawn by the canvas's expose handling through the display list, the window grabbed and compared with a
// small golden (tests run on Qt's offscreen platform; scripts/demo_window_screenshot runs it under Xvfb).
#include "demo/board_window.h"
#include "demo/demo_designs.h"
#include "foundation/tests/k_test_environment.h"
#include "testing/temp_dir.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

TEST(DemoWindow, TheCanvasShowsTheDemoBoard)
{
    KTestEnvironment env;
    const TstTempDir dir;
    // A copy: opening a design locks it, and other tests open the committed board at the same time.
    const std::string board = dir.File(kDemoBoardFile);
    {
        std::ifstream in(std::string("../designs/") + kDemoBoardFile, std::ios::binary);
        std::ofstream(board, std::ios::binary) << in.rdbuf();
    }
    KtkMapSession session;
    BoardWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(board, 320, 200, &error)) << error;
    window.Window()->Show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QWidget* canvas = KtkMapObjectBase::WindowOf(window.Canvas());
    ASSERT_NE(canvas, nullptr);
    const QImage picture = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(window.ExposeCount(), 1);
    ASSERT_EQ(picture.size(), QSize(320, 200));
    // The golden: tests/golden/demo_window.png, written again with HBV_UPDATE_GOLDENS set.
    const QString golden = "golden/demo_window.png";
    if (std::getenv("HBV_UPDATE_GOLDENS"))
        picture.save(golden);
    EXPECT_EQ(picture, QImage(golden).convertToFormat(QImage::Format_RGB32));
    // What the golden shows: the black ground and the colours of the first layers.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
}

}  // namespace
