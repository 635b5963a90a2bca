// Program-wide input state of the grids: the remembered position of the last double-byte character typed
// (so that successive characters typed into one cell build up one value), and the state of an in-place
// editor's commit that is scheduled but has not run yet (the platform binding asks it, so that a push
// button pressed while such a commit is pending first runs the commit, then its own action).
#pragma once

class KtkGrid;
class KtkWidgetBase;

// Forgets the double-byte input position (after any other key and at every button press on a grid).
void KtkGridForgetDoubleByteInput();
// 1 when the last double-byte character went to this cell of this widget; then or otherwise remembers it.
int KtkGridContinuesDoubleByteInput(KtkWidgetBase* widget, int column, int row);

void KtkGridSetEditorActive(int flag);
int KtkGridIsEditorActive();
// The grid widget whose editor lost the focus and whose commit is pending.
void KtkGridSetEditorWindow(KtkWidgetBase* window);
KtkWidgetBase* KtkGridGetEditorWindow();
// The scheduled commit: clears the editor-active flag, then ends the grid's edit storing its value.
void KtkGridEditorFocusLost(KtkGrid* grid);
