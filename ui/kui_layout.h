// The code tables of the layout: how the UI layer's alignment, fill and uniform-size codes become the
// toolkit's, the fill code by which a child asks its parent panel for stretching, and the two ways of
// putting a child's widget into an align panel.
//
//   UI alignment: 0 left, 1 top, 2 centre, 3 right, 4 bottom (others: centre)
//   toolkit:      0 left, 1 right, 2 top, 3 bottom, 4 centre
//   fill code:    0 stretch both ways, 1 horizontally only, 2 vertically only, 3 not at all
//   UI fill mode: 1 or 2 none, 3 vertical, 4 horizontal, anything else both
//   uniform code: 0 equal widths, 1 equal heights, 2 both, 3 natural sizes (others pass as 3)
#pragma once

class KtkAlignPanel;
class KtkObjectBase;
class KuiObject;

int KuiToolkitAlignment(int uiAlignment);
// The toolkit alignment of a horizontal-only code (0 left, 3 right, anything else centre) and of a
// vertical-only one (1 top, 4 bottom, anything else centre).
int KuiToolkitHorizontal(int uiAlignment);
int KuiToolkitVertical(int uiAlignment);
int KuiFillCodeOfMode(int fillMode);
int KuiUniformCode(int code);
// The fill code of a child, decided by its kind (layout classes, controls, adapters); 0 for kinds that
// say nothing.
int KuiFillCode(KuiObject* object);

// Puts a child's widget into an align panel with a fill code, at the end or before index. As a panel the
// child also makes the align panel its dock site when it is dockable.
void KuiAlignAdd(KtkAlignPanel* panel, KtkObjectBase* child, int fill, bool asPanel);
void KuiAlignInsert(KtkAlignPanel* panel, KtkObjectBase* child, int index, int fill, bool asPanel);

// Writes a diagnostic line (the text, ended by its own line end) to the UI message stream and flushes it.
void KuiReport(const char* text);
