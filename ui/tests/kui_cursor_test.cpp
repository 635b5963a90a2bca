// UI cursors: standard shapes and copies, colours from names, styles or the session's defaults, bitmap
// cursors and their copies, and who deletes the toolkit cursor. Also the closing of UI windows.
#include "toolkit/ktk_bitmap.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_cursor.h"
#include "ui/kui_window.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

namespace {

int redOf(KuiColor* c)
{
    int r = 0, g = 0, b = 0;
    c->GetRGB(r, g, b);
    return r;
}

}  // namespace

TEST_F(UiTest, StandardCursorsAndTheirCopies)
{
    StartSession();
    auto* wait = new KuiCursorStandard(3);
    wait->AddRef();
    ASSERT_NE(wait->GetToolkitCursor(), nullptr);
    EXPECT_EQ(wait->GetToolkitCursor()->GetCursorKind(), KtkCursorWait);
    auto* copy = new KuiCursorStandard(*wait);
    copy->AddRef();
    EXPECT_EQ(copy->Kind(), 3);
    EXPECT_NE(copy->GetToolkitCursor(), wait->GetToolkitCursor());
    auto* odd = new KuiCursorStandard(9);
    EXPECT_EQ(odd->GetToolkitCursor(), nullptr);
    EXPECT_EQ(odd->IsA(KuiCursor::kTypeName), 1);
    EXPECT_EQ(odd->IsA(KuiCursorBitmap::kTypeName), 0);
    delete odd;
    copy->Release();

    // The toolkit keeps the cursor it made current: releasing the UI cursor leaves it alive.
    toolkit->SwapCursor(wait->GetToolkitCursor());
    KtkCursor* kept = wait->GetToolkitCursor();
    wait->Release();
    EXPECT_EQ(static_cast<KtkCursor*>(toolkit->GetCurrentCursor()), kept);
    EXPECT_EQ(kept->GetCursorKind(), KtkCursorWait);
}

TEST_F(UiTest, CursorColoursComeFromNamesStylesOrTheSessionDefaults)
{
    WriteFile("ksys/kui.rsc", "Attribute foreground color\nAttribute background color\n"
                              "SetGui mswindows\nSetStyle Global\ncursor.foreground blue\n");
    StartSession();
    KuiCursorStandard styled(1);
    EXPECT_EQ(redOf(styled.GetForeground()), 0);   // blue from the style
    EXPECT_EQ(redOf(styled.GetBackground()), 10 * 257);   // declared, not set: completed with the default foreground
    KuiEndSession();
    std::filesystem::remove(env.Directory() + "/ksys/kui.rsc");
    StartSession();
    KuiCursorStandard plain(1);
    EXPECT_EQ(redOf(plain.GetForeground()), 10 * 257);   // no style: the session's default colours
    EXPECT_EQ(redOf(plain.GetBackground()), 20 * 257);

    auto* image = new KuiBitmap;
    auto* named = new KuiCursorBitmap(image, nullptr, "red", "");
    named->AddRef();
    EXPECT_EQ(image->RefCount(), 1);
    ASSERT_NE(named->GetToolkitCursor(), nullptr);
    EXPECT_EQ(named->GetToolkitCursor()->GetCursorKind(), KtkCursorUser);
    EXPECT_NE(named->GetToolkitCursor()->GetImage(), nullptr);
    EXPECT_EQ(named->GetToolkitCursor()->GetMask(), nullptr);
    auto* copy = new KuiCursorBitmap(*named);
    copy->AddRef();
    EXPECT_EQ(image->RefCount(), 2);
    EXPECT_STREQ(copy->GetForeground()->Name().Text(), "red");
    EXPECT_EQ(copy->GetBackground()->Name().Length(), 0);   // taken from the style again
    EXPECT_EQ(redOf(copy->GetBackground()), 20 * 257);
    copy->Release();
    named->Release();
}

namespace {

// A window that is open (holding itself) and writes its closing into a shared log.
class OpenWindow : public KuiAppWindow {
public:
    OpenWindow(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name))
    {
        HoldWhileShown();
    }
    void Close() override
    {
        log_.push_back("close " + name_);
        KuiAppWindow::Close();
    }
    void RefreshCursor() override
    {
        log_.push_back("refresh " + name_);
        KuiAppWindow::RefreshCursor();
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class OpenChild : public KuiWindow {
public:
    OpenChild(KuiWindow* parent, std::vector<std::string>& log, std::string name)
        : KuiWindow(parent), log_(log), name_(std::move(name))
    {
        HoldWhileShown();
    }
    void Close() override
    {
        log_.push_back("close " + name_);
        KuiWindow::Close();
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace

TEST_F(UiTest, QuittingClosesWindowsLastFirstEachAfterItsChildren)
{
    StartSession();
    std::vector<std::string> log;
    auto* first = new OpenWindow(log, "first");
    auto* second = new OpenWindow(log, "second");
    new OpenChild(second, log, "child a");
    new OpenChild(second, log, "child b");
    EXPECT_EQ(second->ChildCount(), 2);
    KuiGetSession()->SetCursor(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"refresh first", "refresh second"}));
    log.clear();
    KuiGetSession()->Quit();
    EXPECT_EQ(log, (std::vector<std::string>{"close child b", "close child a", "close second", "close first"}));
    EXPECT_EQ(KuiAppWindowList().Count(), 0);   // each let go of itself when it closed
    (void)first;
}
