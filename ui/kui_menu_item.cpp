// Menu items and their labels.
#include "ui/kui_menu_item.h"

#include "ui/kui_action.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_menu.h"

// Menu items build their label object here and hand it to the base class, which owns it from then
// on. The bitmap, action and submenu behind an item are counted references, given back in the
// destructors, and requests for submenu slots are passed on to the submenu.
KuiMenuBitmap::KuiMenuBitmap(KuiBitmap* bitmap) : bitmap_(KuiAddRef(bitmap)) {}

KuiMenuBitmap::~KuiMenuBitmap() { KuiReleaseRef(bitmap_); }

KuiMenuActionItem::KuiMenuActionItem(const char* text, KuiAction* action, int kind, const char* extraText)
    : KuiMenuItem(new KuiMenuText(text)), kind_(kind)
{
    // action_ is still null here, so the constructor can share the setter that later changes use.
    SetAction(action);
    SetExtraText(extraText);
}

KuiMenuActionItem::KuiMenuActionItem(KuiBitmap* bitmap, KuiAction* action, int kind, const char* extraText)
    : KuiMenuItem(new KuiMenuBitmap(bitmap)), kind_(kind)
{
    SetAction(action);
    SetExtraText(extraText);
}

KuiMenuActionItem::~KuiMenuActionItem() { KuiReleaseRef(action_); }

void KuiMenuActionItem::SetAction(KuiAction* action)
{
    KuiHoldAction(action_, action, this);
}

KuiMenuCascadeItem::KuiMenuCascadeItem(const char* text, KuiMenu* submenu)
    : KuiMenuItem(new KuiMenuText(text)), submenu_(KuiAddRef(submenu))
{
}

KuiMenuCascadeItem::KuiMenuCascadeItem(KuiBitmap* bitmap, KuiMenu* submenu)
    : KuiMenuItem(new KuiMenuBitmap(bitmap)), submenu_(KuiAddRef(submenu))
{
}

KuiMenuCascadeItem::~KuiMenuCascadeItem() { KuiReleaseRef(submenu_); }

int KuiMenuCascadeItem::NewSubmenuSlot() { return submenu_ ? submenu_->NewSlot() : -1; }

// The -1 that NewSubmenuSlot answers without a submenu can be handed back here and is ignored.
void KuiMenuCascadeItem::FreeSubmenuSlot(int slot, int release)
{
    if (submenu_ && slot >= 0)
        submenu_->FreeSlot(slot, release);
}
