// The picture of a board: see board_picture.h.
#include "demo/board_picture.h"

#include "geometry/kgeo_box.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "model/layout/klay_family_register.h"
#include "model/layout/klay_register.h"
#include "model/mrl/kmrl_register.h"
#include "model/netlist/kpcb_container.h"
#include "model/params/kpara_register.h"
#include "model/rules/krul_container.h"
#include "objectdb/pk_class.h"

namespace {

// The box with a margin of a twentieth of its size on each side.
KgeoBox WithMargin(const KgeoBoxRep& box)
{
    // The differences are taken in 64 bits, because two 32-bit coordinates far apart can differ by
    // more than 32 bits hold.
    const std::int64_t w = std::int64_t{box.x2} - box.x1, h = std::int64_t{box.y2} - box.y1;
    // The longer side sets the margin for both axes: a box of 100000 x 70000 gets 5000 on every
    // side. The lower bound of 1 keeps the view from being empty when the figures have no extent,
    // such as a single point.
    const std::int64_t m = std::max<std::int64_t>(std::max(w, h) / 20, 1);
    return KgeoBox(static_cast<std::int32_t>(box.x1 - m), static_cast<std::int32_t>(box.y1 - m),
                   static_cast<std::int32_t>(box.x2 + m), static_cast<std::int32_t>(box.y2 + m));
}

}  // namespace

PkClassTable* BoardDesignClasses()
{
    // The initializer runs on the first call alone; later calls get the same pointer, so both
    // passes of Build read through one table.
    static PkClassTable* table = [] {
        PkClassTable* made = PkClassTable::Create();
        KlayRegisterCoreClasses(made);
        KpartRegisterClasses(made);
        KpkgRegisterClasses(made);
        KtechRegisterClasses(made);
        KpcbRegisterClasses(made);
        KlayRegisterLayoutClasses(made);
        KparaRegisterClasses(made);
        KmrlRegisterClasses(made);
        KrulRegisterClasses(made);
        KpnlRegisterClasses(made);
        return made;
    }();
    return table;
}

BoardPicture::BoardPicture() = default;
BoardPicture::~BoardPicture() = default;

bool BoardPicture::Build(const std::string& board, std::string* error)
{
    context_ = std::make_unique<KgrContext>();
    // One entry more than the palette: index 0 is the background and 1 to 8 are the layer colours.
    table_ = std::make_unique<KgrXWinColor>("board", 1 + kBoardPaletteSize, 0);
    context_->SetColorTable(table_.get());
    table_->SetColorRGB(0, 0, 0, 0);
    // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and 220
    // becomes 56540.
    for (int i = 0; i < kBoardPaletteSize; ++i)
        table_->SetColorRGB(1 + i, kBoardPalette[i][0] * 257, kBoardPalette[i][1] * 257, kBoardPalette[i][2] * 257);
    // The extent first: the list's coordinate shift depends on the view box it is made under.
    {
        // This list is thrown away at the end of the block and just the builder's result is kept,
        // so the file is read again below.
        KgrDisplayList probe(context_.get(), 3);
        BoardDisplayBuilder builder(probe, kBoardPaletteSize);
        if (!builder.BuildFile(board, BoardDesignClasses(), error))
            return false;
        result_ = builder.Result();
    }
    // This has to come before WithMargin, which would hide an empty extent: {1, 1, 0, 0} with its
    // margin of 1 becomes the valid-looking box (0, 0) to (1, 1).
    if (result_.extent.x2 < result_.extent.x1 || result_.records == 0) {
        *error = board + ": the board holds nothing to draw";
        return false;
    }
    view_ = WithMargin(result_.extent);
    context_->SetViewBox(view_);
    const int buckets[3] = {3, 101, 10};
    context_->CreateDisplayList(3, buckets);
    BoardDisplayBuilder builder(*context_->DisplayList(), kBoardPaletteSize);
    if (!builder.BuildFile(board, BoardDesignClasses(), error))
        return false;
    result_ = builder.Result();
    return true;
}

bool BoardPicture::Draw(KgrCanvas& canvas, int width, int height)
{
    KgrXWindow window(&canvas);
    // The window is a local, so it must be taken off the context before returning. That is why a
    // failed view is kept in shown instead of causing an early return.
    context_->AddDevice(&window);
    window.Resize(0, 0, height, width);
    const bool shown = window.SetWorldBox(view_) > -3;   // -3: no view can be computed
    window.BeginBatch();
    window.ClearAll();
    for (int layer = result_.layers; layer >= 1; --layer)
        window.DrawDisplayKey(layer);
    window.EndBatch();
    context_->RemoveDevice(&window);
    return shown;
}

// *result is filled as soon as the build succeeds, so it is set even if drawing or writing then
// fails; a failed build leaves it untouched.
bool WriteBoardPicture(const std::string& board, const std::string& png, int width, int height,
                       BoardDisplayResult* result, std::string* error)
{
    BoardPicture picture;
    if (!picture.Build(board, error))
        return false;
    *result = picture.Result();
    KgrHeadlessCanvas canvas(width, height);
    if (!picture.Draw(canvas, width, height)) {
        *error = board + ": the board's extent cannot be shown";
        return false;
    }
    if (!canvas.WritePng(png)) {
        *error = png + ": cannot be written";
        return false;
    }
    return true;
}
