// A text drawn through a mode's text entry when memory runs out inside it: the exception that escapes
// leaves the mode's batch closed, so that the next figure of the mode is written whole.
#include "drawmodes/kpat_dsm_draw.h"

#include <memory>
#include <new>
#include <string>

#include "drawmodes/tests/drawmodes_test_support.h"
#include "drawmodes/tests/exhaustion/large_failures.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_vector_text.h"
#include "geometry/tests/font_test_dir.h"

namespace {

using TextExhaustion = DrawModesTest;

TEST_F(TextExhaustion, AnExceptionOutOfATextLeavesTheBatchClosed)
{
    const FontTestDir dir;
    const auto font = std::make_unique<KgeoFont>(
        dir.Write("demo.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont())).c_str(), 1, 1);
    const KgeoVectorText reversed({1000, 2000}, "III", 1600, 1600, 400, 200, 0, 0, 800, 1, 200, 60, 0, 0);
    const KgeoOblong oblong(KgeoPoint{0, 0}, KgeoPoint{1000, 0}, 100);
    KpatDsmDraw mode;
    mode.SetDefaultFonts(font.get(), font.get());
    mode.DrawOblong(oblong);
    const std::string alone = Kinds();
    bool threw = false;
    try {
        const LargeFailures failures(1, 1);
        mode.DrawText(reversed);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    ASSERT_TRUE(threw) << "an allocation of the text throws";
    EXPECT_EQ(mode.BatchFlag(), 0);
    mode.DrawOblong(oblong);
    EXPECT_EQ(Kinds(), alone) << "the next figure alone in the stream";
}

}  // namespace
