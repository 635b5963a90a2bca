// Ending a viewer context: a context with a design open and the ruler on goes away without calling its
// host back, leaves no canvas or context behind in the application object, and a context made after it
// opens the same design; null does nothing; a destroy from inside an open of the context is refused.
#include "viewer/core/api/khbv_api.h"

#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/api/khbv_api_ruler.h"
#include "viewer/core/api/khbv_api_switches.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "testing/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> heard;
KhbvContext* destroyFromCallback = nullptr;

void OnText(const char*, intptr_t) { heard.emplace_back("text"); }
void OnUpdated(intptr_t)
{
    heard.emplace_back("updated");
    if (destroyFromCallback != nullptr)
        KhbvDestroyContext(destroyFromCallback);
}
void OnNotify(intptr_t) { heard.emplace_back("notify"); }
void OnButton(int32_t, int32_t, int32_t, const char*, intptr_t) { heard.emplace_back("button"); }
int32_t OnExpose(const int32_t*, intptr_t)
{
    heard.emplace_back("expose");
    return 0;
}

void ListenToEverything(KhbvContext* context)
{
    KhbvSetOutputStrCallback(context, OnText);
    KhbvSetOutputFileCallback(context, OnText);
    KhbvSetCompSelectedCallback(context, OnText);
    KhbvSetPinSelectedCallback(context, OnText);
    KhbvSetEndExposeCallback(context, OnExpose);
    KhbvSetCanvasUpdatedCallback(context, OnUpdated);
    KhbvSetDoubleClickedCallback(context, OnButton);
    KhbvSetSelPinUpdatedCallback(context, OnNotify);
    KhbvSetButtonUpCallback(context, OnButton);
    KhbvSetRulerModeCallback(context, OnNotify);
}

bool Registered(const KhbvContext* context)
{
    return KApp::Instance()->IsRegistered(context) != 0;
}

class DestroyContextTest : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        heard.clear();
        destroyFromCallback = nullptr;
        board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
    }
    void TearDown() override
    {
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }

    TstTempDir dir_;
    std::string board;
};

}  // namespace

TEST_F(DestroyContextTest, AnOpenContextGoesSilentlyAndANewOneWorks)
{
    KhbvContext* context = KhbvCreateContext(1);
    KhbvInitResources(context);
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    KhbvSetEnableRuler(context, 1);
    KhbvSetRulerMode(context, 1);
    ASSERT_EQ(KhbvIsRulerMode(context), 1);
    ListenToEverything(context);
    KAppCanvas* canvas = context->MainCanvas();
    ASSERT_NE(canvas, nullptr);

    KhbvDestroyContext(context);
    EXPECT_TRUE(heard.empty()) << heard.front();
    EXPECT_FALSE(Registered(context));
    EXPECT_NE(KApp::Instance()->CurrentCanvas(), canvas);
    EXPECT_EQ(KApp::Instance()->FindCanvasByName(KhbvContext::kMainCanvas), nullptr);

    KhbvContext* second = KhbvCreateContext(2);
    ASSERT_NE(KhbvInitResources(second), nullptr);
    ASSERT_EQ(KhbvOpenData(second, board.c_str(), 0), 1) << second->openFailureText;
    EXPECT_GT(second->DisplayDatabase().PrimCount(), 100);
    KhbvDestroyContext(second);
    EXPECT_EQ(KApp::Instance()->FirstContext(), nullptr);
    KhbvDestroyContext(nullptr);
}

TEST_F(DestroyContextTest, ADestroyFromInsideAnOpenIsRefused)
{
    KhbvContext* context = KhbvCreateContext(3);
    KhbvInitResources(context);
    KhbvSetCanvasUpdatedCallback(context, OnUpdated);
    destroyFromCallback = context;
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    ASSERT_FALSE(heard.empty()) << "the callback ran during the open";
    EXPECT_TRUE(Registered(context));
    EXPECT_EQ(KhbvGetOpenMode(context) & KhbvContext::kDataOpen, KhbvContext::kDataOpen);
    destroyFromCallback = nullptr;
    KhbvDestroyContext(context);   // once the open has returned it goes
    EXPECT_FALSE(Registered(context));
}
