// Menu peers: a chosen entry posted as its command becomes the MenuCommand event, check and radio items
// follow their choice, accelerators are found through the bar, greyed items, command identifiers, and one
// redraw of the bar per burst of changes.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_menu.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

class KtkMapMenuTest : public KtkMapPeerTest {
protected:
    static QAction* Action(KtkMenu* menu, int position)
    {
        return dynamic_cast<KtkMapMenu*>(KtkMapObjectBase::Of(menu))->GetMenu()->actions().at(position);
    }
};

TEST_F(KtkMapMenuTest, ChosenEntryBecomesAnEventOnceTheMenuHasClosed)
{
    KtkMenu* menu = KtkCreateMenu();
    menu->AddItem("Open", KtkItemCommand, "open");
    menu->AddItem("Grid", KtkItemCheck, "grid");
    menu->AddItem("Fine", KtkItemRadio, "fine");
    menu->AddItem("Coarse", KtkItemRadio, "coarse");
    menu->SetItemChecked(1, 1);
    menu->SetItemChecked(2, 1);
    Action(menu, 0)->trigger();
    EXPECT_EQ(Count(KtkEv::MenuCommand), 0);     // posted
    Settle();
    ASSERT_EQ(Count(KtkEv::MenuCommand), 1);
    EXPECT_EQ(Of(KtkEv::MenuCommand)[0].target, static_cast<KtkEventHandler*>(menu));
    EXPECT_EQ(Of(KtkEv::MenuCommand)[0].value, 0);
    Action(menu, 1)->trigger();     // a set check item is cleared
    Action(menu, 2)->trigger();     // a set radio item stays
    Action(menu, 3)->trigger();     // another radio item becomes the set one
    Settle();
    EXPECT_EQ(menu->IsItemChecked(1), 0);
    EXPECT_EQ(menu->GetCheckedRadioIndex(), 3);
    EXPECT_FALSE(Action(menu, 2)->isChecked());
    EXPECT_EQ(Count(KtkEv::MenuCommand), 4);
    delete menu;
}

TEST_F(KtkMapMenuTest, GreyedItemsShowNoMarkAndDeletingReleasesTheIdentifier)
{
    KtkMenu* menu = KtkCreateMenu();
    menu->AddItem("Grid", KtkItemCheck, "grid");
    menu->AddSeparator();
    menu->SetItemChecked(0, 1);
    menu->SetItemEnabled(0, 0);
    menu->InsertItem("Late", 2, KtkItemCheck, "late");
    EXPECT_FALSE(Action(menu, 0)->isEnabled());
    const int id = Action(menu, 2)->data().toInt();
    ASSERT_NE(id, 0);
    EXPECT_NE(session->IsCommandIdUsed(id), nullptr);
    menu->DeleteItemAt(2);
    EXPECT_EQ(session->IsCommandIdUsed(id), nullptr);
    menu->DeleteItemAt(1);     // a separator has no identifier to give back
    EXPECT_EQ(dynamic_cast<KtkMapMenu*>(KtkMapObjectBase::Of(menu))->GetMenu()->actions().size(), 1);
    delete menu;
}

// Accelerators: found through the window's bar, not inside a disabled cascade; a set check item stays set.
TEST_F(KtkMapMenuTest, AcceleratorsAreFoundThroughTheBar)
{
    KtkMenuBar* bar = KtkCreateMenuBar();
    KtkMenu* file = KtkCreateMenu();
    KtkMenu* more = KtkCreateMenu();
    more->AddItem("Deep", KtkItemCommand, "deep");
    file->AddItem("Grid", KtkItemCheck, "grid");
    file->AddCascade("More", more, "more");
    const KtkKey g('g');
    const KtkKey d('d');
    file->SetItemAccelerator(0, 1, &g);
    more->SetItemAccelerator(0, 1, &d);
    bar->AddMenu("File", file);
    auto* peer = dynamic_cast<KtkMapMenuBar*>(KtkMapObjectBase::Of(bar));
    file->SetItemChecked(0, 1);
    EXPECT_TRUE(peer->DispatchAccelerator(1, &g));
    EXPECT_EQ(file->IsItemChecked(0), 1);
    EXPECT_TRUE(peer->DispatchAccelerator(1, &d));
    file->SetItemEnabled(1, 0);
    EXPECT_FALSE(peer->DispatchAccelerator(1, &d));
    EXPECT_EQ(Count(KtkEv::MenuCommand), 2);
    EXPECT_TRUE(Action(file, 0)->text().contains('\t'));
    delete bar;
}

TEST_F(KtkMapMenuTest, ChangesOfAVisibleBarRedrawItOnce)
{
    const KgeoPoint size{300, 200};
    KtkAppWindow* window = KtkCreateAppWindow("menus", nullptr, &size, 1);
    window->SetContent(KtkCreatePanel(nullptr, nullptr));
    KtkMenuBar* bar = KtkCreateMenuBar();
    window->SetMenuBar(bar);
    window->Show();
    Settle();
    auto* peer = dynamic_cast<KtkMapMenuBar*>(KtkMapObjectBase::Of(bar));
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(peer->GetMenuBar()->isVisible());
    const int before = peer->GetRedrawCount();
    for (const char* title : {"File", "Edit", "View"})
        bar->AddMenu(title, KtkCreateMenu());
    Settle();
    EXPECT_EQ(peer->GetRedrawCount(), before + 1);
    EXPECT_EQ(peer->GetMenuBar()->actions().size(), 3);
    EXPECT_EQ(peer->GetMenuBar()->actions().at(1)->text(), "Edit");
    delete window;
}

}  // namespace
