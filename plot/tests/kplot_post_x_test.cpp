// The preview post: the Scheme texts that open a plot window, the canvas of the window's number, the
// records it adds to the canvas's display list (the paper's border first, pens wrapping past 151, the
// drawing pen of line mode 1) and the failures of a window that cannot be made.
#include "plot/kplot_post_x.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "plot/kplot_canvas.h"
#include "scheme/ksch_runtime.h"
#include "scheme/tests/support/ksch_test_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TestCanvas : public KplotCanvas {
public:
    KgrContext* Context() override { return &context; }
    KgrDevice* Device() override { return nullptr; }
    void SetExposeCallback(std::function<void(const KgeoBox&)> callback) override { expose = std::move(callback); }

    KgrContext context;
    std::function<void(const KgeoBox&)> expose;
};

// The plot-window module as these tests provide it: window 7, whose canvas is the registered number.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(KschInitRuntime(), 1);
        ASSERT_EQ(KschRegisterTestPrimitives(), 1);
        number = KplotRegisterCanvas(&canvas);
        std::string value;
        ASSERT_TRUE(KplotEvalScheme("(define (klocal-load symbol path) #t)", value));
        ASSERT_TRUE(KplotEvalScheme("(define (kplot-window op . args) (if (eq? op 'new) 7 (if (eq? (car (cdr args)) 'context) " +
                                        std::to_string(number) + " #t)))",
                                    value));
    }
    void TearDown() override
    {
        KplotUnregisterCanvas(number);
        KschShutdownRuntime();
    }
    // The kinds of the records under the keys (1, 1), in order.
    std::vector<int> Records()
    {
        std::vector<int> kinds;
        KgrDisplayList* list = canvas.context.DisplayList();
        const KgrDisplayNode* node = list != nullptr ? list->FindNode2(1, 1) : nullptr;
        for (const KgrDisplayEntry* e = node != nullptr ? node->firstEntry : nullptr; e != nullptr; e = e->next)
            kinds.push_back(e->words[0] & 0x7f);
        return kinds;
    }

    TestCanvas canvas;
    int number = 0;
};

} // namespace

TEST_F(PreviewTest, OpensAWindowAndDrawsThePaperBorder)
{
    KplotPostX post;
    ASSERT_EQ(post.Open({0, 0}), 1);
    EXPECT_EQ(post.WindowNumber(), 7);
    EXPECT_EQ(post.Canvas(), &canvas);
    EXPECT_TRUE(static_cast<bool>(canvas.expose));
    const std::vector<int> opened = Records();
    ASSERT_EQ(opened.size(), 5u);   // a pen record, then four border lines
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(opened[1], opened[4]);
    EXPECT_EQ(post.DrawLine(KgeoLine({0, 0}, {10, 10})), 1);
    EXPECT_EQ(post.DrawCircle(KgeoCircle()), 1);
    EXPECT_EQ(Records().size(), 7u);
    EXPECT_EQ(post.Close(), 1);
}

TEST_F(PreviewTest, PensAndLineModes)
{
    KplotPostX post;
    ASSERT_EQ(post.Open({100, 100}), 1);
    post.SetFillPattern(7);    // not a drawing mode: nothing
    EXPECT_EQ(Records().size(), 5u);
    post.SetFillPattern(4);    // a fill-pattern record
    EXPECT_EQ(Records().size(), 6u);
    post.SetLineMode(1);
    post.SetPen(5);
    post.SetLineMode(2);
    EXPECT_EQ(Records().size(), 9u);
    post.SetPen(300);          // wraps to 149
    post.SetPen(152);          // wraps to 1
    EXPECT_EQ(Records().size(), 11u);
}

TEST_F(PreviewTest, AWindowThatCannotBeMadeDrawsNothing)
{
    std::string value;
    ASSERT_TRUE(KplotEvalScheme("(define (kplot-window op . args) (car '()))", value));
    KplotPostX post;
    EXPECT_EQ(post.Open({100, 100}), 0);
    EXPECT_EQ(post.Canvas(), nullptr);
    EXPECT_EQ(post.DrawLine(KgeoLine({0, 0}, {10, 10})), 0);
}
