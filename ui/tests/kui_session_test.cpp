// The UI session: life of sessions, default colours of every session, the cursor, the object registry,
// the command-line split and the forwarded platform services.
#include "toolkit/ktk_bitmap.h"
#include "ui/kui_cursor.h"
#include "ui/kui_object.h"
#include "ui/kui_session.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Named : public KuiBase {
public:
    Named(const char* name, int number) : number_(number) { registryName_ = name; }
    const char* TypeName() const override { return KuiBase::kTypeName; }
    int RegistryNumber() const override { return number_; }

private:
    int number_;
};

class Plain : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-plain";
    const char* TypeName() const override { return kTypeName; }
    void Realize(KtkObjectBase*, int) override {}
};

std::vector<std::string> split(const char* text)
{
    int count = -1;
    char** words = nullptr;
    EXPECT_EQ(KuiSplitCommandLine(text, &count, &words), count);
    std::vector<std::string> found;
    for (int i = 0; i < count; ++i)
        found.emplace_back(words[i]);
    EXPECT_EQ(words[count], nullptr);
    return found;
}

}  // namespace

TEST_F(UiTest, NoSessionBeforeTheFirstStart)
{
    EXPECT_EQ(KuiGetSession(), nullptr);
    StartSession();
    ASSERT_NE(KuiGetSession(), nullptr);
    EXPECT_STREQ(KuiGetSession()->TypeName(), "kui-session");
    EXPECT_EQ(KuiGetSession()->IsA(KuiSession::kTypeName), 1);
    EXPECT_EQ(KuiGetSession()->IsA(std::string("kui-session").c_str()), 0);
    EXPECT_STREQ(KuiGetSession()->GuiName(), "mswindows");
}

// Regression: a later session kept six black default colours, and each new session leaked the
// one before. Every session resolves its own colours; an earlier session lives exactly as long as an object
// made under it (the leak check of the sanitizer build catches one that outlives them).
TEST_F(UiTest, EverySessionHasItsColoursAndEarlierSessionsLiveWithTheirObjects)
{
    WriteFile("ksys/kui.rsc", "SetGui mswindows\nSetStyle Global\nSetStyle Other\n");
    StartSession();
    KuiSession* first = KuiGetSession();
    auto* early = new Plain;
    early->AddRef();
    KuiStyleStack* earlyStack = early->StyleStack();

    StartSession();
    KuiSession* second = KuiGetSession();
    EXPECT_NE(second, first);
    EXPECT_EQ(early->StyleStack(), earlyStack);
    EXPECT_EQ(earlyStack->Session(), first);
    for (const char* name : {"DefaultForeground", "defaultmark", "DefaultFocus"}) {
        int r = 0, g = 0, b = 0;
        second->GetDefaultColor(name)->GetRGB(r, g, b);
        EXPECT_NE(r, 0) << name;
    }
    int r = 0, g = 0, b = 0;
    second->GetDefaultColor("DefaultBackground")->GetRGB(r, g, b);
    EXPECT_EQ(r, 20 * 257);
    EXPECT_EQ(second->GetDefaultColor("DefaultWindow"), nullptr);
    EXPECT_EQ(earlyStack->GetColor("plain", "background"), first->GetDefaultColor("DefaultBackground"));
    early->Release();   // the first session goes with its last object
}

TEST(KuiSplitCommandLine, BlanksSeparateAndNothingElse)
{
    EXPECT_EQ(split("viewer  -p:unit\tmm  board"), (std::vector<std::string>{"viewer", "-p:unit\tmm", "board"}));
    EXPECT_EQ(split("a \"two words\" b"), (std::vector<std::string>{"a", "\"two", "words\"", "b"}));
    EXPECT_EQ(split("   "), (std::vector<std::string>{}));
}

TEST_F(UiTest, SettingTheCurrentCursorAgainKeepsItAlive)
{
    StartSession();
    auto* cursor = new KuiCursorStandard(3);
    KuiGetSession()->SetCursor(cursor);
    EXPECT_EQ(cursor->RefCount(), 1);
    KuiGetSession()->SetCursor(cursor);
    EXPECT_EQ(cursor->RefCount(), 1);
    EXPECT_EQ(toolkit->GetCurrentCursor(), static_cast<KtkElement*>(cursor->GetToolkitCursor()));
    KuiGetSession()->SetCursor(nullptr);   // the toolkit gives its cursor up first, so it dies with the UI cursor
    EXPECT_EQ(toolkit->GetCurrentCursor(), nullptr);
}

TEST_F(UiTest, RegistryFindsObjectsByNameAndNumber)
{
    StartSession();
    KuiSession* session = KuiGetSession();
    EXPECT_EQ(session->FindObject(nullptr, 0), nullptr);
    Named a("grid", 1), b("grid", 2);
    session->RegisterObject(&a);
    session->RegisterObject(&b);
    session->RegisterObject(nullptr);
    EXPECT_EQ(session->FindObject("grid", 2), &b);
    EXPECT_EQ(session->FindObject("grid", 1), &a);
    EXPECT_EQ(session->FindObject("Grid", 1), nullptr);
    session->UnregisterObject(&a);
    EXPECT_EQ(session->FindObject("grid", 1), nullptr);
    EXPECT_EQ(session->FindObject("grid", 2), &b);
}

TEST_F(UiTest, PlatformServicesGoThroughTheToolkit)
{
    StartSession();
    KuiSession* session = KuiGetSession();
    EXPECT_EQ(session->ScreenWidth(), 0);
    EXPECT_STREQ(session->GetDefaultFont()->Spec(), "System/10/Normal");
    EXPECT_EQ(session->GetDefaultFont(), session->GetDefaultFont());
    session->Quit();
    EXPECT_TRUE(platform.log.Has("session.PostQuit"));
    EXPECT_EQ(KuiRunMainLoop(), 0);
}
