// The layout's code tables and align-panel insertion.
#include "ui/kui_layout.h"

#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_panel.h"

#include <ostream>

// These functions translate the UI layer's codes into toolkit codes and place child widgets in
// align panels. Each code function is a pure mapping that gives unknown input a fixed result, so
// callers need not check ranges first. For example, right is 3 in the UI layer and 1 in the
// toolkit.
int KuiToolkitAlignment(int uiAlignment)
{
    switch (uiAlignment) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 3:
        return 1;
    case 4:
        return 3;
    default:
        return 4;
    }
}

int KuiToolkitHorizontal(int uiAlignment) { return uiAlignment == 0 ? 0 : uiAlignment == 3 ? 1 : 4; }

int KuiToolkitVertical(int uiAlignment) { return uiAlignment == 1 ? 2 : uiAlignment == 4 ? 3 : 4; }

// The result names the directions that still stretch: mode 3 gives 2, vertical only, and an
// unknown mode gives 0, both ways.
int KuiFillCodeOfMode(int fillMode)
{
    switch (fillMode) {
    case 1:
    case 2:
        return 3;
    case 3:
        return 2;
    case 4:
        return 1;
    default:
        return 0;
    }
}

int KuiUniformCode(int code) { return code >= 0 && code <= 2 ? code : 3; }

namespace {

void takeDockable(KtkAlignPanel* panel, KtkObjectBase* child)
{
    // The kind test must come first, because the cast to KtkPanelBase is valid only for that kind.
    if (child->IsKindOf(KtkKind::PanelBase) && static_cast<KtkPanelBase*>(child)->IsDockable() == 1) {
        panel->SetDockSite(1);
        static_cast<KtkPanelBase*>(child)->AddDockTarget(panel);
    }
}

}  // namespace

void KuiAlignAdd(KtkAlignPanel* panel, KtkObjectBase* child, int fill, bool asPanel)
{
    if (!panel || !child)
        return;
    if (asPanel)
        panel->AddDockingWithSpan(child, fill);
    else
        panel->AddWithSpan(child, fill);
}

// A child already in this panel keeps its place, whatever index is given. Insertion uses the same
// call for panels and plain widgets, so docking is set up separately afterwards.
void KuiAlignInsert(KtkAlignPanel* panel, KtkObjectBase* child, int index, int fill, bool asPanel)
{
    if (!panel || !child || child->GetParent() == panel)
        return;
    panel->InsertWithSpan(child, index, fill);
    if (asPanel)
        takeDockable(panel, child);
}

void KuiReport(const char* text) { KtkMessageStream << text << std::flush; }
