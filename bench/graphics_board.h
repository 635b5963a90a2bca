// A generated board as the viewer will show it: the layout generator of testing/layout writes a board of N
// primitives over 8 layers, and the board's figures are built into a display list of three levels (layer,
// net, kind of figure) by the board display builder of demo/ (board_display.h): tracks, surfaces and the
// other board figures through the draw mode, pads from the library's padstacks on each of their layers.
// Used by the display-list benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/bench_files.h"
#include "demo/board_display.h"
#include "demo/board_picture.h"
#include "geometry/kgeo_box.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"

namespace bench {

constexpr int kBoardLayers = 8;
static_assert(kBoardLayers <= kBoardPaletteSize, "one colour per layer");

// The board file of `primitives` primitives over eight layers, written once
// per process into the benchmarks' folder.
inline const std::string& EightLayerBoard(std::int64_t primitives)
{
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(primitives); found != made.end())
        return found->second;
    const std::string path = Folder().File("board8-" + std::to_string(primitives) + ".pcb");
    TstBoardPlan plan;
    plan.seed = 7;
    plan.primitives = primitives;
    plan.layers = kBoardLayers;
    plan.logicalBoard = false;
    if (!TstGenerateBoard(path, DesignClasses(), plan))
        throw std::runtime_error("cannot write " + path);
    return made.emplace(primitives, path).first->second;
}

// A colour table of the eight layer colours over a black background.
inline void InstallLayerColours(KgrContext& context, KgrXWinColor& table)
{
    context.SetColorTable(&table);
    table.SetColorRGB(0, 0, 0, 0);
    for (int i = 0; i < kBoardLayers; ++i)
        table.SetColorRGB(1 + i, kBoardPalette[i][0] * 257, kBoardPalette[i][1] * 257, kBoardPalette[i][2] * 257);
}

// Builds the board's figures into the list (three levels); answers the number of records and keeps the
// extent of the figures in `extent`.
class BoardBuilder {
public:
    explicit BoardBuilder(KgrDisplayList& list) : list_(list) {}

    std::int64_t Build(const std::string& path, KgeoBox* extent)
    {
        BoardDisplayBuilder builder(list_, kBoardLayers);
        std::string error;
        if (!builder.BuildFile(path, DesignClasses(), &error))
            throw std::runtime_error(error);
        *extent = KgeoBox(builder.Result().extent);
        return builder.Result().records;
    }

private:
    KgrDisplayList& list_;
};

}  // namespace bench
