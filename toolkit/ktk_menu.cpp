// Menu items, menus, popup menus and menu bars.
#include "toolkit/ktk_menu.h"

#include "geometry/kgeo_text.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// The copy comes from strdup, so it must be released with free; the FreeText deleters below do
// that. A null text stays null rather than becoming an empty string.
char* copyText(const char* text) { return text ? strdup(text) : nullptr; }

// Kinds that only their own operations make (cascade, separator, none) become commands.
int storedKind(int kind)
{
    return (kind == KtkItemCascade || kind == KtkItemSeparator || kind == KtkItemNone) ? KtkItemCommand : kind;
}

// Codes count from 1: 1 gives F1, 12 gives F12, 13 gives Up and 22 gives Delete. Any other code
// gives an empty string, so FormatAccelerator then writes just the modifier prefix.
const char* specialKeyName(int code)
{
    static const char* const names[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                                        "F12", "Up", "Down", "Left", "Right", "PageUp", "PageDown", "Home",
                                        "End", "Insert", "Delete"};
    return code >= 1 && code <= 22 ? names[code - 1] : "";
}

}  // namespace

void KtkMenuItem::FreeText::operator()(char* p) const { std::free(p); }
void KtkMenu::FreeText::operator()(char* p) const { std::free(p); }

KtkMenuItem::KtkMenuItem() { SetKind(KtkKind::MenuItem); }

// Label and name are copied, while the submenu pointer is kept and released by the destructor. The
// kind is stored as given, so callers that must not make a cascade or separator pass it through
// storedKind first.
KtkMenuItem::KtkMenuItem(const char* label, int kind, KtkMenu* submenu, const char* name)
    : label_(copyText(label)), name_(copyText(name)), submenu_(submenu), kind_(kind)
{
    SetKind(KtkKind::MenuItem);
    // The submenu takes the item's label as its title. The bitmap constructor has no label to pass
    // on and leaves the submenu's title as it was.
    if (submenu)
        submenu->SetTitle(label);
}

KtkMenuItem::KtkMenuItem(KtkBitmap* bitmap, int kind, KtkMenu* submenu, const char* name)
    : bitmap_(bitmap), name_(copyText(name)), submenu_(submenu), kind_(kind)
{
    SetKind(KtkKind::MenuItem);
}

// The item owns its bitmap and its submenu. The submenu is not among the menu's children, so it
// has to be released from here.
KtkMenuItem::~KtkMenuItem()
{
    if (bitmap_)
        bitmap_->DeleteSelf();
    if (submenu_)
        submenu_->DeleteSelf();
}

void KtkMenuItem::SetEnabled(int flag)
{
    KtkWidgetBase::SetEnabled(flag);
    // A cascade hands its enabled state on to its submenu, so both carry the same flag after this
    // call.
    if (submenu_)
        submenu_->SetEnabled(flag);
}

int KtkMenuItem::IsKindOf(int kind) const { return kind == KtkKind::MenuItem || KtkWidgetBase::IsKindOf(kind); }

void KtkMenuItem::SetName(const char* name) { name_.reset(copyText(name)); }

// The key is copied, so the caller keeps its own. A null key removes the accelerator:
// MatchesAccelerator and FormatAccelerator both test the key, and the modifiers left behind have
// no effect.
void KtkMenuItem::SetAccelerator(int modifiers, const KtkKey* key)
{
    acceleratorModifiers_ = modifiers;
    acceleratorKey_.reset(key ? new KtkKey(*key) : nullptr);
}

int KtkMenuItem::MatchesAccelerator(int modifiers, const KtkKey* key) const
{
    // The modifiers must be equal, not merely included: an accelerator with Ctrl does not match
    // when Ctrl and Shift are both reported. A disabled item or one without a key matches nothing.
    if (!IsEnabledFlag() || !acceleratorKey_ || !key || acceleratorModifiers_ != modifiers)
        return 0;
    if (acceleratorKey_->IsSpecial() && key->IsSpecial())
        return acceleratorKey_->SpecialCode() == key->SpecialCode();
    // Past the test above at most one key is special, and a special key does not match a character
    // key.
    if (acceleratorKey_->IsSpecial() || key->IsSpecial())
        return 0;
    int typed = key->Character();
    if (typed < 27)
        typed += 96;     // Ctrl with a letter types 1..26: compare as the letter
    // Case is ignored on both sides. Ctrl+S arrives as 19, becomes 19 + 96 = 115, which is 's',
    // and matches a stored 'S' or 's'. The stored character gets no such shift, so it has to be
    // the letter itself.
    return std::tolower(typed) == std::tolower(acceleratorKey_->Character());
}

// Writes at most size - 1 characters plus the terminator and answers the number written without
// it. Ctrl with F5 in a buffer of 5 gives "Ctrl" and 4. An item with no accelerator gives an empty
// string and 0.
int KtkMenuItem::FormatAccelerator(char* buffer, int size) const
{
    if (!buffer || size < 1)
        return 0;
    std::string text;
    if (acceleratorKey_) {
        // The modifiers are compared as whole values, so a value equal to none of these three adds
        // no prefix.
        if (acceleratorModifiers_ == KtkModControl)
            text = "Ctrl+";
        else if (acceleratorModifiers_ == KtkModAlt)
            text = "Alt+";
        else if (acceleratorModifiers_ == KtkModShift)
            text = "Shift+";
        if (acceleratorKey_->IsSpecial())
            text += specialKeyName(acceleratorKey_->SpecialCode());
        else
            text += static_cast<char>(acceleratorKey_->Character());
    }
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// ---- KtkMenu ----

KtkMenu::KtkMenu(KtkDeferPeer) { SetKind(KtkKind::Menu); }

// The deferring constructor sets the kind first, so the factory receives an object that already
// has it. Derived menus call that constructor directly and attach their own peer.
KtkMenu::KtkMenu() : KtkMenu(KtkDeferPeer{}) { AttachPeer(KtkGetPeerFactory()->MakeMenuPeer(this)); }

KtkMenu::~KtkMenu()
{
    // The loop ends because DeleteItemAt lowers itemCount_ for each item it finds; the count must
    // therefore stay in step with the children.
    while (itemCount_ > 0)
        DeleteItemAt(0);
}

int KtkMenu::IsKindOf(int kind) const { return kind == KtkKind::Menu || KtkWidgetBase::IsKindOf(kind); }

KtkMenuPeer* KtkMenu::menuPeer() const { return static_cast<KtkMenuPeer*>(GetPeer()); }

// A separator is the item made by the default constructor, without label, bitmap or name. Position
// -1 appends it.
KtkMenu* KtkMenu::AddSeparator() { return InsertMenuItem(new KtkMenuItem(), -1); }

KtkMenu* KtkMenu::AddBitmapCascade(KtkBitmap* bitmap, KtkMenu* submenu)
{
    return InsertMenuItem(new KtkMenuItem(bitmap, KtkItemCascade, submenu, nullptr), -1);
}

KtkMenu* KtkMenu::AddBitmapItem(KtkBitmap* bitmap, int kind, const char* name)
{
    return InsertMenuItem(new KtkMenuItem(bitmap, storedKind(kind), nullptr, name), -1);
}

KtkMenu* KtkMenu::AddCascade(const char* label, KtkMenu* submenu, const char* name)
{
    return InsertMenuItem(new KtkMenuItem(label, KtkItemCascade, submenu, name), -1);
}

KtkMenu* KtkMenu::AddItem(const char* label, int kind, const char* name)
{
    return InsertMenuItem(new KtkMenuItem(label, storedKind(kind), nullptr, name), -1);
}

KtkMenu* KtkMenu::InsertSeparator(int index) { return InsertMenuItem(new KtkMenuItem(), index); }

KtkMenu* KtkMenu::InsertBitmapCascade(KtkBitmap* bitmap, KtkMenu* submenu, int index)
{
    return InsertMenuItem(new KtkMenuItem(bitmap, KtkItemCascade, submenu, nullptr), index);
}

KtkMenu* KtkMenu::InsertBitmapItem(KtkBitmap* bitmap, int index, int kind, const char* name)
{
    return InsertMenuItem(new KtkMenuItem(bitmap, storedKind(kind), nullptr, name), index);
}

KtkMenu* KtkMenu::InsertCascade(const char* label, KtkMenu* submenu, int index, const char* name)
{
    return InsertMenuItem(new KtkMenuItem(label, KtkItemCascade, submenu, name), index);
}

KtkMenu* KtkMenu::InsertItem(const char* label, int index, int kind, const char* name)
{
    return InsertMenuItem(new KtkMenuItem(label, storedKind(kind), nullptr, name), index);
}

// The Add and Insert methods above all end here. The menu takes over the item, and the answer is
// the menu itself so that calls can be chained.
KtkMenu* KtkMenu::InsertMenuItem(KtkMenuItem* item, int index)
{
    if (!item)
        return this;
    if (KtkMenu* submenu = item->GetSubmenu())
        submenu->KtkElement::SetParent(this);     // owned by the item, not a child of the menu
    // A negative index or one at or past the end appends the item.
    if (index >= 0 && index < itemCount_ && GetFirstChild())
        InsertChild(item, index);
    else
        AppendChild(item);
    // The peer is told before the count goes up, so itemCount_ is still the index of an appended
    // item. With 3 items, index 9 reaches the peer as 3; a negative index is passed on unchanged.
    if (menuPeer())
        menuPeer()->InsertItem(item, index < itemCount_ ? index : itemCount_);
    ++itemCount_;
    return this;
}

void KtkMenu::DeleteItemAt(int index)
{
    // This uses the strict look-up: -1 deletes nothing here, although ItemAt would take it as the
    // last item.
    KtkMenuItem* item = itemAtPosition(index);
    if (!item)
        return;
    // The peer goes first, while the index still refers to this item on both sides.
    if (menuPeer())
        menuPeer()->DeleteItem(index);
    item->DeleteSelf();
    --itemCount_;
}

void KtkMenu::SetTitle(const char* title) { title_.reset(copyText(title)); }

KtkMenuItem* KtkMenu::itemAtPosition(int index) const
{
    if (index < 0 || index >= itemCount_)
        return nullptr;
    KtkElement* e = ChildAt(index);
    // The cast relies on every child of a menu being a KtkMenuItem, as InsertMenuItem ensures.
    return e ? static_cast<KtkMenuItem*>(e->AsObject()) : nullptr;
}

// A negative index means the last item: with 4 items, -1 becomes 3. In an empty menu it stays -1
// and the answer is null.
KtkMenuItem* KtkMenu::ItemAt(int index) const { return itemAtPosition(index < 0 ? itemCount_ - 1 : index); }

// Searches this menu's own items and does not go down into submenus. When names repeat, the first
// item in order is found.
KtkMenuItem* KtkMenu::FindItem(const char* name) const
{
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext()) {
        auto* item = static_cast<KtkMenuItem*>(e->AsObject());
        if (KgeoStrCompare(item->GetName(), name) == 0)
            return item;
    }
    return nullptr;
}

// Walks and compares exactly as FindItem does, so both settle on the same item. Check for -1
// before passing the result to a method that takes an index, because there a negative index means
// the last item.
int KtkMenu::IndexOf(const char* name) const
{
    int i = 0;
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext(), ++i) {
        if (KgeoStrCompare(static_cast<KtkMenuItem*>(e->AsObject())->GetName(), name) == 0)
            return i;
    }
    return -1;
}

namespace {

// What a look-up answers: the item's value, or the answer for "no such item".
template <class Get, class Value>
Value answerOf(const KtkMenuItem* item, Get get, Value none)
{
    // The getter runs only on an item that exists, so the lambdas below need no null test.
    return item ? get(item) : none;
}

}  // namespace

int KtkMenu::GetItemKind(const char* name) const
{
    return answerOf(FindItem(name), [](const KtkMenuItem* i) { return i->GetKind(); }, int(KtkItemNone));
}

int KtkMenu::GetItemKind(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->GetKind(); }, int(KtkItemNone));
}

const char* KtkMenu::GetItemLabel(const char* name) const
{
    // The cast on the null sets the template's Value type; a bare nullptr would be deduced as its
    // own type and could not hold the label.
    return answerOf(FindItem(name), [](const KtkMenuItem* i) { return i->GetLabel(); }, (const char*)nullptr);
}

const char* KtkMenu::GetItemLabel(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->GetLabel(); }, (const char*)nullptr);
}

const char* KtkMenu::GetItemName(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->GetName(); }, (const char*)nullptr);
}

KtkMenu* KtkMenu::GetItemSubmenu(const char* name) const
{
    return answerOf(FindItem(name), [](const KtkMenuItem* i) { return i->GetSubmenu(); }, (KtkMenu*)nullptr);
}

KtkMenu* KtkMenu::GetItemSubmenu(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->GetSubmenu(); }, (KtkMenu*)nullptr);
}

KtkBitmap* KtkMenu::GetItemBitmap(const char* name) const
{
    return answerOf(FindItem(name), [](const KtkMenuItem* i) { return i->GetBitmap(); }, (KtkBitmap*)nullptr);
}

KtkBitmap* KtkMenu::GetItemBitmap(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->GetBitmap(); }, (KtkBitmap*)nullptr);
}

int KtkMenu::IsItemEnabled(const char* name) const
{
    // 0 stands for a disabled item as well as for a name that is not found.
    return answerOf(FindItem(name), [](const KtkMenuItem* i) { return i->IsEnabled(); }, 0);
}

int KtkMenu::IsItemEnabled(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->IsEnabled(); }, 0);
}

int KtkMenu::IsItemChecked(const char* name) const
{
    return answerOf(FindItem(name), [](const KtkMenuItem* i) { return i->IsChecked(); }, 0);
}

int KtkMenu::IsItemChecked(int index) const
{
    return answerOf(ItemAt(index), [](const KtkMenuItem* i) { return i->IsChecked(); }, 0);
}

// The index counts all items, not just radio items: a command, a separator and then a checked
// radio item give 2.
int KtkMenu::GetCheckedRadioIndex() const
{
    int i = 0;
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext(), ++i) {
        auto* item = static_cast<KtkMenuItem*>(e->AsObject());
        if (item->GetKind() == KtkItemRadio && item->IsChecked() == 1)
            return i;
    }
    return -1;
}

void KtkMenu::SetItemChecked(int index, int state)
{
    KtkMenuItem* item = ItemAt(index);
    if (!item || item->IsChecked() == state)
        return;
    // The loop and the peer need the real position; a -1 left as it is would equal no i, and every
    // radio item would end up unchecked.
    if (index < 0)
        index = itemCount_ - 1;
    // All radio items of a menu form one group, and separators do not divide it. With radio items
    // at 0, 1 and 3, checking 3 clears 0 and 1.
    if (item->GetKind() == KtkItemRadio && state == 1) {
        int i = 0;
        for (KtkElement* e = GetFirstChild(); e; e = e->GetNext(), ++i) {
            auto* other = static_cast<KtkMenuItem*>(e->AsObject());
            if (other->GetKind() != KtkItemRadio)
                continue;
            other->SetChecked(i == index);
            if (menuPeer())
                menuPeer()->CheckItem(i, i == index, 1);
        }
    } else if (item->GetKind() == KtkItemRadio) {
        // Any state other than 1 unchecks a radio item, which can leave the menu with none
        // checked.
        item->SetChecked(0);
        if (menuPeer())
            menuPeer()->CheckItem(index, 0, 1);
    } else if (item->GetKind() == KtkItemCheck) {
        item->SetChecked(state);
        // The last argument is 0 for check items and 1 for radio items. Items of other kinds fall
        // through with nothing changed.
        if (menuPeer())
            menuPeer()->CheckItem(index, state, 0);
    }
}

void KtkMenu::SetItemChecked(const char* name, int state)
{
    KtkMenuItem* item = FindItem(name);
    if (!item || item->IsChecked() == state)
        return;
    if (item->GetKind() == KtkItemRadio && state == 1) {
        int i = 0;
        for (KtkElement* e = GetFirstChild(); e; e = e->GetNext(), ++i) {
            auto* other = static_cast<KtkMenuItem*>(e->AsObject());
            if (other->GetKind() != KtkItemRadio)
                continue;
            // The choice goes by name instead of position, so radio items that share the name are
            // all set.
            const int set = KgeoStrCompare(other->GetName(), name) == 0;
            other->SetChecked(set);
            if (menuPeer())
                menuPeer()->CheckItem(i, set, 1);
        }
    } else if (item->GetKind() == KtkItemRadio || item->GetKind() == KtkItemCheck) {
        // FindItem has already found the name, so IndexOf cannot answer -1 here.
        SetItemChecked(IndexOf(name), state);
    }
}

void KtkMenu::SetItemEnabled(int index, int flag)
{
    KtkMenuItem* item = ItemAt(index);
    if (!item)
        return;
    item->SetEnabled(flag);
    // ItemAt accepts a negative index, but the peer gets the real position of the last item.
    if (menuPeer())
        menuPeer()->EnableItem(index < 0 ? itemCount_ - 1 : index, flag);
}

void KtkMenu::SetItemEnabled(const char* name, int flag)
{
    // Without this test an unknown name would give index -1 and change the last item instead.
    if (FindItem(name))
        SetItemEnabled(IndexOf(name), flag);
}

void KtkMenu::SetItemName(int index, const char* name)
{
    // The name is kept in the portable item alone; the peer is not told.
    if (KtkMenuItem* item = ItemAt(index))
        item->SetName(name);
}

void KtkMenu::SetItemAccelerator(int index, int modifiers, const KtkKey* key)
{
    KtkMenuItem* item = ItemAt(index);
    if (!item)
        return;
    // The item is changed first because the peer is handed the item and not the new key.
    item->SetAccelerator(modifiers, key);
    if (menuPeer())
        menuPeer()->UpdateAccelerator(item, index < 0 ? itemCount_ - 1 : index);
}

void KtkMenu::SetItemAccelerator(const char* name, int modifiers, const KtkKey* key)
{
    if (FindItem(name))
        SetItemAccelerator(IndexOf(name), modifiers, key);
}

// ---- KtkPopupMenu ----

KtkPopupMenu::KtkPopupMenu() : KtkMenu(KtkDeferPeer{})
{
    // The kind is set before the peer is made, and the deferring base constructor leaves the
    // attaching to this one, so just one peer is made.
    SetKind(KtkKind::PopupMenu);
    AttachPeer(KtkGetPeerFactory()->MakeMenuPeer(this));
}

int KtkPopupMenu::IsKindOf(int kind) const { return kind == KtkKind::PopupMenu || KtkMenu::IsKindOf(kind); }

int KtkPopupMenu::Popup(KtkWidgetBase* widget) { return menuPeer() ? menuPeer()->Popup(widget) : 0; }

// ---- KtkMenuBar ----

KtkMenuBar::KtkMenuBar()
{
    SetKind(KtkKind::MenuBar);
    AttachPeer(KtkGetPeerFactory()->MakeMenuPeer(this));
}

KtkMenuBar::~KtkMenuBar()
{
    // RemoveMenuAt also clears helpMenu_ when it reaches that menu, so no pointer to a deleted
    // menu remains during the loop.
    while (menuCount_ > 0)
        RemoveMenuAt(0);
}

int KtkMenuBar::IsKindOf(int kind) const { return kind == KtkKind::MenuBar || KtkWidgetBase::IsKindOf(kind); }

KtkMenuPeer* KtkMenuBar::menuPeer() const { return static_cast<KtkMenuPeer*>(GetPeer()); }

void KtkMenuBar::Enable()
{
    // The call goes to each menu in the bar; the bar's own flag and its peer are not touched here.
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext())
        e->AsObject()->Enable();
}

void KtkMenuBar::Disable()
{
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext())
        e->AsObject()->Disable();
}

// Needs a help menu that is set and stands last, since the peer is given menuCount_ - 1. helpMenu_
// keeps its value so that InsertMenu can put the menu back; the menu is unlinked, not deleted.
void KtkMenuBar::takeOutHelpMenu()
{
    helpMenu_->Unlink();
    if (menuPeer())
        menuPeer()->RemoveMenu(menuCount_ - 1);
    --menuCount_;
}

KtkMenuBar* KtkMenuBar::InsertMenu(const char* title, KtkMenu* menu, int index)
{
    if (!menu)
        return this;
    menu->SetTitle(title);
    // The help menu steps aside so that an appended menu lands before it. With File, Edit and
    // Help, an append puts the new menu at 2, and Help returns at 3.
    if (helpMenu_)
        takeOutHelpMenu();
    if (index >= 0 && index < menuCount_ && GetFirstChild())
        InsertChild(menu, index);
    else
        AppendChild(menu);
    if (menuPeer())
        menuPeer()->InsertMenu(menu, index);
    ++menuCount_;
    if (helpMenu_) {
        AppendChild(helpMenu_);
        // menuCount_ already includes the new menu, so it is the position of the help menu just
        // appended.
        if (menuPeer())
            menuPeer()->InsertMenu(helpMenu_, menuCount_);
        ++menuCount_;
    }
    return this;
}

void KtkMenuBar::RemoveMenuAt(int index)
{
    KtkMenu* menu = MenuAt(index);
    if (!menu)
        return;
    // Forget the help menu before it is deleted; otherwise the next InsertMenu would unlink and
    // append a deleted menu.
    if (menu == helpMenu_)
        helpMenu_ = nullptr;
    if (menuPeer())
        menuPeer()->RemoveMenu(index);
    menu->DeleteSelf();
    --menuCount_;
}

// The answer comes from the peer and is 0 without one, even though the menu's own flag has been
// changed.
int KtkMenuBar::SetMenuEnabled(int index, int flag)
{
    if (KtkMenu* menu = MenuAt(index))
        menu->SetEnabled(flag);
    return menuPeer() ? menuPeer()->EnableMenu(index, flag) : 0;
}

// Answers the former help menu, or null. It has been taken out of the bar but not deleted, so it
// passes to the caller.
KtkMenu* KtkMenuBar::SetHelpMenu(const char* title, KtkMenu* menu)
{
    KtkMenu* previous = helpMenu_;
    if (helpMenu_) {
        takeOutHelpMenu();
        // Cleared here and set again after the new menu is in; InsertMenu would otherwise treat
        // the pointer as a help menu to take out and append again.
        helpMenu_ = nullptr;
    }
    AddMenu(title, menu);
    // A null menu leaves the bar without a help menu.
    helpMenu_ = menu;
    return previous;
}

// Unlike ItemAt of a menu, a negative index answers null and does not mean the last one.
KtkMenu* KtkMenuBar::MenuAt(int index) const
{
    if (index < 0 || index >= menuCount_)
        return nullptr;
    KtkElement* e = ChildAt(index);
    return e ? static_cast<KtkMenu*>(e->AsObject()) : nullptr;
}

extern "C" {
// Answers null when there is no memory for the object itself; an exception thrown inside the
// constructor would still get out.
KtkMenu* KtkNewMenu() { return new (std::nothrow) KtkMenu(); }
KtkMenu* KtkCreateMenu() { return KtkNewMenu(); }
KtkPopupMenu* KtkNewPopupMenu() { return new (std::nothrow) KtkPopupMenu(); }
KtkPopupMenu* KtkCreatePopupMenu() { return KtkNewPopupMenu(); }
KtkMenuBar* KtkNewMenuBar() { return new (std::nothrow) KtkMenuBar(); }
KtkMenuBar* KtkCreateMenuBar() { return KtkNewMenuBar(); }
}
