// demo_picture BOARD PICTURE: opens a board file (the README's demo board: demo/designs/demo_board.pcb)
// through the layout and logical-board models, builds its figures into the display list by layer and net,
// replays them into a 1920 x 1080 headless window fitted to the board and writes the window as a PNG.
// A board that cannot be read (missing, truncated, damaged, not a board) is reported on the error stream
// and the program exits with 1; wrong arguments exit with 2.
//
// No vector font files ship yet: unless fonts are configured (KFONT_PATH or KLOCALROOT), the board's texts
// are drawn with the demo stroke font of the test fonts, written into a temporary folder.
#include <cstdio>
#include <string>

#include "demo/board_picture.h"
#include "testing/font_maker.h"
#include "testing/temp_dir.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo_picture BOARD.pcb PICTURE.png\n");
        return 2;
    }
    const TstTempDir fonts;
    font_maker::ProvideDemoFonts(fonts.Path());
    BoardDisplayResult result;
    std::string error;
    if (!WriteBoardPicture(argv[1], argv[2], kWidth, kHeight, &result, &error)) {
        std::fprintf(stderr, "demo_picture: %s\n", error.c_str());
        return 1;
    }
    std::string layers;
    for (std::size_t i = 0; i < result.layerNames.size(); ++i) {
        const std::string& name = result.layerNames[i];
        layers += (i == 0 ? "" : ", ") + (name.empty() ? "layer " + std::to_string(i + 1) : name);
    }
    std::printf("HB-Viewer: %s drawn into %s (%lld display records on %d layers: %s)\n", argv[1], argv[2],
                static_cast<long long>(result.records), result.layers, layers.c_str());
    return 0;
}
