// The menu and menu bar peers.
#include "toolkit/qt/ktk_map_menu.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_app_window.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace {

// Shows toolkit menus through Qt: a QMenu stands behind a menu and a QMenuBar behind a menu bar,
// and toolkit positions are used directly as indexes into the Qt action lists. InsertItem turns an
// item into a QAction whose data holds a command id registered with the session. A chosen action
// goes through postCommand, which queues a call that first updates the item's mark through
// OnItemChosen and then sends the command. Key strokes take another path: DispatchAccelerator
// walks the bar, its menus and their cascades and dispatches the MenuCommand event directly.
// Submenu actions belong to the submenu's own QMenu, so removing an entry must tell them apart
// from plain ones.
KtkMapMenu* menuPeerOf(KtkMenu* menu) { return menu ? dynamic_cast<KtkMapMenu*>(KtkMapObjectBase::Of(menu)) : nullptr; }

// An action without data answers 0, which callers read as "no command": separators, headings and
// cascades are given no id, and a null action (a popup closed without a choice) also ends here.
int commandOf(QAction* action) { return action ? action->data().toInt() : 0; }

// A chosen entry: its command is posted, so that the menu has closed before the event runs.
void postCommand(QAction* action, KtkObjectBase* menuOwner, KtkMenuItem* item)
{
    const int id = commandOf(action);
    QPointer<QAction> guard = action;
    // The action is the receiver of the queued call, so deleting the entry before the event loop
    // gets there drops the call, and with it the raw item pointer.
    QMetaObject::invokeMethod(action, [guard, id, menuOwner, item] {
        if (!guard)
            return;
        // The mark is changed before the command is sent, so a handler of the command already
        // reads the new state from the menu.
        if (KtkMapMenu* peer = menuPeerOf(static_cast<KtkMenu*>(menuOwner)))
            peer->OnItemChosen(item);
        KtkMapSendMenuCommand(id);
    }, Qt::QueuedConnection);
}

}  // namespace

KtkMapMenu::KtkMapMenu(KtkObjectBase* owner) : KtkMapPeer<KtkMenuPeer>(owner), menu_(new QMenu)
{
    const char* title = static_cast<KtkMenu*>(owner)->GetTitle();
    menu_->setTitle(KtkMapText(title ? title : ""));
}

KtkMapMenu::~KtkMapMenu()
{
    // The ids are read from the actions, so they must be unregistered while the menu still has
    // them. The QMenu itself goes with deleteLater, because the peer may be ended by code running
    // underneath the open menu.
    if (KtkMapSession* session = KtkMapSession::Get()) {
        for (QAction* action : menu_->actions())
            if (const int id = commandOf(action))
                session->UnregisterCommand(id);
        session->UnregisterMenu(menu_);
    }
    menu_->deleteLater();
}

KtkMenu* KtkMapMenu::menu() const { return static_cast<KtkMenu*>(GetOwner()); }

// Any position outside the list gives null. InsertItem relies on this to append: with 3 actions,
// position 1 inserts before the second one, while 3 or -1 finds no action and adds at the end.
QAction* KtkMapMenu::actionAt(int position) const
{
    const QList<QAction*> actions = menu_->actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

void KtkMapMenu::InsertItem(KtkMenuItem* item, int position)
{
    if (!item)
        return;
    const int kind = item->GetKind();
    QAction* before = actionAt(position);
    QAction* action;
    // A cascade uses the menu action of the submenu's existing QMenu instead of a new one. The
    // label becomes that menu's title because the menu action takes its text from there. A submenu
    // that has no peer yet falls through to a plain action.
    if (KtkMenu* submenu = item->GetSubmenu(); submenu && menuPeerOf(submenu)) {
        QMenu* sub = menuPeerOf(submenu)->GetMenu();
        sub->setTitle(KtkMapText(item->GetLabel() ? item->GetLabel() : ""));
        action = sub->menuAction();
        if (KtkMapSession* session = KtkMapSession::Get())
            session->RegisterMenu(submenu, sub);
    } else {
        action = new QAction(KtkMapText(item->GetLabel() ? item->GetLabel() : ""), menu_);
    }
    if (kind == KtkItemSeparator)
        action->setSeparator(true);
    if (KtkBitmap* bitmap = item->GetBitmap()) {
        if (auto* data = dynamic_cast<KtkMapBitmapData*>(bitmap->GetData()); data && data->GetPicture())
            action->setIcon(QIcon(QPixmap::fromImage(KtkMapImageOf(*data->GetPicture()))));
        action->setIconVisibleInMenu(true);
    }
    // Ids are allocated just for the kinds that can be chosen. The action is also the context of
    // the connection, so the captured owner and item are not used once the action is gone.
    if (kind == KtkItemCommand || kind == KtkItemCheck || kind == KtkItemRadio) {
        action->setData(KtkAllocCommandId(GetOwner(), item));
        KtkObjectBase* owner = GetOwner();
        QObject::connect(action, &QAction::triggered, action, [action, owner, item] { postCommand(action, owner, item); });
    }
    action->setCheckable(kind == KtkItemCheck || kind == KtkItemRadio);
    // A heading is shown as a disabled entry whatever its own flag says.
    const bool enabled = item->IsEnabledFlag() != 0 && kind != KtkItemHeading;
    action->setEnabled(enabled);
    action->setChecked(enabled && item->IsChecked() == 1);     // a greyed item shows no mark
    menu_->insertAction(before, action);
}

void KtkMapMenu::DeleteItem(int position)
{
    QAction* action = actionAt(position);
    if (!action)
        return;
    KtkMapSession* session = KtkMapSession::Get();
    if (action->menu()) {
        if (session)
            session->UnregisterMenu(action->menu());
        menu_->removeAction(action);     // the submenu's own peer ends its menu
        return;
    }
    // The id must be released before the action is deleted, since the action's data is the place
    // it is read from here. Deleting the action also cancels a choice still waiting in
    // postCommand.
    if (const int id = commandOf(action); id && session)
        session->UnregisterCommand(id);
    menu_->removeAction(action);
    delete action;
}

void KtkMapMenu::EnableItem(int position, bool enabled)
{
    if (QAction* action = actionAt(position))
        action->setEnabled(enabled);
}

void KtkMapMenu::CheckItem(int position, bool checked, bool)
{
    if (QAction* action = actionAt(position))
        action->setChecked(checked);
}

void KtkMapMenu::UpdateAccelerator(KtkMenuItem* item, int position)
{
    QAction* action = actionAt(position);
    if (!action || !item || item->GetBitmap() || !item->GetLabel())
        return;
    char accelerator[KtkAcceleratorTextMax + 1] = {};
    item->FormatAccelerator(accelerator, sizeof accelerator);
    // Qt draws what follows the tab in the menu's shortcut column: "Open" with "Ctrl+O" becomes
    // "Open\tCtrl+O". No QAction shortcut is set, so the key stroke itself is matched by
    // DispatchAccelerator. Items with a picture or without a label were left alone above.
    action->setText(KtkMapText((std::string(item->GetLabel()) + "\t" + accelerator).c_str()));
}

int KtkMapMenu::Popup(KtkWidgetBase* widget)
{
    QWidget* w = WindowOf(widget);
    if (!w)
        return 0;
    w->setFocus(Qt::PopupFocusReason);
    KgeoPoint p{0, 0};
    if (KtkMapSession* session = KtkMapSession::Get())
        session->GetCursorPosition(p);
    // exec blocks until the menu closes. A choice has by then also been queued by postCommand, so
    // the returned id is extra information for the caller, with 0 for no choice.
    QAction* chosen = menu_->exec(QPoint(p.x, p.y));
    return commandOf(chosen);
}

void KtkMapMenu::SetEnabled(bool enabled)
{
    // A menu's enabled state is shown by its entry in the parent, so the request goes to the
    // parent's peer under this menu's child index. Without a parent nothing happens.
    KtkObjectBase* parent = GetOwner()->GetParentObject();
    const int position = parent ? parent->IndexOfChild(GetOwner()) : -1;
    if (position < 0)
        return;
    if (auto* peer = dynamic_cast<KtkMenuPeer*>(parent->GetPeer()))
        peer->EnableMenu(position, enabled);
}

void KtkMapMenu::AdjustSize(KgeoPoint& size)
{
    const char* title = menu()->GetTitle();
    const QFontMetrics metrics(QMenuBar().font());
    size.x = metrics.horizontalAdvance(KtkMapText(title ? title : "")) + metrics.averageCharWidth() * 2;
    size.y = KtkMenuHeight;
}

void KtkMapMenu::OnItemChosen(KtkMenuItem* item)
{
    const int kind = item ? item->GetKind() : KtkItemNone;
    if (kind != KtkItemCheck && kind != KtkItemRadio)
        return;
    int state = 1;
    if (item->IsChecked() == 1) {
        if (kind == KtkItemRadio)
            return;
        state = 0;
    }
    menu()->SetItemChecked(menu()->IndexOfChild(item), state);
}

// Searches depth first in item order and stops at the first match. A cascade is entered when its
// item is enabled; the mark is set before the event goes out, so handlers see it.
bool KtkMapMenu::DispatchAccelerator(int modifiers, const KtkKey* key)
{
    KtkMenu* owner = menu();
    for (int p = 0; p < owner->GetItemCount(); ++p) {
        KtkMenuItem* item = owner->ItemAt(p);
        if (!item)
            continue;
        if (item->MatchesAccelerator(modifiers, key) != 1) {
            KtkMapMenu* sub = menuPeerOf(item->GetSubmenu());
            if (sub && item->IsEnabledFlag() && sub->DispatchAccelerator(modifiers, key))
                return true;
            continue;
        }
        owner->SetItemChecked(p, 1);
        KtkEvent event(KtkEv::MenuCommand);
        event.target = owner;
        event.item = item;
        event.value = p;
        event.SetText(owner->GetItemName(p));
        dispatch(event);
        return true;
    }
    return false;
}

// ---- Menu bars ----

KtkMapMenuBar::KtkMapMenuBar(KtkObjectBase* owner)
    : KtkMapPeer<KtkMenuPeer>(owner), bar_(new QMenuBar), redrawContext_(std::make_unique<QObject>())
{
}

QMenuBar* KtkMapMenuBar::GetMenuBar() const { return static_cast<QMenuBar*>(bar_.data()); }

// Once a frame shows the bar, the frame is its parent and deletes it; a bar without a parent is
// still the peer's to delete. If the frame went first, the QPointer is already null.
KtkMapMenuBar::~KtkMapMenuBar()
{
    if (bar_ && !bar_->parentWidget())
        delete bar_.data();
}

void KtkMapMenuBar::InsertMenu(KtkMenu* menu, int position)
{
    KtkMapMenu* peer = menuPeerOf(menu);
    if (!peer || !bar_)
        return;
    if (KtkMapSession* session = KtkMapSession::Get())
        session->RegisterMenu(menu, peer->GetMenu());
    const char* title = menu->GetTitle();
    peer->GetMenu()->setTitle(KtkMapText(title ? title : ""));
    QAction* action = peer->GetMenu()->menuAction();
    action->setEnabled(menu->IsEnabled() != 0);
    const QList<QAction*> actions = bar_->actions();
    GetMenuBar()->insertAction(position >= 0 && position < actions.size() ? actions[position] : nullptr, action);
    requestRedraw();
}

void KtkMapMenuBar::RemoveMenu(int position)
{
    const QList<QAction*> actions = bar_ ? bar_->actions() : QList<QAction*>();
    if (position < 0 || position >= actions.size())
        return;
    auto* owner = static_cast<KtkMenuBar*>(GetOwner());
    // The menu is looked up by position in the owner, so the owner must still hold it when this is
    // called. The Qt action is removed but not deleted, as it belongs to the menu's QMenu.
    if (KtkMenu* menu = owner->MenuAt(position); menu && KtkMapSession::Get())
        KtkMapSession::Get()->UnregisterMenu(menuPeerOf(menu) ? menuPeerOf(menu)->GetMenu() : nullptr);
    GetMenuBar()->removeAction(actions[position]);
    requestRedraw();
}

int KtkMapMenuBar::EnableMenu(int position, bool enabled)
{
    const QList<QAction*> actions = bar_ ? bar_->actions() : QList<QAction*>();
    if (position < 0 || position >= actions.size())
        return -1;
    // The answer is the state before the call, coded as 0 for enabled and 1 for disabled; -1 means
    // that there is no such position.
    const int before = actions[position]->isEnabled() ? 0 : 1;
    actions[position]->setEnabled(enabled);
    requestRedraw();
    return before;
}

void KtkMapMenuBar::requestRedraw()
{
    // The pending flag folds a burst into one update: three insertions in a row queue a single
    // call. A hidden bar needs none.
    if (redrawPending_ || !bar_ || !bar_->isVisible())
        return;
    redrawPending_ = 1;
    QPointer<QWidget> bar = bar_;
    KtkMapMenuBar* self = this;
    QMetaObject::invokeMethod(redrawContext_.get(), [bar, self] {
        if (!bar)
            return;
        self->redrawPending_ = 0;
        ++self->redraws_;
        bar->update();
    }, Qt::QueuedConnection);
}

void KtkMapMenuBar::AdjustSize(KgeoPoint& size)
{
    auto* owner = static_cast<KtkMenuBar*>(GetOwner());
    for (int i = 0; i < owner->GetMenuCount(); ++i) {
        KgeoPoint menuSize{0, 0};
        if (KtkMenu* menu = owner->MenuAt(i))
            menu->AdjustSize(menuSize);
        // The widths are added to the size.x passed in: starting from 0, menus 40 and 55 wide give
        // 95. The height is fixed and replaces the incoming one.
        size.x += menuSize.x;
    }
    size.y = KtkMenuHeight;
}

bool KtkMapMenuBar::DispatchAccelerator(int modifiers, const KtkKey* key)
{
    auto* owner = static_cast<KtkMenuBar*>(GetOwner());
    for (int i = 0; i < owner->GetMenuCount(); ++i) {
        KtkMenu* menu = owner->MenuAt(i);
        KtkMapMenu* peer = menuPeerOf(menu);
        // A disabled menu is skipped with all its items and cascades, so none of their
        // accelerators act.
        if (menu && menu->IsEnabled() == 1 && peer && peer->DispatchAccelerator(modifiers, key))
            return true;
    }
    return false;
}

void KtkMapPlaceMenuBar(QWidget* frame, KtkMenuBar* menuBar)
{
    auto* mainWindow = qobject_cast<QMainWindow*>(frame);
    auto* peer = menuBar ? dynamic_cast<KtkMapMenuBar*>(KtkMapObjectBase::Of(menuBar)) : nullptr;
    if (!mainWindow)
        return;
    if (!peer) {
        // Taking the old bar out of the window keeps it from being deleted with the frame. Being
        // without a parent again, it is then deleted by its peer's destructor.
        if (QWidget* old = mainWindow->menuWidget())
            old->setParent(nullptr);     // the bar's peer keeps it
        return;
    }
    // The main window becomes the bar's parent here, which hands over its ownership.
    mainWindow->setMenuBar(peer->GetMenuBar());
}
