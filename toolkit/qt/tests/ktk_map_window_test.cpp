// Window peers: key translation, the work area, windows made on the first Show, the close query, nested
// modal dialogs, dropped files, focus traversal with Tab and the routing of Enter and Escape.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "toolkit/ktk_button.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_app_window.h"
#include "toolkit/qt/ktk_map_dialog.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_separator.h"
#include "toolkit/ktk_menu.h"
#include "platform/gdi/gdi_surface.h"
#include <QCursor>

#include <QKeyEvent>
#include <QTimer>

#include <functional>

namespace {

// Collects the events that reach the hooks.
struct EventLog {
    std::vector<KtkEvent*> seen;
    // Kinds are stored as plain numbers in order of arrival, so they can be counted after the
    // events themselves are gone.
    std::vector<int> kinds;
    // May stay empty. The tests' lambdas capture locals by reference, so whatever can still raise
    // events for them has to be deleted inside the test body.
    std::function<void(KtkEvent*)> onEvent;
    // A static function, because AddHook takes a plain function with a data pointer; the log
    // itself travels as that pointer.
    static void Hook(void* data, KtkEvent* e)
    {
        auto* log = static_cast<EventLog*>(data);
        // Recorded before the callback runs: a callback may show another dialog and so raise
        // further events, and the outer event must stand ahead of them in the list.
        log->kinds.push_back(e->kind);
        if (log->onEvent)
            log->onEvent(e);
    }
    int Count(int kind) const { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }
};

// A window shows only with content: an empty panel.
template <class W>
W* WithContent(W* window)
{
    // Handing the window back lets the create call be wrapped in place while keeping its own type,
    // dialog or application window.
    window->SetContent(KtkCreatePanel(nullptr, nullptr));
    return window;
}

// Adds an event log to the session fixture. Tests read counts from it afterwards, or set onEvent
// to answer events and to act in the middle of a modal loop.
class KtkMapWindowTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        // The base has to run first, as it makes the session the hook is added to.
        KtkMapTest::SetUp();
        KtkGetSession()->AddHook(EventLog::Hook, &log);
    }
    // The hook holds this member's address. The base TearDown drops the session before the
    // fixture's members are destroyed.
    EventLog log;
};

// No fixture is needed: the translation depends only on its arguments, so no session is made.
TEST(KtkMapKeys, KeysTranslateToToolkitKeys)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        KtkKey expected;
    };
    // Neither the key code nor the text is enough alone. Control with [ brings the text 0x1b,
    // which read by itself would be Escape (27), yet '[' is expected; Delete brings 0x7f and still
    // has to become a special key. Escape and the keypad 7 come with empty text, so their results
    // must be found from the key code.
    const Case cases[] = {
        {Qt::Key_F5, Qt::NoModifier, "", KtkKey::MakeSpecial(5)},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", KtkKey::MakeSpecial(KtkKeyDelete)},
        {Qt::Key_PageDown, Qt::NoModifier, "", KtkKey::MakeSpecial(KtkKeyPageDown)},
        {Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", KtkKey('[')},
        {Qt::Key_7, Qt::KeypadModifier, "", KtkKey('7')},
        {Qt::Key_A, Qt::NoModifier, "a", KtkKey('a')},
        {Qt::Key_Return, Qt::NoModifier, "\r", KtkKey(13)},
        {Qt::Key_Escape, Qt::NoModifier, "", KtkKey(27)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtkMapTranslateKey(c.qtKey, c.modifiers, QString::fromLatin1(c.text)), c.expected) << c.qtKey;
    EXPECT_EQ(KtkMapModifiersOf(Qt::ControlModifier | Qt::ShiftModifier), KtkModControl | KtkModShift);
}

TEST(KtkMapKeys, PlacesAreClampedIntoTheWorkArea)
{
    // The box holds edges, not a size: the right edge is 1024, not 40 + 1024. The second case
    // therefore gives 1024 - 200 = 824 and 768 - 100 = 668, and the oversized one 1024 - 2000 =
    // -976 and 768 - 1000 = -232.
    const KgeoBox area(40, 0, 1024, 768);     // a task bar 40 pixels wide at the left edge
    EXPECT_EQ(KtkMapClampToWorkArea({-50, -50}, {200, 100}, area), (KgeoPoint{40, 0}));
    EXPECT_EQ(KtkMapClampToWorkArea({900, 700}, {200, 100}, area), (KgeoPoint{824, 668}));
    // Larger than the area: the far edges win, so the window starts before the area.
    EXPECT_EQ(KtkMapClampToWorkArea({100, 100}, {2000, 1000}, area), (KgeoPoint{-976, -232}));
}

// The toolkit window and its peer exist from creation, the Qt window only from the first Show.
// Closing goes through a QueryClose event whose result decides, and a closed window is hidden
// rather than destroyed, so it can be shown again.
TEST_F(KtkMapWindowTest, AWindowIsMadeOnTheFirstShowAndClosesOnlyWhenTheOwnerAgrees)
{
    KgeoPoint position{10, 20}, size{300, 200};
    KtkAppWindow* window = WithContent(KtkCreateAppWindow("main", &position, &size, 1));
    auto* peer = dynamic_cast<KtkMapAppWindow*>(window->GetPeer());
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->GetWindow(), nullptr);
    window->Show();
    ASSERT_NE(peer->GetWindow(), nullptr);
    Settle();
    EXPECT_EQ(log.Count(KtkEv::Opened), 1);
    EXPECT_EQ(peer->GetWindow()->windowTitle(), "main");
    EXPECT_TRUE(peer->GetWindow()->isVisible());

    int closeAnswer = 0;
    // The answer is captured by reference, so changing closeAnswer later changes the reply without
    // setting a new callback.
    log.onEvent = [&closeAnswer](KtkEvent* e) {
        if (e->kind == KtkEv::QueryClose)
            e->result = closeAnswer;
    };
    // Answer 0 refuses: the query is raised once and the window stays visible.
    peer->GetWindow()->close();
    Settle();
    EXPECT_EQ(log.Count(KtkEv::QueryClose), 1);
    EXPECT_TRUE(peer->GetWindow()->isVisible());
    closeAnswer = 1;
    peer->GetWindow()->close();
    Settle();
    EXPECT_FALSE(peer->GetWindow()->isVisible());
    window->Show();     // shown again: the same window
    Settle();
    // Still 1 after the second Show: Opened belongs to the making of the window, not to each
    // showing.
    EXPECT_EQ(log.Count(KtkEv::Opened), 1);
    delete window;
}

// Both dialogs are modal, so each Show runs its own event loop and returns only after the matching
// Hide. The callback does the work from inside these loops, and the order of the texts in seen
// proves the nesting.
TEST_F(KtkMapWindowTest, AModalDialogOwnedByTheRunningOneTakesInput)
{
    KgeoPoint size{200, 100};
    KtkDialog* outer = WithContent(KtkCreateDialog("outer", nullptr, &size, 1));
    KtkDialog* inner = WithContent(KtkCreateDialog("inner", nullptr, &size, 1));
    // Qt passes the disabling of a parent on to its children. Inner therefore has to end up
    // enabled although the window it belongs to is disabled, or nobody could operate it.
    outer->AddChild(inner);   // its window becomes a child window of the outer one
    std::vector<std::string> seen;
    log.onEvent = [&](KtkEvent* e) {
        if (e->kind != KtkEv::Opened)
            return;
        if (e->target == outer) {
            // Blocks until the branch below hides inner, so the text pushed after it describes
            // outer once the nested loop has ended.
            inner->Show();
            seen.push_back(std::string("outer ") + (KtkMapObjectBase::WindowOf(outer)->isEnabled() ? "enabled" : "disabled"));
            outer->Hide();
        } else if (e->target == inner) {
            seen.push_back(std::string("outer ") + (KtkMapObjectBase::WindowOf(outer)->isEnabled() ? "enabled" : "disabled"));
            seen.push_back(std::string("inner ") + (KtkMapObjectBase::WindowOf(inner)->isEnabled() ? "enabled" : "disabled"));
            inner->Hide();
        }
    };
    // Returns only after the callback has hidden outer; without that Hide the test would hang
    // here.
    outer->Show();
    EXPECT_EQ(seen, (std::vector<std::string>{"outer disabled", "inner enabled", "outer enabled"}));
    delete outer;   // and inner with it
}

// Follows the modal window, the depth count and the main window's enabled state through two nested
// loops. Ending the inner loop must give the modal role back to outer without enabling main, which
// may happen only when the last loop ends.
TEST_F(KtkMapWindowTest, ModalDialogsNestAndEachRestoresTheOneItInterrupted)
{
    KgeoPoint size{200, 100};
    KtkAppWindow* main = WithContent(KtkCreateAppWindow("main", nullptr, &size, 1));
    KtkGetSession()->AddTopLevel(main);
    main->Show();
    // Neither dialog is made a child of another window, unlike in the test before, so disabling
    // main cannot rest on the dialogs being its children.
    KtkDialog* outer = WithContent(KtkCreateDialog("outer", nullptr, &size, 1));
    KtkDialog* inner = WithContent(KtkCreateDialog("inner", nullptr, &size, 1));
    QWidget* mainWindow = KtkMapObjectBase::WindowOf(main);
    std::vector<std::string> seen;
    log.onEvent = [&](KtkEvent* e) {
        if (e->kind != KtkEv::Opened)
            return;
        if (e->target == outer) {
            seen.push_back(std::string("outer opened, main ") + (mainWindow->isEnabled() ? "enabled" : "disabled"));
            inner->Show();     // a second modal loop inside the first
            seen.push_back(KtkMapGetModalWindow() == KtkMapObjectBase::WindowOf(outer) ? "outer modal again"
                                                                                         : "modal window lost");
            // Checked with inner already closed but outer still running: enabling main at this
            // point would let the user work behind an open modal dialog.
            seen.push_back(std::string("main ") + (mainWindow->isEnabled() ? "enabled" : "disabled"));
            outer->Hide();
        } else if (e->target == inner) {
            seen.push_back(KtkMapGetModalWindow() == KtkMapObjectBase::WindowOf(inner) ? "inner modal" : "?");
            // Counts the running loops: 2 while inner runs inside outer, and back to 0 after both
            // have ended.
            seen.push_back(std::string("depth ") + std::to_string(KtkMapDialog::GetModalDepth()));
            inner->Hide();
        }
    };
    outer->Show();
    EXPECT_EQ(seen, (std::vector<std::string>{"outer opened, main disabled", "inner modal", "depth 2",
                                              "outer modal again", "main disabled"}));
    EXPECT_EQ(KtkMapGetModalWindow(), nullptr);
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_EQ(KtkMapDialog::GetModalDepth(), 0);
    // Without a parent between them, each window needs its own delete.
    delete inner;
    delete outer;
    delete main;
}

TEST_F(KtkMapWindowTest, DroppedFilesArriveAsOneEventWithEveryName)
{
    KgeoPoint size{200, 100};
    KtkAppWindow* window = WithContent(KtkCreateAppWindow("drop", nullptr, &size, 1));
    window->AcceptDroppedFiles(1);
    window->Show();
    auto* peer = dynamic_cast<KtkMapAppWindow*>(window->GetPeer());
    std::string text;
    std::vector<std::string> names;
    int value = 0;
    // Text and names are copied inside the hook, so the checks below do not depend on how long the
    // event's pointers stay valid.
    log.onEvent = [&](KtkEvent* e) {
        if (e->kind == KtkEv::FilesDropped) {
            text = e->Text();
            names = *static_cast<std::vector<std::string>*>(e->item);
            value = e->value;
        }
    };
    // Three files were dropped; one name could not be read. Names longer than any fixed buffer stay whole.
    const std::string longName = "/tmp/" + std::string(400, 'n') + ";odd.pcb";
    // Calls the peer's handler directly with the names, the number of files dropped and the drop
    // point, so no real drag is needed.
    peer->OnFilesDropped({"/tmp/a.pcb", longName}, 3, {5, 6});
    // The value is the number of files dropped (3), not the number of names that could be read
    // (2).
    EXPECT_EQ(value, 3);
    // The long name contains a semicolon itself, so splitting this joined text would give three
    // parts for two files. Only the list in the event's item keeps the names apart.
    EXPECT_EQ(text, "/tmp/a.pcb;" + longName);
    EXPECT_EQ(names, (std::vector<std::string>{"/tmp/a.pcb", longName}));
    delete window;
}

// Shows a dialog whose panel holds, in this order, a canvas, a spacer, a disabled canvas and
// another canvas. The focus walk can thus stop only at first and second, with two objects of
// different kinds to pass over between them.
class KtkMapFocusTest : public KtkMapWindowTest {
protected:
    void SetUp() override
    {
        KtkMapWindowTest::SetUp();
        KgeoPoint size{300, 200};
        dialog = KtkCreateDialog("focus", nullptr, &size, 0);
        panel = KtkCreateAlignPanel(1, 4, nullptr);
        dialog->SetContent(panel);
        first = KtkCreateGraphics(50, 50, 0, 0);
        panel->Add(first);
        panel->Add(KtkCreateSpacer(5));
        disabled = KtkCreateGraphics(50, 50, 0, 0);
        panel->Add(disabled);
        second = KtkCreateGraphics(50, 50, 0, 0);
        panel->Add(second);
        dialog->Show();
        // Disabled after Show, so the change has to take effect on a window that is already there.
        disabled->Disable();
        KtkMapObjectBase::WindowOf(dialog)->activateWindow();
        Settle();
    }
    void TearDown() override
    {
        // The dialog must go before the base TearDown, which drops the session.
        delete dialog;
        KtkMapWindowTest::TearDown();
    }
    KtkMapObjectBase* dialogPeer() { return KtkMapObjectBase::Of(dialog); }

    KtkDialog* dialog = nullptr;
    KtkAlignPanel* panel = nullptr;
    KtkGraphics* first = nullptr;
    KtkGraphics* disabled = nullptr;
    KtkGraphics* second = nullptr;
};

// MoveFocus(false) walks forwards and MoveFocus(true) backwards, each starting from the active
// widget. Every step is settled before the check, as the change of focus may pass through the
// event queue.
TEST_F(KtkMapFocusTest, TabWalksTheFocusableObjectsToBothEndsAndAround)
{
    ASSERT_NE(KtkMapObjectBase::WindowOf(first), nullptr);
    EXPECT_EQ(KtkMapObjectBase::WindowOf(first)->parentWidget(), KtkMapObjectBase::WindowOf(panel));
    // Sets a known starting point; the steps below depend on it and on each other.
    KtkMapSetActiveWidget(first);
    dialogPeer()->MoveFocus(false);     // the spacer and the disabled canvas are passed over
    Settle();
    EXPECT_EQ(static_cast<KtkObjectBase*>(KtkMapGetActiveWidget()), second);
    dialogPeer()->MoveFocus(false);     // past the last: around to the first
    Settle();
    EXPECT_EQ(static_cast<KtkObjectBase*>(KtkMapGetActiveWidget()), first);
    dialogPeer()->MoveFocus(true);      // backwards past the first: the last
    Settle();
    EXPECT_EQ(static_cast<KtkObjectBase*>(KtkMapGetActiveWidget()), second);
}

// With all three canvases disabled no object can take the focus. The walk wraps around at the end,
// so it has to notice that it has been round once, or MoveFocus would never return.
TEST_F(KtkMapFocusTest, AWindowWithNothingToFocusKeepsItsFocusAndEndsTheWalk)
{
    second->Disable();
    first->Disable();
    KtkMapSetActiveWidget(first);
    dialogPeer()->MoveFocus(false);
    EXPECT_EQ(static_cast<KtkObjectBase*>(KtkMapGetActiveWidget()), first);
}

// The keys are offered to the dialog's peer while the focus is on the dialog's window and not on a
// button, so the presses can only come from the default and cancel roles.
TEST_F(KtkMapWindowTest, EnterAndEscapeActivateTheDefaultAndCancelButtons)
{
    KgeoPoint size{300, 200};
    KtkDialog* dialog = KtkCreateDialog("keys", nullptr, &size, 0);
    KtkAlignPanel* panel = KtkCreateAlignPanel(1, 4, nullptr);
    dialog->SetContent(panel);
    KtkGraphics* canvas = KtkCreateGraphics(50, 50, 0, 0);
    panel->Add(canvas);
    KtkButton* ok = KtkCreateButton("OK", 0);
    KtkButton* cancel = KtkCreateButton("Cancel", 0);
    panel->Add(ok);
    panel->Add(cancel);
    dialog->SetDefaultButton(ok);
    dialog->SetCancelButton(cancel);
    dialog->Show();
    Settle();
    std::vector<KtkEventHandler*> activated;
    // The buttons have Qt peers: pressing them is their Click.
    log.onEvent = [&activated](KtkEvent* e) {
        if (e->kind == KtkEv::Click)
            activated.push_back(e->target);
    };
    // The peer is called directly with hand-made key events; its return value tells whether the
    // key was used up, which sending the events through the queue would not show.
    auto* peer = dynamic_cast<KtkMapWindowBase*>(KtkMapObjectBase::Of(dialog));
    QWidget* window = KtkMapObjectBase::WindowOf(dialog);
    window->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    // Key routing needs a focused widget, which some platforms never provide to a test run.
    if (QApplication::focusWidget()) {
        EXPECT_TRUE(peer->TranslateAccelerator(enter));
        EXPECT_TRUE(peer->TranslateAccelerator(escape));
        EXPECT_EQ(activated, (std::vector<KtkEventHandler*>{ok, cancel}));
        cancel->Disable();     // a disabled cancel button is not pressed: the key goes to the window
        activated.clear();
        peer->TranslateAccelerator(escape);
        EXPECT_TRUE(activated.empty());
        // One KeyPress in the whole test: the Enter and Escape used up above raised none, and only
        // the refused Escape was passed on as a key.
        EXPECT_EQ(log.Count(KtkEv::KeyPress), 1);
    } else {
        GTEST_SKIP() << "the platform gives no window the keyboard focus";
    }
    delete dialog;
}

// The peer paints straight into a surface in memory, so single pixels can be checked without
// showing a window.
TEST_F(KtkMapWindowTest, AHorizontalSeparatorDrawsTwoLinesInsideItsInset)
{
    KtkSeparator* line = KtkCreateSeparator(4, 1);
    KtkMapSeparator peer(line);
    auto surface = GdiSurface::Create(100, 3, 32);
    // A colour of its own marks the pixels the peer leaves untouched.
    surface->Fill(GdiRgb(1, 2, 3));
    peer.PaintInto(*surface);
    const GdiColor ground = GdiRgb(1, 2, 3);
    // With an inset of 4 on a width of 100 the lines run from 4 up to, but not including, 100 - 4
    // = 96, so pixels 4 and 95 are the outermost ones drawn.
    for (int row : {0, 1}) {
        EXPECT_EQ(surface->Pixel(3, row), ground) << row;
        EXPECT_NE(surface->Pixel(4, row), ground) << row;
        EXPECT_NE(surface->Pixel(95, row), ground) << row;
        EXPECT_EQ(surface->Pixel(96, row), ground) << row;     // a line leaves out its last pixel
    }
    EXPECT_NE(surface->Pixel(50, 0), surface->Pixel(50, 1));     // shadow above, highlight below
    EXPECT_EQ(surface->Pixel(50, 2), ground);
    delete line;
}

// A command id stands for a pair of menu and item. Sending it must find that pair again and report
// the item's place and name; an id that was never given out is refused without an event.
TEST_F(KtkMapWindowTest, AMenuItemsCommandBecomesOneMenuCommandEvent)
{
    KtkMenu* menu = KtkCreateMenu();
    menu->AddItem("Open", 0, "open");
    menu->AddItem("Close", 0, "close");
    // Index 1 is the second item; with the first, a position wrongly left at 0 would pass
    // unnoticed.
    auto* item = static_cast<KtkMenuItem*>(menu->ChildAt(1)->AsObject());
    const int id = session->AllocCommandId(menu, item);
    std::string name;
    int position = -1;
    log.onEvent = [&](KtkEvent* e) {
        if (e->kind == KtkEv::MenuCommand) {
            name = e->Text();
            position = e->value;
        }
    };
    EXPECT_TRUE(KtkMapSendMenuCommand(id));
    EXPECT_EQ(log.Count(KtkEv::MenuCommand), 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(name, "close");
    EXPECT_FALSE(KtkMapSendMenuCommand(id + 1));
    // Only the address of this variable matters: it serves as the handle under which the menu is
    // registered and later found.
    int platformMenu = 0;
    session->RegisterMenu(menu, &platformMenu);
    EXPECT_TRUE(KtkMapSendMenuOpened(&platformMenu));
    menu->Disable();
    // A disabled menu refuses to open and raises no event, so the count below stays at the one
    // from the call before.
    EXPECT_FALSE(KtkMapSendMenuOpened(&platformMenu));
    EXPECT_EQ(log.Count(KtkEv::PopupOpening), 1);
    delete menu;
}

TEST_F(KtkMapWindowTest, AWindowPlacedByModeStandsAtThePointer)
{
    QCursor::setPos(300, 250);
    if (QCursor::pos() != QPoint(300, 250))
        GTEST_SKIP() << "the platform does not move the pointer";
    KgeoPoint size{200, 100};
    KtkAppWindow* window = WithContent(KtkCreateAppWindow("placed", nullptr, &size, 1));
    window->SetPlacement(1, 2);     // right edge at the pointer, top at the pointer
    window->Show();
    // The left edge is 300 - 200 = 100, because the right edge stands at the pointer; the top is
    // the pointer's own 250.
    EXPECT_EQ(KtkMapObjectBase::WindowOf(window)->geometry().topLeft(), QPoint(100, 250));
    delete window;
}

// The text is set while the canvas has no Qt window yet, so it has to be stored and handed over
// when Show makes one.
TEST_F(KtkMapWindowTest, ATooltipGivenBeforeTheWindowIsKeptForIt)
{
    KgeoPoint size{200, 100};
    KtkAppWindow* window = WithContent(KtkCreateAppWindow("tips", nullptr, &size, 1));
    KtkGraphics* canvas = KtkCreateGraphics(50, 50, 0, 0);
    window->AddChild(canvas);
    canvas->SetToolTip("the board");
    window->Show();
    canvas->Show();
    ASSERT_NE(KtkMapObjectBase::WindowOf(canvas), nullptr);
    EXPECT_EQ(KtkMapObjectBase::WindowOf(canvas)->toolTip(), "the board");
    // A null text removes the tooltip from a window that already exists.
    canvas->SetToolTip(nullptr);
    EXPECT_EQ(KtkMapObjectBase::WindowOf(canvas)->toolTip(), "");
    delete window;
}

}  // namespace
