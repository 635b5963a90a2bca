// The control's tool bar rules: which buttons are enabled, checked and shown, what a click does, the
// layout of the bar and the canvas, and the ShowToolBar property.
#include "viewer/control/hbv_control.h"

#include "foundation/k_string.h"

namespace {

// The entry is named by a pointer to a member of the table, which is itself a function pointer, so
// the question goes through whichever core the control was given. The entry's int answer is
// ignored; only the length counts.
bool isEmpty(int (*HbvCore::*nameOf)(KhbvContext*, KString&), const HbvCore& core, KhbvContext* context)
{
    KString name;
    (core.*nameOf)(context, name);
    return name.Length() == 0;
}

} // namespace

// Only 1 counts as open. Another nonzero value leaves the ruler as the one enabled button, and 0
// disables every button.
void HbvControl::UpdateToolBarState(int open)
{
    if (!windowCreated_ || !toolBar_.IsLoaded())
        return;
    const bool isOpen = open == 1;
    const std::int32_t mode = isOpen && context_ ? core_.GetOpenMode(context_) : 0;
    for (int i = 0; i < toolBar_.ItemCount(); ++i) {
        const std::uint16_t command = toolBar_.Item(i).command;
        bool enabled = isOpen;
        switch (command) {
        // Command 0 marks a separator, which has no enabled state.
        case 0:
            continue;
        case kHbvCmdLayerSettings:
        case kHbvCmdLayerOrder:
            enabled = isOpen && context_ && isEmpty(&HbvCore::PadName, core_, context_);
            break;
        case kHbvCmdNetColors:
            enabled = isOpen && !(mode & 8);
            break;
        // With bit 8 set in the mode the button needs a footprint name, otherwise pin-select mode.
        // The first branch needs no null check, since the mode is 0 without a context.
        case kHbvCmdShowPinNo:
            enabled = isOpen && ((mode & 8) ? !isEmpty(&HbvCore::FootprintName, core_, context_)
                                            : context_ && core_.IsPinSelectMode(context_) != 0);
            break;
        case kHbvCmdShowGrid:
            enabled = isOpen && context_ && isEmpty(&HbvCore::PadstackName, core_, context_);
            break;
        case kHbvCmdRuler:
            enabled = open != 0;
            break;
        default:
            break;
        }
        toolBar_.SetEnabled(command, enabled);
    }
    platform_->UpdateToolBarWindow(toolBar_);
}

// Reads the enabled flags that UpdateToolBarState sets, so after a change of state it has to run
// second.
void HbvControl::SyncToolBarChecks()
{
    if (!windowCreated_ || !toolBar_.IsLoaded())
        return;
    struct Check {
        std::uint16_t command;
        int (*HbvCore::*flag)(KhbvContext*);
    };
    static constexpr Check kChecks[] = {
        {kHbvCmdShowCursorPos, &HbvCore::IsCursorPosShown}, {kHbvCmdShowOrigin, &HbvCore::IsOriginShown},
        {kHbvCmdShowGrid, &HbvCore::IsGridShown},           {kHbvCmdShowScale, &HbvCore::IsScaleShown},
        {kHbvCmdShowPinNo, &HbvCore::IsPinNoShown},         {kHbvCmdRuler, &HbvCore::IsRulerMode},
    };
    for (const Check& check : kChecks) {
        // A disabled button is always unchecked; the core is asked only for an enabled one.
        const bool enabled = toolBar_.IsEnabled(check.command);
        toolBar_.SetChecked(check.command, enabled && context_ && (core_.*check.flag)(context_) != 0);
    }
    platform_->UpdateToolBarWindow(toolBar_);
}

void HbvControl::UpdateRulerButton()
{
    if (!windowCreated_ || !toolBar_.IsLoaded())
        return;
    const bool hide = !context_ || core_.IsRulerEnabled(context_) == 0;
    const int index = toolBar_.IndexOf(kHbvCmdRuler);
    // Returning when nothing changes also keeps the separator step below from running twice for
    // one change.
    if (index < 0 || toolBar_.IsHidden(kHbvCmdRuler) == hide)
        return;
    toolBar_.SetHidden(kHbvCmdRuler, hide);
    // Only when the ruler button ends the bar: it always follows a separator, and the bar never ends
    // with one.
    if (index == toolBar_.ItemCount() - 1) {
        // With the ruler last at index 5, hiding it removes the separator at 4 and the ruler moves
        // to 4. Showing it again finds no separator at 3 and inserts one at 4, ahead of the ruler.
        const bool separatorBefore = index > 0 && toolBar_.Item(index - 1).command == 0;
        if (!hide && !separatorBefore)
            toolBar_.InsertSeparator(index);
        else if (hide && separatorBefore)
            toolBar_.RemoveItem(index - 1);
    }
    platform_->UpdateToolBarWindow(toolBar_);
}

void HbvControl::EraseNotice()
{
    if (context_)
        core_.DrawNoticeMark(context_, 0);
}

void HbvControl::OnCommand(std::uint16_t command)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    // The button's check is passed on as the wanted state and is not flipped here, so it must
    // already show the new state when the command arrives.
    const int checked = toolBar_.IsChecked(command) ? 1 : 0;
    switch (command) {
    case kHbvCmdLayerSettings: showDialog(dialogs_.layers.get()); break;
    case kHbvCmdLayerOrder: showDialog(dialogs_.order.get()); break;
    case kHbvCmdNetColors: showDialog(dialogs_.nets.get()); break;
    case kHbvCmdRedraw: core_.Redraw(ctx); break;
    case kHbvCmdWholeArea: core_.WholeArea(ctx); break;
    case kHbvCmdZoom: core_.Zoom(ctx); break;
    case kHbvCmdZoomIn: core_.ZoomIn(ctx); break;
    case kHbvCmdZoomOut: core_.ZoomOut(ctx); break;
    case kHbvCmdPrevView: core_.PrevView(ctx); break;
    case kHbvCmdPan: core_.Pan(ctx); break;
    case kHbvCmdPanUp: core_.PanUp(ctx); break;
    case kHbvCmdPanDown: core_.PanDown(ctx); break;
    case kHbvCmdPanLeft: core_.PanLeft(ctx); break;
    case kHbvCmdPanRight: core_.PanRight(ctx); break;
    case kHbvCmdShowCursorPos: core_.ShowCursorPos(ctx, checked); break;
    case kHbvCmdShowOrigin: core_.ShowOrigin(ctx, checked); break;
    case kHbvCmdShowGrid: core_.ShowGrid(ctx, checked); break;
    case kHbvCmdShowScale: core_.ShowScale(ctx, checked); break;
    case kHbvCmdShowPinNo:
        // Bit 8 alone is enough here; the footprint name is asked only when the button is enabled.
        if ((core_.GetOpenMode(ctx) & 8) || core_.IsPinSelectMode(ctx))
            core_.ShowPinNo(ctx, checked);
        break;
    case kHbvCmdRuler: core_.SetRulerMode(ctx, checked); break;
    default: break;
    }
}

// Refreshes before showing, so the dialog does not come up with the contents of its last use. A
// dialog that does not exist is passed over.
void HbvControl::showDialog(HbvDisplayDialog* dialog)
{
    if (!dialog)
        return;
    dialog->Refresh();
    dialog->Show();
}

// Rectangles are left, top, right, bottom, so the canvas below the bar ends at the full height,
// not at the height less the bar.
void HbvControl::LayoutChildren(int width, int height)
{
    if (toolBar_.IsLoaded() && toolBar_.IsVisible())
        platform_->PlaceChildren({0, 0, width, HbvToolBar::kHeight}, {0, HbvToolBar::kHeight, width, height});
    else
        platform_->PlaceChildren({}, {0, 0, width, height});
}

ComBool HbvControl::GetShowToolBar()
{
    return toolBar_.IsLoaded() && toolBar_.IsVisible() ? kComTrue : kComFalseBool;
}

void HbvControl::SetShowToolBar(bool show)
{
    // Setting the present value again must not mark the control as modified.
    if (!toolBar_.IsLoaded() || toolBar_.IsVisible() == show)
        return;
    toolBar_.SetVisible(show);
    platform_->UpdateToolBarWindow(toolBar_);
    const HbvRect client = platform_->ClientRect();
    LayoutChildren(client.right - client.left, client.bottom - client.top);
    SetModifiedFlag(true);
}
