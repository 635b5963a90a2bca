// Menus: items, pull-down menus, popup menus and menu bars. A menu is an ordered list of items (its element
// children); an item is a command, a check item, a radio item, a cascade that opens another menu (the item
// owns it; its parent link names the menu though it is no child), a heading or a separator, shown by a text
// label or a picture, with an optional accelerator. A menu bar holds menus and keeps its help menu last.
// The portable objects hold the whole state; each menu and menu bar has a peer that mirrors every change.
#pragma once

#include "toolkit/ktk_key.h"
#include "toolkit/ktk_object.h"

#include <memory>

class KtkBitmap;
class KtkMenu;
class KtkMenuPeer;

// Item kinds; KtkItemNone is never stored: it answers the kind queries when no item matches.
enum : int {
    KtkItemCommand = 0,
    KtkItemCheck = 1,
    KtkItemRadio = 2,
    KtkItemCascade = 3,
    KtkItemHeading = 4,
    KtkItemSeparator = 5,
    KtkItemNone = 6,
};

// Room for the longest accelerator text ("Shift+PageDown") and its terminator.
constexpr int KtkAcceleratorTextMax = 15;

class KtkMenuItem : public KtkWidgetBase {
public:
    KtkMenuItem();      // a separator
    // A text item; a submenu gets the label as its title. The item owns the submenu.
    KtkMenuItem(const char* label, int kind, KtkMenu* submenu, const char* name);
    // A picture item; the item owns the bitmap and the submenu.
    KtkMenuItem(KtkBitmap* bitmap, int kind, KtkMenu* submenu, const char* name);
    ~KtkMenuItem() override;

    void SetEnabled(int flag) override;      // also the submenu's
    int IsKindOf(int kind) const override;

    virtual int IsEnabled() const { return IsEnabledFlag(); }
    virtual int IsChecked() const { return checkState_; }
    virtual void SetChecked(int state) { checkState_ = state; }
    virtual const char* GetName() const { return name_.get(); }
    virtual void SetName(const char* name);
    virtual void SetAccelerator(int modifiers, const KtkKey* key);
    // 1 when the key stroke (modifier mask and key) is this enabled item's accelerator.
    virtual int MatchesAccelerator(int modifiers, const KtkKey* key) const;
    virtual const char* GetLabel() const { return label_.get(); }
    virtual KtkBitmap* GetBitmap() const { return bitmap_; }
    // The item kind (KtkItemCommand...). It hides the object kind of the base, which
    // KtkObjectBase::GetKind() still answers (53).
    virtual int GetKind() const { return kind_; }
    virtual KtkMenu* GetSubmenu() const { return submenu_; }

    // Writes the accelerator as text ("Ctrl+S", "Shift+PageDown", "F10") into a buffer of size bytes,
    // cut to fit; answers the length written. Without an accelerator the text is empty.
    int FormatAccelerator(char* buffer, int size) const;
    int GetAcceleratorModifiers() const { return acceleratorModifiers_; }
    const KtkKey* GetAcceleratorKey() const { return acceleratorKey_.get(); }

private:
    struct FreeText {
        void operator()(char* p) const;
    };
    KtkBitmap* bitmap_ = nullptr;
    std::unique_ptr<char, FreeText> label_;
    int checkState_ = 0;
    std::unique_ptr<char, FreeText> name_;
    KtkMenu* submenu_ = nullptr;
    int acceleratorModifiers_ = 0;
    std::unique_ptr<KtkKey> acceleratorKey_;
    int kind_ = KtkItemSeparator;
};

class KtkMenu : public KtkWidgetBase {
public:
    KtkMenu();
    ~KtkMenu() override;
    int IsKindOf(int kind) const override;

    virtual KtkMenu* AddSeparator();
    virtual KtkMenu* AddBitmapCascade(KtkBitmap* bitmap, KtkMenu* submenu);
    virtual KtkMenu* AddBitmapItem(KtkBitmap* bitmap, int kind, const char* name);
    virtual KtkMenu* AddCascade(const char* label, KtkMenu* submenu, const char* name);
    virtual KtkMenu* AddItem(const char* label, int kind, const char* name);
    // Every add and insert ends here; -1 (or any index outside the items) appends.
    virtual KtkMenu* InsertMenuItem(KtkMenuItem* item, int index);
    virtual KtkMenu* InsertSeparator(int index);
    virtual KtkMenu* InsertBitmapCascade(KtkBitmap* bitmap, KtkMenu* submenu, int index);
    virtual KtkMenu* InsertBitmapItem(KtkBitmap* bitmap, int index, int kind, const char* name);
    virtual KtkMenu* InsertCascade(const char* label, KtkMenu* submenu, int index, const char* name);
    virtual KtkMenu* InsertItem(const char* label, int index, int kind, const char* name);
    // Deletes the item at index; an index outside 0..count-1 is refused.
    virtual void DeleteItemAt(int index);
    virtual void SetTitle(const char* title);
    virtual const char* GetTitle() const { return title_.get(); }
    virtual int GetItemKind(const char* name) const;
    virtual int GetItemKind(int index) const;
    virtual const char* GetItemLabel(const char* name) const;
    virtual const char* GetItemLabel(int index) const;
    virtual const char* GetItemName(int index) const;
    virtual int IndexOf(const char* name) const;
    virtual KtkMenu* GetItemSubmenu(const char* name) const;
    virtual KtkMenu* GetItemSubmenu(int index) const;
    virtual KtkBitmap* GetItemBitmap(const char* name) const;
    virtual KtkBitmap* GetItemBitmap(int index) const;
    virtual int IsItemEnabled(const char* name) const;
    virtual int IsItemEnabled(int index) const;
    virtual int IsItemChecked(const char* name) const;
    virtual int IsItemChecked(int index) const;
    virtual int GetItemCount() const { return itemCount_; }
    virtual int IsEnabled() const { return IsEnabledFlag(); }
    virtual int GetCheckedRadioIndex() const;
    virtual void SetItemChecked(const char* name, int state);
    virtual void SetItemChecked(int index, int state);
    virtual void SetItemEnabled(const char* name, int flag);
    virtual void SetItemEnabled(int index, int flag);
    virtual void SetItemName(int index, const char* name);
    virtual void SetItemAccelerator(const char* name, int modifiers, const KtkKey* key);
    virtual void SetItemAccelerator(int index, int modifiers, const KtkKey* key);
    virtual KtkMenuItem* FindItem(const char* name) const;
    // A negative index stands for the last item.
    virtual KtkMenuItem* ItemAt(int index) const;

protected:
    KtkMenu(KtkDeferPeer);
    KtkMenuPeer* menuPeer() const;

private:
    struct FreeText {
        void operator()(char* p) const;
    };
    // The item at a position from 0, or null (no negative index here).
    KtkMenuItem* itemAtPosition(int index) const;
    std::unique_ptr<char, FreeText> title_;
    int itemCount_ = 0;
};

class KtkPopupMenu : public KtkMenu {
public:
    KtkPopupMenu();
    int IsKindOf(int kind) const override;
    // Opens the menu at the pointer over the widget's window; 0 at once when there is no window.
    virtual int Popup(KtkWidgetBase* widget);
};

class KtkMenuBar : public KtkWidgetBase {
public:
    KtkMenuBar();
    ~KtkMenuBar() override;
    int IsKindOf(int kind) const override;
    // Enable and disable every menu; the bar's own flag stays.
    void Enable() override;
    void Disable() override;

    virtual KtkMenuBar* AddMenu(const char* title, KtkMenu* menu) { return InsertMenu(title, menu, -1); }
    virtual KtkMenuBar* InsertMenu(const char* title, KtkMenu* menu, int index);
    // Deletes the menu at index; an index outside 0..count-1 is refused.
    virtual void RemoveMenuAt(int index);
    virtual int SetMenuEnabled(int index, int flag);
    // Answers the previous help menu (the caller owns it), or null.
    virtual KtkMenu* SetHelpMenu(const char* title, KtkMenu* menu);
    virtual KtkMenu* MenuAt(int index) const;
    virtual int GetMenuCount() const { return menuCount_; }
    KtkMenu* GetHelpMenu() const { return helpMenu_; }

private:
    KtkMenuPeer* menuPeer() const;
    void takeOutHelpMenu();

    KtkMenu* helpMenu_ = nullptr;
    int menuCount_ = 0;
};

extern "C" {
KtkMenu* KtkCreateMenu();
KtkMenu* KtkNewMenu();
KtkPopupMenu* KtkCreatePopupMenu();
KtkPopupMenu* KtkNewPopupMenu();
KtkMenuBar* KtkCreateMenuBar();
KtkMenuBar* KtkNewMenuBar();
}
