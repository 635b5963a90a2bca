// UI objects: realisation slots and their reuse, the widget table's searches, natural size and geometry
// with margins, enabling every realisation, style look-ups by the object's class; and the UI bitmap.
#include "toolkit/ktk_bitmap.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_object.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// A graphic object of the push-button class whose realisations are fixed-size widgets.
class ButtonLike : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-pushbutton";
    ~ButtonLike() override
    {
        // Deletes from `made`, not from the widget table: a test may already have freed a slot,
        // after which the table no longer leads to that widget.
        for (KtkObjectBase* w : made)
            w->DeleteSelf();
    }
    const char* TypeName() const override { return kTypeName; }
    void Realize(KtkObjectBase*, int slot) override
    {
        // Only a reserved slot gets a widget, so a second Realize on the same slot keeps the first
        // one.
        if (SlotState(slot) != KuiSlotState::Reserved)
            return;
        auto* widget = new FixedWidget(40, 20);
        made.push_back(widget);
        widgets_.SetWidget(slot, widget);
        // A widget made while the object is disabled has to be disabled here, because SetEnabled
        // ran before it existed.
        if (!IsEnabled())
            widget->Disable();
    }
    std::vector<KtkObjectBase*> made;
};

int redOf(const KuiColor* c)
{
    int r = 0, g = 0, b = 0;
    c->GetRGB(r, g, b);
    return r;
}

}  // namespace

class ObjectTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
    }
};

TEST_F(ObjectTest, FreedSlotsAreReusedAndReservedOnesAreNot)
{
    ButtonLike object;
    EXPECT_EQ(object.NewSlot(), 0);
    EXPECT_EQ(object.NewSlot(), 1);
    EXPECT_EQ(object.NewSlot(), 2);
    EXPECT_EQ(object.FreeSlot(1, 1), 1);
    EXPECT_EQ(object.NewSlot(), 1);
    // With 0 as the second argument the slot loses its widget but stays reserved, so the next
    // NewSlot answers 3. With 1, as above, the number is given out again.
    object.FreeSlot(1, 0);
    EXPECT_EQ(object.SlotState(1), KuiSlotState::Reserved);
    EXPECT_EQ(object.NewSlot(), 3);

    object.Realize(nullptr, 1);
    KtkObjectBase* widget = object.GetWidget(1);
    ASSERT_NE(widget, nullptr);
    object.Realize(nullptr, 1);   // already realised: the widget stays
    EXPECT_EQ(object.GetWidget(1), widget);
    EXPECT_EQ(object.FindWidget(nullptr), widget);   // slot 0 is reserved, slot 1 realised
    EXPECT_EQ(object.FindOtherWidget(widget), nullptr);
    widget->SetCallback([](void*, KtkEvent*) {}, &object);
    object.FreeSlot(1, 0);
    EXPECT_EQ(widget->GetCallback(), nullptr);   // the toolkit no longer calls back for it
    EXPECT_EQ(object.FindWidget(nullptr), nullptr);
}

TEST_F(ObjectTest, MarginsShapeTheNaturalSizeAndTheGeometry)
{
    ButtonLike object;
    object.SetVerticalMargin(3)->SetHorizontalMargin(5);
    // The preset 1, 2, 3, 4 shows that all four fields are overwritten. Without a realisation only
    // the margins count: 2 * 5 = 10 wide and 2 * 3 = 6 high, with both weights 0.
    KuiSizeRequest size{1, 2, 3, 4};
    object.GetNaturalSize(&size);
    EXPECT_EQ(size.width, 10);
    EXPECT_EQ(size.height, 6);
    EXPECT_EQ(size.horizontalWeight, 0);
    EXPECT_EQ(size.verticalWeight, 0);

    const int slot = object.NewSlot();
    object.Realize(nullptr, slot);
    // With a widget of 40 by 20 the margins are added on both sides: 40 + 2 * 5 = 50 and 20 + 2 *
    // 3 = 26.
    KuiSizeRequest realised{0, 0, 7, 8};
    object.GetNaturalSize(&realised);
    EXPECT_EQ(realised.width, 50);
    EXPECT_EQ(realised.height, 26);
    EXPECT_EQ(realised.horizontalWeight, 7);   // the weights are left alone

    object.SetVerticalMargin(2)->SetHorizontalMargin(4);
    // The KuiBox values run top, left, bottom, right, while the toolkit's box has x before y. The
    // margins move each edge inwards: x1 = 20 + 4, y1 = 10 + 2, x2 = 220 - 4, y2 = 110 - 2.
    const KuiBox box{10, 20, 110, 220};
    object.SetGeometry(&box, slot);
    const KgeoBox* placed = object.GetWidget(slot)->GetGeometryBox();
    EXPECT_EQ(placed->x1, 24);
    EXPECT_EQ(placed->y1, 12);
    EXPECT_EQ(placed->x2, 216);
    EXPECT_EQ(placed->y2, 108);
    object.Show(slot, 0);
    object.Show(slot + 5, 1);   // an unrealised slot: nothing
}

TEST_F(ObjectTest, EnablingReachesEveryRealisationAndLaterOnes)
{
    ButtonLike object;
    const int a = object.NewSlot(), b = object.NewSlot();
    object.Realize(nullptr, a);
    object.Realize(nullptr, b);
    EXPECT_EQ(object.SetEnabled(0), 2);
    EXPECT_EQ(object.GetWidget(a)->IsEnabledFlag(), 0);
    EXPECT_EQ(object.GetWidget(b)->IsEnabledFlag(), 0);
    EXPECT_STREQ(object.EnabledSchemeValue(), "#f");
    // Realised after SetEnabled(0), so the state must come from the object and not from the
    // earlier call on its widgets.
    const int c = object.NewSlot();
    object.Realize(nullptr, c);
    EXPECT_EQ(object.GetWidget(c)->IsEnabledFlag(), 0);
    EXPECT_EQ(object.HasControl(a), 0);
}

TEST_F(UiTest, StyleLookUpsUseTheObjectsClass)
{
    // The file has to be written before StartSession, which reads it. Only foreground is declared,
    // and only for the class "pushbutton", which is the type name without its "kui-" prefix.
    WriteFile("ksys/kui.rsc", "Attribute foreground color\nSetGui mswindows\nSetStyle Global\n"
                              "pushbutton.foreground red\n");
    StartSession();
    ButtonLike button;
    EXPECT_STREQ(button.StyleClass(), "pushbutton");
    // Colour components have 16 bits, and an 8-bit value v becomes v * 257: full red is 255 * 257
    // = 65535.
    EXPECT_EQ(redOf(button.GetForeground()), 65535);
    EXPECT_EQ(redOf(button.GetBackground()), 20 * 257);   // undeclared: the session's DefaultBackground
    EXPECT_EQ(button.StyleName(), nullptr);

    KuiGetSession()->PushStyle("Global");
    // Constructed after the push, so it has the pushed name; `button` was made before any push and
    // answered null.
    ButtonLike styled;
    EXPECT_STREQ(styled.StyleName(), "Global");
}

TEST(KuiNameMatches, IgnoresCaseOnlyOfWholeTexts)
{
    EXPECT_EQ(KuiNameMatches(KString("Grid"), KString("gRID")), 1);
    EXPECT_EQ(KuiNameMatches(KString("grid"), KString("grids")), 0);
    EXPECT_EQ(KuiTextMatches(KString("On"), "on"), 1);
}

TEST_F(ObjectTest, ABitmapRealisesItsSettings)
{
    auto* bitmap = new KuiBitmap;
    bitmap->AddRef();
    const int slot = bitmap->NewSlot();
    bitmap->Realize(nullptr, slot);
    EXPECT_TRUE(platform.log.Has("image.SetStandardIcon 0"));   // a new bitmap is the information icon
    // A kind that is not accepted leaves the former one in place, here still 0.
    bitmap->SetBuiltin(7);
    EXPECT_EQ(bitmap->BuiltinKind(), 0);
    bitmap->SetBuiltin(2);
    EXPECT_TRUE(platform.log.Has("image.SetStandardIcon 2"));
    bitmap->SetImage("pic.bmp", "", nullptr, 8, 8);
    EXPECT_STREQ(bitmap->ImageFile(), "pic.bmp");
    EXPECT_EQ(bitmap->GetForeground(), bitmap->GetStyleColor("foreground"));
    // Taken before FreeSlot, because the slot no longer leads to the widget afterwards. Freeing
    // the slot does not delete the widget; that is left to the caller.
    KtkObjectBase* widget = bitmap->GetWidget(slot);
    bitmap->FreeSlot(slot, 1);
    widget->DeleteSelf();
    bitmap->LoadFile("other.bmp");   // no current widget: the settings alone change
    EXPECT_STREQ(bitmap->ImageFile(), "other.bmp");
    // This widget is made without a slot, so the test holds the pointer and has to delete it.
    KtkBitmap* made = bitmap->CreateWidget();
    ASSERT_NE(made, nullptr);
    made->DeleteSelf();
    bitmap->Release();
}

TEST(KuiIsXpmFile, FindsTheMarkOnAnyLineAndRefusesWhatIsNoReadableFile)
{
    const struct {
        const char* text;
        int xpm;
    } cases[] = {
        {"/* XPM */\nstatic char* pic[] = {\n", 1},
        {"#define w 8\n/*   XPM   */ trailing\n", 1},   // a later line, any blanks around the word
        {"/*XPM*/\n", 0},                            // the word runs into the comment's end
        {"/* XPM2 */\n", 0},
        {"static char* pic[] = { \"/* XPM */\" };\n", 0},   // the mark must begin the line
        {"", 0},
    };
    // A writable array, since mkstemp puts the chosen name in place of the X characters.
    char path[] = "/tmp/kui_xpm_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the name is needed: each case opens the file again with "w", which empties it, so no
    // case sees text of the one before.
    close(fd);
    for (const auto& c : cases) {
        std::FILE* file = std::fopen(path, "w");
        ASSERT_NE(file, nullptr);
        std::fputs(c.text, file);
        std::fclose(file);
        EXPECT_EQ(KuiIsXpmFile(path), c.xpm) << c.text;
    }
    // Removed before the next check, which needs a path that names nothing.
    unlink(path);
    EXPECT_EQ(KuiIsXpmFile(path), 0);      // gone
    EXPECT_EQ(KuiIsXpmFile("/tmp"), 0);    // a folder
    EXPECT_EQ(KuiIsXpmFile(nullptr), 0);
}
