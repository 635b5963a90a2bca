// Fuzz target for clipboard text pasted into a grid: the input is the clipboard's text, pasted over a
// selected block and over a single cell (which grows the selection to the block), into cells of every kind.
#include "toolkit/grid/ktk_ext_peer.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/ktk_session.h"
#include "toolkit/tests/ktk_neutral_peers.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string clipboard;

// A window-less peer whose clipboard holds the input.
class ClipboardPeer : public KtkExtPeerOn<KtkNeutralGraphicsPeer> {
public:
    explicit ClipboardPeer(KtkWidgetExt* widget) : KtkExtPeerOn(widget) {}
    GdiSurface* WindowPixels() override { return nullptr; }
    void PostCall(KtkPostedCall, void*) override {}
    const char* PasteText() override { return clipboard.c_str(); }
};

KtkWidgetExtPeer* makePeer(KtkWidgetExt* widget) { return new ClipboardPeer(widget); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KtkSession session("fuzz");
    KtkSetWidgetExtPeerMaker(makePeer);
    clipboard.assign(reinterpret_cast<const char*>(data), size);
    if (clipboard.find('\0') != std::string::npos)
        clipboard.resize(clipboard.find('\0'));   // the clipboard holds a C text
    KtkGrid* grid = KtkCreateGrid(300, 200, 7, 5, 1, 1, 0);
    for (int type = KtkGridText; type <= KtkGridEmpty; ++type)
        grid->SetCellType(type, type - 1, 0);
    grid->SetCellInputKind(KtkGridWholeNumber, 0, 1);
    grid->SetCellInputKind(KtkGridRealNumber, 1, 1);
    grid->SelectRange(0, 0, 5, 3);
    grid->Paste();
    grid->ClearSelection();
    grid->SelectCell(1, 2, 2);
    grid->Paste();
    if (!grid->CellSet()->CheckInvariants())
        std::abort();
    grid->Widget()->DeleteSelf();
    return 0;
}
