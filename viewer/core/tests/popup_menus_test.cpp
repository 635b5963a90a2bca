// The popup menus of the canvas: their items by language and the commands they run for the context.
#include "viewer/core/khbv_popup_menus.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "ui/kui_graphics.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_context_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "name:label" of every item, "-" for a separator.
std::vector<std::string> Items(const KtkMenu& menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        // Separators are told by their kind before any name or label is read, so the expected
        // lists show the grouping too.
        if (menu.GetItemKind(i) == KtkItemSeparator)
            out.emplace_back("-");
        else
            out.push_back(std::string(menu.GetItemName(i)) + ":" + menu.GetItemLabel(i));
    }
    return out;
}

// Gives each test a fresh session and one context made in it; the session has to be started before
// the context is made.
class PopupMenusTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        context = MakeContext(1);
    }
    // Calls the menu's own callback with its callback data, as a choice would, without opening the
    // menu. The item's name travels as the event's text, and another kind can be passed to see
    // that it is ignored.
    void Choose(KtkMenu& menu, const char* name, int kind = KtkEv::MenuCommand)
    {
        KtkEvent event(kind);
        event.SetText(name);
        menu.GetCallback()(menu.GetCallbackData(), &event);
    }

    KhbvContext* context = nullptr;
};

}  // namespace

TEST_F(PopupMenusTest, ItemsByLanguage)
{
    HbvRequestMenu english(context, false);
    EXPECT_EQ(Items(english), (std::vector<std::string>{"next:&Next", "another:&Another", "-", "cancel:Canc&El"}));
    HbvRequestMenu japanese(context, true);
    // Only the labels change with the language; the names stay the same, since commands are chosen
    // by them. The literal is split after \x83 because a hex escape takes in every hex digit that
    // follows, and the letter A would become part of it.
    EXPECT_EQ(Items(japanese), (std::vector<std::string>{"next:\x8e\x9f\x8c\xf3\x95\xe2(&N)",
                                                         "another:\x83" "A\x83i\x83U\x81[(&A)", "-",
                                                         "cancel:\x83L\x83\x83\x83\x93\x83Z\x83\x8b(&E)"}));
    HbvCommentMenu comment(context, false);
    EXPECT_EQ(Items(comment), (std::vector<std::string>{"next:&Next", "-", "copy:&Copy", "move:&Move", "-",
                                                        "delete:&Delete", "-", "cancel:Canc&El"}));
    HbvRulerMenu ruler(context, false);
    // The last item is named dcancel here, where the other menus have cancel, so the two can be
    // told apart by name.
    EXPECT_EQ(Items(ruler), (std::vector<std::string>{"next:&Next", "-", "eraseRuler:&Clear Ruler", "-",
                                                      "dcancel:Data Canc&El"}));
    HbvCanvasMenu canvas(context, false);
    EXPECT_EQ(Items(canvas), (std::vector<std::string>{"cancel:Canc&El"}));
}

TEST_F(PopupMenusTest, CommandsReachTheTopHandler)
{
    KhbvBaseEH& top = *context->TopViewerHandler();
    KhbvZoom(context);   // area zoom
    // The checks that nothing changed mean something only if area zoom is really on, so the test
    // stops here if it is not.
    ASSERT_EQ(top.Mode(), KhbvBaseEH::kAreaZoom);
    HbvCanvasMenu canvas(context, false);
    Choose(canvas, "cancel", KtkEv::MenuCommand + 1);   // not a menu command: nothing
    EXPECT_EQ(top.Mode(), KhbvBaseEH::kAreaZoom);
    // The right kind of event, but a name this menu does not have: the mode must stay as it is.
    Choose(canvas, "unknown");
    EXPECT_EQ(top.Mode(), KhbvBaseEH::kAreaZoom);
    Choose(canvas, "cancel");   // Escape leaves area zoom
    EXPECT_EQ(top.Mode(), KhbvBaseEH::kNormal);
    HbvRulerMenu ruler(context, false);
    Choose(ruler, "another");   // not a ruler command
    EXPECT_EQ(top.Mode(), KhbvBaseEH::kNormal);
}

TEST_F(PopupMenusTest, AreaZoomShowsTheCanvasMenuUntilItEnds)
{
    KtkGraphics* widget = context->MainCanvas()->graphics->Widget();
    ASSERT_NE(widget, nullptr);
    KhbvZoom(context);
    // The cast gives null both when no menu is set and when the menu is of another type, so this
    // one check rules out both.
    EXPECT_NE(dynamic_cast<HbvCanvasMenu*>(widget->GetPopupMenu()), nullptr);
    KhbvCancel(context);
    EXPECT_EQ(widget->GetPopupMenu(), nullptr);
}

// A canvas menu that counts the live instances, to see which menus the canvas deletes.
class CountedMenu : public HbvCanvasMenu {
public:
    explicit CountedMenu(KhbvContext* context) : HbvCanvasMenu(context, false) { ++live; }
    // Overrides a virtual destructor, so deleting through a base pointer still lowers the count.
    ~CountedMenu() override { --live; }
    static inline int live = 0;
};

TEST_F(PopupMenusTest, TheCanvasOwnsItsMenu)
{
    // The canvas takes over the menu: the test keeps no pointer and never deletes it, so a menu
    // passed here must come from new.
    KhbvSetCanvasMenu(context, new CountedMenu(context));
    EXPECT_EQ(CountedMenu::live, 1);
    // The new menu is built before the call, so the count goes 1, 2 and back to 1 once the old one
    // is deleted.
    KhbvSetCanvasMenu(context, new CountedMenu(context));   // the first is deleted
    EXPECT_EQ(CountedMenu::live, 1);
    // Passing null takes the menu away and deletes it, which brings the count to 0.
    KhbvSetCanvasMenu(context, nullptr);
    EXPECT_EQ(CountedMenu::live, 0);
}
