// The picture of a board: see board_picture.h.
#include "demo/board_picture.h"

#include "geometry/kgeo_box.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "model/rules/krul_design_classes.h"
#include "objectdb/pk_class.h"

namespace {

// The box with a margin of a twentieth of its size on each side.
KgeoBox WithMargin(const KgeoBoxRep& box)
{
    const std::int64_t w = std::int64_t{box.x2} - box.x1, h = std::int64_t{box.y2} - box.y1;
    const std::int64_t m = std::max<std::int64_t>(std::max(w, h) / 20, 1);
    return KgeoBox(static_cast<std::int32_t>(box.x1 - m), static_cast<std::int32_t>(box.y1 - m),
                   static_cast<std::int32_t>(box.x2 + m), static_cast<std::int32_t>(box.y2 + m));
}

}  // namespace

PkClassTable* BoardDesignClasses()
{
    static PkClassTable* table = [] {
        PkClassTable* made = PkClassTable::Create();
        KrulRegisterDesignClasses(made);
        return made;
    }();
    return table;
}

bool WriteBoardPicture(const std::string& board, const std::string& png, int width, int height,
                       BoardDisplayResult* result, std::string* error)
{
    KgrContext context;
    KgrXWinColor table("board", 1 + kBoardPaletteSize, 0);
    context.SetColorTable(&table);
    table.SetColorRGB(0, 0, 0, 0);
    for (int i = 0; i < kBoardPaletteSize; ++i)
        table.SetColorRGB(1 + i, kBoardPalette[i][0] * 257, kBoardPalette[i][1] * 257, kBoardPalette[i][2] * 257);

    // The extent first: the list's coordinate shift depends on the view box it is made under.
    {
        KgrDisplayList probe(&context, 3);
        BoardDisplayBuilder builder(probe, kBoardPaletteSize);
        if (!builder.BuildFile(board, BoardDesignClasses(), error))
            return false;
        *result = builder.Result();
    }
    if (result->extent.x2 < result->extent.x1 || result->records == 0) {
        *error = board + ": the board holds nothing to draw";
        return false;
    }
    const KgeoBox view = WithMargin(result->extent);
    context.SetViewBox(view);
    const int buckets[3] = {3, 101, 10};
    context.CreateDisplayList(3, buckets);
    BoardDisplayBuilder builder(*context.DisplayList(), kBoardPaletteSize);
    if (!builder.BuildFile(board, BoardDesignClasses(), error))
        return false;
    *result = builder.Result();

    KgrHeadlessCanvas canvas(width, height);
    KgrXWindow window(&canvas);
    context.AddDevice(&window);
    window.Resize(0, 0, height, width);
    const bool shown = window.SetWorldBox(view) > -3;   // -3: no view can be computed
    window.BeginBatch();
    window.ClearAll();
    for (int layer = result->layers; layer >= 1; --layer)
        window.DrawDisplayKey(layer);
    window.EndBatch();
    context.RemoveDevice(&window);
    if (!shown) {
        *error = board + ": the board's extent cannot be shown";
        return false;
    }
    if (!canvas.WritePng(png)) {
        *error = png + ": cannot be written";
        return false;
    }
    return true;
}
