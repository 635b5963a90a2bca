// Program-wide input state of the grids.
#include "toolkit/grid/ktk_grid_input.h"

#include "toolkit/grid/ktk_grid.h"

namespace {

// The widget pointer is only compared here, never followed; null with -1, -1 means that no
// position is remembered.
struct DoubleByteInput {
    KtkWidgetBase* widget = nullptr;
    int column = -1;
    int row = -1;
};
DoubleByteInput doubleByteInput;
int editorActive = 0;
KtkWidgetBase* editorWindow = nullptr;

}  // namespace

void KtkGridForgetDoubleByteInput() { doubleByteInput = DoubleByteInput(); }

int KtkGridContinuesDoubleByteInput(KtkWidgetBase* widget, int column, int row)
{
    const DoubleByteInput& last = doubleByteInput;
    if (last.widget == widget && last.column == column && last.row == row)
        return 1;
    // Only a mismatch writes: the first character typed at 4, 2 answers 0, the next one there
    // answers 1.
    doubleByteInput = {widget, column, row};
    return 0;
}

void KtkGridSetEditorActive(int flag) { editorActive = flag; }
int KtkGridIsEditorActive() { return editorActive; }
void KtkGridSetEditorWindow(KtkWidgetBase* window) { editorWindow = window; }
KtkWidgetBase* KtkGridGetEditorWindow() { return editorWindow; }

void KtkGridEditorFocusLost(KtkGrid* grid)
{
    // Lowered before EndEdit, so that code reached from the commit no longer sees one pending.
    editorActive = 0;
    if (grid)
        grid->EndEdit(1);
}
