// UI menus and menu bars: descriptions that are realised into toolkit menus on demand, once per place that
// shows them. A KuiMenuBar holds the pull-down menus of a window (and a help menu kept last); a KuiMenu
// holds menu items and can be a pull-down menu, a cascade submenu or a canvas's popup menu (popup flag 1:
// realisations made while it is set are toolkit popup menus).
//
// Realisations: every realisation slot of a menu has a slot list (KuiSlotList) holding, per item, the slot
// reserved in that item's submenu (-1 for an item without one); a bar also keeps, per slot, the slot of its
// help menu (KuiSlotSingle). The widget table and these records change in step, so one slot number
// indexes them all. A change made to a menu reaches every realisation that has a toolkit widget then;
// inserting an item leaves its enabled state, check state and accelerator to the toolkit's defaults until
// they are set. Toolkit menus belong to the toolkit widget they are attached to (a bar, a parent menu, a
// canvas), never to their UI menu.
//
// Positions are item indices; a position outside the items is reported on the standard error stream and
// changes nothing (an insertion past the end appends).
#pragma once

#include "ui/kui_list.h"
#include "ui/kui_menu_item.h"
#include "ui/kui_object.h"
#include "ui/kui_slot_tile.h"

class KtkEvent;
class KtkMenu;
class KtkMenuBar;

// The items of a menu or a menu bar (counted) and, per realisation slot, the slots reserved in their
// submenus: one KuiSlotList per slot, one entry per item, -1 for an item without submenu.
class KuiMenuItemSlots {
public:
    KuiMenuItemSlots() = default;
    ~KuiMenuItemSlots();
    KuiMenuItemSlots(const KuiMenuItemSlots&) = delete;
    KuiMenuItemSlots& operator=(const KuiMenuItemSlots&) = delete;

    int Count() const { return items_.Count(); }
    KuiMenuItem* At(int position) const { return items_.At(position); }
    bool Valid(int position) const { return position >= 0 && position < items_.Count(); }
    // A list reserving a submenu slot for every item; answers its slot.
    int AddSlotList();
    // Frees the submenu slots of the slot's list; with release, the list goes too.
    void FreeSlotList(int slot, int release);
    KuiSlotList* List(int slot) const { return static_cast<KuiSlotList*>(lists_.Get(slot)); }
    int SlotCount() const { return lists_.Count(); }
    // Takes a reference on the item and puts it at position (below 0 or past the end: appended), with a new
    // submenu slot in every list; answers the position.
    int Place(KuiMenuItem* item, int position);
    // Removes the item at a valid position: every list frees the item's submenu slot and loses its entry
    // (a reserved but unrealised slot too, so that its entries keep matching the items), then
    // removedFromSlot(slot) lets the owner update that slot's realisation; the item is released.
    template <class Removed>
    void Remove(int position, Removed removedFromSlot)
    {
        KuiMenuItem* item = items_.At(position);
        for (int slot = 0; slot < lists_.Count(); ++slot) {
            KuiSlotList* list = List(slot);
            if (!list)
                continue;
            item->FreeSubmenuSlot(list->ChildSlot(position), 1);
            list->RemoveChildSlot(position);
            removedFromSlot(slot);
        }
        items_.RemoveAt(position);
        item->Release();
    }

private:
    KuiPtrList<KuiMenuItem> items_;   // counted
    KuiSlotTileArray lists_;
};

class KuiMenu : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-menu";

    KuiMenu() = default;
    // Releases every item, the title item and the open action.
    ~KuiMenu() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    // Enables or disables every item; the menu's own flag stays.
    int SetEnabled(int flag) override;
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    void Realize(KtkObjectBase* parent, int slot) override;

    virtual void AppendLabel(const char* text) { InsertLabel(text, -1); }
    virtual void AppendSeparator() { InsertSeparator(-1); }
    virtual void AppendCascadeBitmap(KuiBitmap* bitmap, KuiMenu* menu, int spare)
    {
        InsertCascadeBitmap(bitmap, menu, -1, spare);
    }
    virtual void AppendActionItemBitmap(KuiBitmap* bitmap, KuiAction* action, int kind, const char* extraText)
    {
        InsertActionItemBitmap(bitmap, action, -1, kind, extraText);
    }
    virtual void AppendCascade(const char* text, KuiMenu* menu, int spare) { InsertCascade(text, menu, -1, spare); }
    virtual void AppendActionItem(const char* text, KuiAction* action, int kind, const char* extraText)
    {
        InsertActionItem(text, action, -1, kind, extraText);
    }
    virtual void InsertLabel(const char* text, int position);
    virtual void InsertSeparator(int position);
    virtual void InsertCascadeBitmap(KuiBitmap* bitmap, KuiMenu* menu, int position, int spare);
    virtual void InsertActionItemBitmap(KuiBitmap* bitmap, KuiAction* action, int position, int kind,
                                        const char* extraText);
    virtual void InsertCascade(const char* text, KuiMenu* menu, int position, int spare);
    virtual void InsertActionItem(const char* text, KuiAction* action, int position, int kind, const char* extraText);
    virtual void RemoveItem(int position);
    virtual void SetTitleText(const char* text);
    virtual void ClearTitle();
    virtual int ItemKind(int position) const;
    virtual const char* ItemText(int position) const;
    virtual const char* ItemExtraText(int position) const;
    virtual KuiAction* ItemAction(int position) const;
    virtual KuiMenu* ItemSubmenu(int position) const;
    virtual KuiBitmap* ItemBitmap(int position) const;
    virtual int ItemCount() const { return items_.Count(); }
    virtual KuiMenuItem* GetItem(int position) const;
    // A check item stores the state; a radio item set to a non-zero state becomes the one selected radio
    // item. Every realisation follows.
    virtual void SetItemState(int position, int state);
    virtual void SetItemEnabled(int position, int flag);
    // 0 (nothing changes) for an item without action, else 1.
    virtual int SetItemAccelerator(int position, const char* text);
    // The program's choice of an item: the first realisation's check state of the item is inverted and the
    // item's action runs from the message loop; the item's own state stays.
    virtual int ActivateItem(int position);
    virtual void SetOpenAction(KuiAction* action);
    virtual void SetPopup(int flag) { popup_ = flag; }

    KtkObjectBase* FirstWidget() { return FindWidget(nullptr); }
    int IsPopup() const { return popup_; }
    KuiAction* OpenAction() const { return openAction_; }
    // The radio logic of SetItemState on the items alone (the toolkit already shows the choice).
    void SelectRadioItem(int position);

private:
    void insertItemAt(KuiMenuItem* item, int position);
    void insertCascadeAt(KuiMenuItem* item, int position);
    // Adds the item's toolkit item (not a cascade) to a toolkit menu at position.
    static void addToolkitItem(KtkMenu* menu, const KuiMenuItem* item, int position);
    void addToolkitCascade(KtkMenu* menu, const KuiMenuItem* item, int submenuSlot, int position);
    bool validPosition(int position) const;
    KtkMenu* toolkitMenu(int slot) const;

    KuiMenuItemSlots items_;
    KuiMenuItem* titleItem_ = nullptr;   // counted; nothing of this layer sets one
    std::int32_t popup_ = 0;
    KuiAction* openAction_ = nullptr;    // counted
};

class KuiMenuBar : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-menubar";

    KuiMenuBar() = default;
    ~KuiMenuBar() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    int SetEnabled(int flag) override;
    int NewSlot() override;
    int FreeSlot(int slot, int release) override;
    void Realize(KtkObjectBase* parent, int slot) override;

    virtual void AppendMenu(const char* title, KuiMenu* menu) { InsertMenu(title, menu, -1); }
    virtual void InsertMenu(const char* title, KuiMenu* menu, int position);
    // The position after the last menu, with a help menu, removes the help menu.
    virtual void RemoveMenu(int position);
    virtual void SetMenuEnabled(int position, int flag);
    virtual void SetHelpMenu(const char* title, KuiMenu* menu);
    // The position after the last menu, with a help menu, answers the help menu.
    virtual KuiMenu* GetMenu(int position) const;
    // The menus, the help menu included.
    virtual int MenuCount() const { return items_.Count() + (help_ ? 1 : 0); }

private:
    void removeHelpMenu();
    KuiSlotSingle* helpSlot(int slot) const { return static_cast<KuiSlotSingle*>(helpSlots_.Get(slot)); }
    KtkMenuBar* toolkitBar(int slot) const;

    KuiMenuItemSlots items_;           // cascade items
    KuiMenuItem* help_ = nullptr;      // cascade item, counted
    KuiSlotTileArray helpSlots_;       // a KuiSlotSingle per realisation slot
};

// The callback of every toolkit menu realised from a KuiMenu (data: the menu): a chosen item (kind 15,
// the item's position in the event's value word) takes the toolkit's check state or the radio choice and
// runs its action; a menu about to open (kind 36) runs the menu's open action.
void KuiMenuCallback(void* menu, KtkEvent* event);
