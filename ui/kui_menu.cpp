// UI menus and menu bars: items, realisation slots, realisation into toolkit menus, and the menu callback.
#include "ui/kui_menu.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_menu.h"
#include "ui/kui_action.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_key.h"
#include "ui/kui_macro.h"
#include "ui/kui_timer.h"

#include <cassert>

namespace {

// The toolkit item kind of an item: check, radio and cascade keep theirs, everything else is plain.
int toolkitKind(const KuiMenuItem* item)
{
    // The range test relies on the toolkit's check, radio and cascade kinds being consecutive
    // values.
    const int kind = item->Kind();
    return kind >= KtkItemCheck && kind <= KtkItemCascade ? kind : KtkItemCommand;
}

void applyAccelerator(KtkMenu* menu, int position, const char* text)
{
    int modifier = 0;
    KtkKey key;
    KuiParseAccelerator(&modifier, &key, text);
    menu->SetItemAccelerator(position, modifier, &key);
}

}  // namespace

// ---- items with their submenu slots ----

KuiMenuItemSlots::~KuiMenuItemSlots()
{
    // Gives back the reference that Place took on each item.
    for (int i = 0; i < items_.Count(); ++i)
        items_.At(i)->Release();
}

int KuiMenuItemSlots::AddSlotList()
{
    auto* list = new KuiSlotList;
    // Entries are appended in item order, so entry i belongs to item i. With three items of which
    // only the second has a submenu, and that submenu answers slot 0, the list reads -1, 0, -1.
    for (int i = 0; i < items_.Count(); ++i)
        list->AppendChildSlot(items_.At(i)->NewSubmenuSlot());
    return lists_.Add(list);
}

void KuiMenuItemSlots::FreeSlotList(int slot, int release)
{
    KuiSlotList* list = List(slot);
    if (!list)
        return;
    // The loop stops at the shorter of the two counts. Without release the list stays, with its
    // slot numbers unchanged.
    for (int i = 0; i < items_.Count() && i < list->Count(); ++i)
        items_.At(i)->FreeSubmenuSlot(list->ChildSlot(i), release);
    if (release)
        lists_.Free(slot);
}

int KuiMenuItemSlots::Place(KuiMenuItem* item, int position)
{
    item->AddRef();
    // With three items, -1 and 9 both become 3, while 3 itself is already a valid append. Callers
    // must go on with the answered position, because the toolkit menus are changed at the same
    // index.
    if (position < 0 || position > items_.Count())
        position = items_.Count();
    items_.Insert(position, item);
    // Every live list gets an entry at the same index, realised or not; otherwise the later
    // entries would belong to the wrong items.
    for (int slot = 0; slot < lists_.Count(); ++slot) {
        if (KuiSlotList* list = List(slot))
            list->InsertChildSlot(item->NewSubmenuSlot(), position);
    }
    return position;
}

// ---- KuiMenu ----

KuiMenu::~KuiMenu()
{
    // The items are not released here but by the destructor of items_, which runs after this body.
    KuiReleaseRef(titleItem_);
    KuiReleaseRef(openAction_);
}

bool KuiMenu::validPosition(int position) const
{
    // A bad position is reported here, so callers only return their neutral value and need no
    // message of their own.
    if (items_.Valid(position))
        return true;
    KuiListIndexError(position);
    return false;
}

KtkMenu* KuiMenu::toolkitMenu(int slot) const { return static_cast<KtkMenu*>(widgets_.Widget(slot)); }

int KuiMenu::NewSlot()
{
    // The slot list is added before the widget slot and both must get the same number. In builds
    // without assertions the check vanishes, and the cast to void keeps the unused number from
    // causing a warning.
    const int listSlot = items_.AddSlotList();
    const int slot = KuiObject::NewSlot();
    assert(slot == listSlot);   // the widget table and the slot lists change in step
    (void)listSlot;
    return slot;
}

int KuiMenu::FreeSlot(int slot, int release)
{
    // The submenu slots go first, then the menu's own slot, both under the same number.
    items_.FreeSlotList(slot, release);
    return KuiObject::FreeSlot(slot, release);
}

void KuiMenu::addToolkitItem(KtkMenu* menu, const KuiMenuItem* item, int position)
{
    const int kind = toolkitKind(item);
    // A bitmap wins over a text, and an item with neither becomes a separator. The bitmap widget
    // is created anew on each call, so realisations do not share one.
    if (KuiBitmap* bitmap = item->LabelBitmap())
        menu->InsertBitmapItem(bitmap->CreateWidget(), position, kind, nullptr);
    else if (item->Label())
        menu->InsertItem(item->LabelText(), position, kind, nullptr);
    else
        menu->InsertSeparator(position);
}

void KuiMenu::addToolkitCascade(KtkMenu* menu, const KuiMenuItem* item, int submenuSlot, int position)
{
    // The item must have a submenu. It is realised first because the parent needs its toolkit menu
    // to attach; since Realize comes back here for nested cascades, a whole menu tree is built
    // from the innermost menus outwards.
    KuiMenu* submenu = item->Submenu();
    submenu->Realize(nullptr, submenuSlot);
    auto* submenuWidget = static_cast<KtkMenu*>(submenu->GetWidget(submenuSlot));
    if (KuiBitmap* bitmap = item->LabelBitmap())
        menu->InsertBitmapCascade(bitmap->CreateWidget(), submenuWidget, position);
    else
        menu->InsertCascade(item->LabelText(), submenuWidget, position, nullptr);
}

void KuiMenu::Realize(KtkObjectBase* /*parent*/, int slot)
{
    KuiSlotList* list = items_.List(slot);
    // A slot that is already realised or was freed is left alone, so a repeated call does not
    // build a second toolkit menu.
    if (SlotState(slot) != KuiSlotState::Reserved || !list)
        return;
    KtkMenu* menu = popup_ ? KtkCreatePopupMenu() : KtkCreateMenu();
    if (!menu)
        return;
    // The menu itself is the callback's data, which leads KuiMenuCallback from a toolkit event
    // back to the items.
    menu->SetCallback(KuiMenuCallback, this);
    widgets_.SetWidget(slot, menu);
    if (titleItem_)
        menu->SetTitle(titleItem_->LabelText());
    // Items are appended in order, so toolkit item i is item i, and the calls below can address it
    // by that index. Enabled state, check state and accelerator are set separately because the
    // insert calls do not carry them.
    for (int i = 0; i < items_.Count(); ++i) {
        const KuiMenuItem* item = items_.At(i);
        if (item->Submenu())
            addToolkitCascade(menu, item, list->ChildSlot(i), -1);
        else
            addToolkitItem(menu, item, -1);
        menu->SetItemEnabled(i, item->IsEnabled());
        menu->SetItemChecked(i, item->State());
        if (item->AcceleratorText())
            applyAccelerator(menu, i, item->AcceleratorText());
    }
}

void KuiMenu::insertItemAt(KuiMenuItem* item, int position)
{
    // Place may change the position, so its answer is used for the toolkit menus. Slots without a
    // widget are skipped; Realize builds their items later from the list.
    position = items_.Place(item, position);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkMenu* menu = toolkitMenu(slot))
            addToolkitItem(menu, item, position);
    }
}

void KuiMenu::insertCascadeAt(KuiMenuItem* item, int position)
{
    position = items_.Place(item, position);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        KtkMenu* menu = toolkitMenu(slot);
        KuiSlotList* list = items_.List(slot);
        // Place has just reserved the submenu slot at this position in each list, and the submenu
        // is realised in it at once because the parent menu already exists.
        if (menu && list)
            addToolkitCascade(menu, item, list->ChildSlot(position), position);
    }
}

void KuiMenu::InsertLabel(const char* text, int position) { insertItemAt(new KuiMenuLabelItem(text), position); }

void KuiMenu::InsertSeparator(int position) { insertItemAt(new KuiMenuLineItem, position); }

void KuiMenu::InsertCascadeBitmap(KuiBitmap* bitmap, KuiMenu* menu, int position, int /*spare*/)
{
    // The last argument is ignored.
    insertCascadeAt(new KuiMenuCascadeItem(bitmap, menu), position);
}

void KuiMenu::InsertActionItemBitmap(KuiBitmap* bitmap, KuiAction* action, int position, int kind,
                                     const char* extraText)
{
    insertItemAt(new KuiMenuActionItem(bitmap, action, kind, extraText), position);
}

void KuiMenu::InsertCascade(const char* text, KuiMenu* menu, int position, int /*spare*/)
{
    insertCascadeAt(new KuiMenuCascadeItem(text, menu), position);
}

void KuiMenu::InsertActionItem(const char* text, KuiAction* action, int position, int kind, const char* extraText)
{
    insertItemAt(new KuiMenuActionItem(text, action, kind, extraText), position);
}

void KuiMenu::RemoveItem(int position)
{
    // The check must come first: the removal itself does not test the position.
    if (!validPosition(position))
        return;
    items_.Remove(position, [&](int slot) {
        // Runs after the item's submenu slot was freed and its entry removed; an unrealised slot
        // has no toolkit menu to change.
        if (KtkMenu* menu = toolkitMenu(slot))
            menu->DeleteItemAt(position);
    });
}

void KuiMenu::SetTitleText(const char* text)
{
    // The text goes straight to the existing toolkit menus and is not kept in titleItem_, from
    // which Realize takes the title.
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkMenu* menu = toolkitMenu(slot))
            menu->SetTitle(text);
    }
}

void KuiMenu::ClearTitle()
{
    KuiReleaseRef(titleItem_);
    SetTitleText(nullptr);
}

// This and the following getters read the item alone, never the toolkit. For a bad position they
// answer 0 or null after the report.
int KuiMenu::ItemKind(int position) const { return validPosition(position) ? items_.At(position)->Kind() : 0; }

const char* KuiMenu::ItemText(int position) const
{
    return validPosition(position) ? items_.At(position)->LabelText() : nullptr;
}

const char* KuiMenu::ItemExtraText(int position) const
{
    return validPosition(position) ? items_.At(position)->ExtraText() : nullptr;
}

KuiAction* KuiMenu::ItemAction(int position) const
{
    return validPosition(position) ? items_.At(position)->Action() : nullptr;
}

KuiMenu* KuiMenu::ItemSubmenu(int position) const
{
    return validPosition(position) ? items_.At(position)->Submenu() : nullptr;
}

KuiBitmap* KuiMenu::ItemBitmap(int position) const
{
    return validPosition(position) ? items_.At(position)->LabelBitmap() : nullptr;
}

KuiMenuItem* KuiMenu::GetItem(int position) const { return validPosition(position) ? items_.At(position) : nullptr; }

void KuiMenu::SelectRadioItem(int position)
{
    // All radio items of a menu form one group, even with other items between them. With radio
    // items at 0, 1 and 3, position 3 sets their states to 0, 0 and 1. The position of an item of
    // another kind would clear them all, so callers check the kind first.
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_.At(i)->Kind() == KtkItemRadio)
            items_.At(i)->SetState(i == position ? 1 : 0);
    }
}

void KuiMenu::SetItemState(int position, int state)
{
    if (!validPosition(position))
        return;
    KuiMenuItem* item = items_.At(position);
    // Clearing a radio item touches that item alone, like a check item. It must not reach
    // SelectRadioItem, which would select it instead.
    if (item->Kind() == KtkItemCheck || (item->Kind() == KtkItemRadio && state == 0))
        item->SetState(state);
    else if (item->Kind() == KtkItemRadio)
        SelectRadioItem(position);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkMenu* menu = toolkitMenu(slot))
            menu->SetItemChecked(position, state);
    }
}

void KuiMenu::SetItemEnabled(int position, int flag)
{
    if (!validPosition(position))
        return;
    // The item keeps the flag for realisations made later; the loop brings the existing ones up to
    // date.
    items_.At(position)->SetEnabled(flag);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkMenu* menu = toolkitMenu(slot))
            menu->SetItemEnabled(position, flag);
    }
}

int KuiMenu::SetItemAccelerator(int position, const char* text)
{
    if (!validPosition(position) || !items_.At(position)->Action())
        return 0;
    // The text is stored because Realize applies it to toolkit menus made later; the loop below
    // covers those that exist now.
    items_.At(position)->SetAcceleratorText(text);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkMenu* menu = toolkitMenu(slot))
            applyAccelerator(menu, position, text);
    }
    return 1;
}

int KuiMenu::ActivateItem(int position)
{
    if (!validPosition(position))
        return 0;
    // Without a realisation neither the check state nor the action is touched, but the macro
    // recorder is still told of the activation.
    if (auto* menu = static_cast<KtkMenu*>(FindWidget(nullptr))) {
        menu->SetItemChecked(position, menu->IsItemChecked(position) ? 0 : 1);
        KuiDeferAction(items_.At(position)->Action());
    }
    KuiMacro* macro = KuiGetMacro();
    // Played has to come before Echoes. The base recorder answers 0 to Echoes, so with it the hook
    // is not called and the result is 0.
    macro->Played(1, 0);
    return macro->Echoes() ? macro->OnMenu(this, position) : 0;
}

void KuiMenu::SetOpenAction(KuiAction* action)
{
    KuiHoldAction(openAction_, action, this);
}

int KuiMenu::SetEnabled(int flag)
{
    // Going through SetItemEnabled changes both the items and their realisations. The answer is
    // the number of items.
    for (int i = 0; i < items_.Count(); ++i)
        SetItemEnabled(i, flag);
    return items_.Count();
}

void KuiMenuCallback(void* data, KtkEvent* event)
{
    auto* base = static_cast<KuiBase*>(data);
    // The type is tested before the cast down to KuiMenu. KuiMenu::IsA compares addresses, not
    // characters, so the argument has to be kTypeName itself.
    if (!base || !base->IsA(KuiMenu::kTypeName))
        return;
    auto* menu = static_cast<KuiMenu*>(base);
    // The open action's answer becomes the event's result; without an action the result stays as
    // it was. The recorder is not told about an opening menu.
    if (event->kind == KtkEv::PopupOpening) {
        if (KuiAction* open = menu->OpenAction())
            event->result = open->Run();
        return;
    }
    if (event->kind != KtkEv::MenuCommand)
        return;
    const int position = event->value;
    KuiMenuItem* item = menu->GetItem(position);
    // GetItem answers null, after reporting, when the event's position no longer matches an item.
    if (!item)
        return;
    KuiMacro* macro = KuiGetMacro();
    // Recorded before the action runs, so that whatever the action records follows the menu choice
    // that caused it.
    if (macro->IsRecording())
        macro->OnMenu(menu, position);
    if (item->Kind() == KtkItemCheck) {
        // The state is copied from the toolkit menu that sent the event rather than inverted, so
        // the item ends up agreeing with what that menu shows.
        if (auto* toolkitMenu = dynamic_cast<KtkMenu*>(event->target))
            item->SetState(toolkitMenu->IsItemChecked(position));
    } else if (item->Kind() == KtkItemRadio) {
        menu->SelectRadioItem(position);
    }
    // Runs last, so the action already sees the new check or radio state when it asks the item.
    if (KuiAction* action = item->Action())
        event->result = action->Run();
}

// ---- KuiMenuBar ----

KuiMenuBar::~KuiMenuBar() { KuiReleaseRef(help_); }

KtkMenuBar* KuiMenuBar::toolkitBar(int slot) const { return static_cast<KtkMenuBar*>(widgets_.Widget(slot)); }

int KuiMenuBar::NewSlot()
{
    auto* single = new KuiSlotSingle;
    // Without a help menu the record holds -1 until SetHelpMenu reserves a slot for it.
    single->SetChildSlot(help_ ? help_->NewSubmenuSlot() : -1);
    const int listSlot = items_.AddSlotList();
    const int helpSlotNumber = helpSlots_.Add(single);
    const int slot = KuiObject::NewSlot();
    assert(slot == listSlot && slot == helpSlotNumber);   // the three tables change in step
    (void)listSlot;
    (void)helpSlotNumber;
    return slot;
}

int KuiMenuBar::FreeSlot(int slot, int release)
{
    items_.FreeSlotList(slot, release);
    // The record gives the help menu's slot number, so it is read before helpSlots_ frees it
    // below.
    if (KuiSlotSingle* single = helpSlot(slot); single && help_)
        help_->FreeSubmenuSlot(single->ChildSlot(), release);
    if (release)
        helpSlots_.Free(slot);
    return KuiObject::FreeSlot(slot, release);
}

void KuiMenuBar::Realize(KtkObjectBase* /*parent*/, int slot)
{
    KuiSlotList* list = items_.List(slot);
    // As with menus, only a reserved slot is built, so a second call does nothing.
    if (SlotState(slot) != KuiSlotState::Reserved || !list)
        return;
    KtkMenuBar* bar = KtkCreateMenuBar();
    if (!bar)
        return;
    widgets_.SetWidget(slot, bar);
    for (int i = 0; i < items_.Count(); ++i) {
        KuiMenuItem* item = items_.At(i);
        KuiMenu* submenu = item->Submenu();
        if (!submenu)
            continue;
        // The submenu is realised in the slot reserved for this bar's realisation, so that
        // GetWidget has a toolkit menu to hand to the bar.
        submenu->Realize(nullptr, list->ChildSlot(i));
        bar->InsertMenu(item->LabelText(), static_cast<KtkMenu*>(submenu->GetWidget(list->ChildSlot(i))), -1);
        bar->SetMenuEnabled(i, item->IsEnabled());
    }
    KuiSlotSingle* single = helpSlot(slot);
    // The help menu is added after the loop and keeps the position behind the last menu, which is
    // how the other methods address it.
    if (help_ && help_->Submenu() && single) {
        help_->Submenu()->Realize(nullptr, single->ChildSlot());
        bar->SetHelpMenu(help_->LabelText(), static_cast<KtkMenu*>(help_->Submenu()->GetWidget(single->ChildSlot())));
    }
}

void KuiMenuBar::InsertMenu(const char* title, KuiMenu* menu, int position)
{
    // With two menus and a help menu, -1 becomes 2: the new menu takes position 2 and the help
    // menu now answers to 3, since its position is always the item count.
    position = items_.Place(new KuiMenuCascadeItem(title, menu), position);
    for (int slot = 0; slot < items_.SlotCount(); ++slot) {
        KuiSlotList* list = items_.List(slot);
        if (KtkMenuBar* bar = toolkitBar(slot); bar && list && menu) {
            const int submenuSlot = list->ChildSlot(position);
            menu->Realize(nullptr, submenuSlot);
            bar->InsertMenu(title, static_cast<KtkMenu*>(menu->GetWidget(submenuSlot)), position);
        }
    }
}

void KuiMenuBar::RemoveMenu(int position)
{
    // Tested before Valid, which would reject this position. With three menus and a help menu, 3
    // removes the help menu and 4 is reported.
    if (position == items_.Count() && help_) {
        removeHelpMenu();
        return;
    }
    if (!items_.Valid(position)) {
        KuiListIndexError(position);
        return;
    }
    items_.Remove(position, [&](int slot) {
        if (KtkMenuBar* bar = toolkitBar(slot))
            bar->RemoveMenuAt(position);
    });
}

void KuiMenuBar::SetMenuEnabled(int position, int flag)
{
    KuiMenuItem* item = nullptr;
    // The help menu is not in items_, so it is looked up separately; the toolkit bars use the same
    // position for it.
    if (position == items_.Count() && help_) {
        item = help_;
    } else if (items_.Valid(position)) {
        item = items_.At(position);
    } else {
        KuiListIndexError(position);
        return;
    }
    // The flag is stored in the item as well as passed to the bars, because Realize reads it for
    // the menus of items_.
    item->SetEnabled(flag);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        if (KtkMenuBar* bar = toolkitBar(slot))
            bar->SetMenuEnabled(position, flag);
    }
}

void KuiMenuBar::removeHelpMenu()
{
    // Callers make sure that help_ is set. The records stay and only their numbers become -1, so
    // that the three tables keep matching and a new help menu can use them.
    for (int slot = 0; slot < helpSlots_.Count(); ++slot) {
        KuiSlotSingle* single = helpSlot(slot);
        if (!single)
            continue;
        help_->FreeSubmenuSlot(single->ChildSlot(), 1);
        single->SetChildSlot(-1);
        if (KtkMenuBar* bar = toolkitBar(slot))
            bar->RemoveMenuAt(items_.Count());
    }
    // Released after the loop, which still needs the item to free its submenu slots.
    KuiReleaseRef(help_);
}

void KuiMenuBar::SetHelpMenu(const char* title, KuiMenu* menu)
{
    // The old help menu leaves every bar first, while help_ and the records still describe it.
    if (help_)
        removeHelpMenu();
    help_ = new KuiMenuCascadeItem(title, menu);
    // Place takes the reference for ordinary items; the help item does not pass through it, so the
    // bar takes its own here.
    help_->AddRef();
    for (int slot = 0; slot < helpSlots_.Count(); ++slot) {
        KuiSlotSingle* single = helpSlot(slot);
        if (!single)
            continue;
        // Every live record gets a slot, but only bars that already exist show the menu at once;
        // Realize does the rest.
        single->SetChildSlot(help_->NewSubmenuSlot());
        if (KtkMenuBar* bar = toolkitBar(slot); bar && menu) {
            menu->Realize(nullptr, single->ChildSlot());
            // A menu that the toolkit bar hands back is no longer attached to it, so nothing else
            // would delete it.
            if (KtkMenu* previous = bar->SetHelpMenu(title, static_cast<KtkMenu*>(menu->GetWidget(single->ChildSlot()))))
                previous->DeleteSelf();
        }
    }
}

KuiMenu* KuiMenuBar::GetMenu(int position) const
{
    // The position equal to the item count means the help menu here too; without one it is
    // reported and answers null.
    if (position == items_.Count() && help_)
        return help_->Submenu();
    if (!items_.Valid(position)) {
        KuiListIndexError(position);
        return nullptr;
    }
    return items_.At(position)->Submenu();
}

int KuiMenuBar::SetEnabled(int flag)
{
    for (int i = 0; i < items_.Count(); ++i)
        SetMenuEnabled(i, flag);
    // The help menu follows separately, because the loop covers only the positions in items_.
    if (help_)
        SetMenuEnabled(items_.Count(), flag);
    return MenuCount();
}
