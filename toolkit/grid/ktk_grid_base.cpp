// The grid widget: its construction and destruction, its font metrics, and the toolkit events it turns
// into calls of the grid's drawer (keys are in ktk_grid_keys.cpp).
#include "toolkit/grid/ktk_grid_base.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_grid_input.h"
#include "toolkit/grid/ktk_grid_menu.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_font.h"

namespace {

// The last left press of act-on-press mode landed on a resize border: its release still resizes.
int pressOnBorder = 0;

}  // namespace

// The widget takes over the grid passed in and deletes it in its destructor. The grid must not be
// null, since its menu is fetched here.
KtkGridBase::KtkGridBase(int width, int height, KtkGrid* grid) : KtkWidgetExt(width, height, 0, 0), grid_(grid)
{
    SetKind(KtkKind::GridBase);
    SetPopupMenu(grid->Menu());
    // Passing true sets the line height as well as the character width; SetFontSpec passes false,
    // so rows laid out by the line height keep it when the font changes.
    measureFont(true);
    StoreModePair(1, 0);
}

KtkGridBase::~KtkGridBase()
{
    if (grid_) {
        // The callback runs while the grid is still whole and reachable through Grid().
        grid_->Notify(KtkGridNotifyDestroyed);
        KtkGrid* grid = grid_;
        // Cleared before the delete, so that anything the grid's destruction calls back into finds
        // null in Grid() instead of a half-destroyed grid.
        grid_ = nullptr;
        delete grid;
    }
}

int KtkGridBase::IsKindOf(int kind) const { return kind == KtkKind::GridBase || KtkWidgetExt::IsKindOf(kind); }

void KtkGridBase::measureFont(bool both)
{
    // Starts at zero, so a widget without a font gets a character width of 0 rather than a stale
    // one.
    KgeoPoint size{0, 0};
    if (KtkFont* font = GetFont())
        font->GetCharSize(size);
    charWidth_ = size.x;
    if (both)
        lineHeight_ = size.y;
}

void KtkGridBase::SetFontSpec(const char* spec)
{
    KtkWidgetExt::SetFontSpec(spec);
    measureFont(false);
}

KgeoPoint KtkGridBase::ShownSize()
{
    KgeoPoint size{0, 0};
    if (HasWindow() && IsVisible())
        GetClientSize(size);
    else
        GetSize(size);
    return size;
}

// ---- mouse ----

void KtkGridBase::OnButtonPress(KtkEvent* event)
{
    KtkGridForgetDoubleByteInput();
    KtkGridDrawer* drawer = grid_->Drawer();
    if (event->button == 1) {
        drawer->ButtonPress(event->position, event->modifiers);
        // In act-on-press mode the drawer gets press and release back to back. On a resize border
        // the release is held back for OnButtonRelease, so that the border can be dragged in
        // between.
        if (KtkGridGetButtonActionOnPress() == 1) {
            const int zone = drawer->HitZone(event->position);
            pressOnBorder = zone == KtkGridDrawer::ColumnBorder || zone == KtkGridDrawer::RowBorder;
            if (!pressOnBorder)
                drawer->ButtonRelease(event->position, event->modifiers);
        }
    } else if (event->button == 3) {
        drawer->RightButtonPress(event->position);
    }
    // Read after the drawer has handled the press, so the home column is that of the cell the
    // click made current.
    int column = 0, row = 0;
    grid_->GetCurrentCell(column, row);
    homeColumn_ = column;
}

void KtkGridBase::OnButtonRelease(KtkEvent* event)
{
    KtkGridDrawer* drawer = grid_->Drawer();
    if (event->button == 1) {
        if (KtkGridGetButtonActionOnPress() == 0 || pressOnBorder) {
            drawer->ButtonRelease(event->position, event->modifiers);
            pressOnBorder = 0;
        } else {
            // The drawer already had its release during the press, and a second one would act
            // twice, so just the held state is dropped.
            drawer->SetButtonHeld(0);
        }
    } else if (event->button == 3) {
        drawer->RightButtonRelease(event->position);
    }
}

void KtkGridBase::OnDoubleClick(KtkEvent* event)
{
    if (event->button != 1)
        return;
    grid_->Drawer()->DoubleClick(event->position);
    int column = 0, row = 0;
    grid_->GetCurrentCell(column, row);
    homeColumn_ = column;
}

void KtkGridBase::OnMotion(KtkEvent* event)
{
    KtkGridDrawer* drawer = grid_->Drawer();
    // Plain motion is withheld while the button is held in this mode; drags still reach the drawer
    // through OnDrag.
    if (drawer->ButtonHeld() && KtkGridGetButtonActionOnPress() == 1)
        return;
    drawer->Motion(event->position);
}

void KtkGridBase::OnDrag(KtkEvent* event)
{
    if (event->button == 1)
        grid_->Drawer()->Drag(event->position);
}

void KtkGridBase::OnEnter(KtkEvent* event) { grid_->Drawer()->PointerEnter(event->position); }

void KtkGridBase::OnLeave(KtkEvent* event) { grid_->Drawer()->PointerLeave(event->position); }

// ---- painting, sizes, scrolling, the popup menu ----

void KtkGridBase::OnExpose(KtkEvent* event)
{
    // A target box that is empty in either direction gives no usable client size, so the widget's
    // own size replaces it.
    KgeoPoint client{event->targetBox.x2 - event->targetBox.x1, event->targetBox.y2 - event->targetBox.y1};
    if (client.x <= 0 || client.y <= 0)
        client = ShownSize();
    const KgeoBox& damaged = event->area;
    // The damage is widened by one pixel on each side: 10,10 to 20,20 is painted as 9,9 to 21,21.
    grid_->Drawer()->PaintArea(client, damaged.x1 - 1, damaged.y1 - 1, damaged.x2 + 1, damaged.y2 + 1);
    // Attached widgets are placed once, after the first paint; later placements come from
    // OnResize.
    if (!placed_) {
        placed_ = 1;
        grid_->Drawer()->PlaceAttachedWidgets();
    }
}

void KtkGridBase::OnResize(KtkEvent*)
{
    if (HasWindow() && IsVisible())
        grid_->Drawer()->PlaceAttachedWidgets();
}

void KtkGridBase::OnScroll(KtkEvent* event)
{
    const int axis = event->horizontal == 1 ? 1 : 0;
    const int position = event->value;
    // Positions count from 0, so with 20 visible rows 19 scrolls and 20 is ignored.
    if ((axis == 1 && position >= grid_->VisibleColumnCount()) || (axis == 0 && position >= grid_->VisibleRowCount()))
        return;
    grid_->Drawer()->ScrollTo(axis, position);
}

void KtkGridBase::OnScrollTrack(KtkEvent* event)
{
    grid_->Drawer()->ScrollTo(event->horizontal == 1 ? 1 : 0, event->value);
}

void KtkGridBase::OnMenuLoopEnter(KtkEvent* event) { grid_->Menu()->PrepareForPopup(event->position); }
