// fontconfig is shared by everything in a process: another user (a GUI toolkit's font database) may still
// hold fonts from its caches when the process ends, and our font matching must leave its teardown alone.
#include "platform/gdi/gdi_font.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

FcPattern* heldByAnotherUser = nullptr;   // reachable to the end, as a toolkit's font database keeps it

} // namespace

TEST(GdiFontDeathTest, ProcessEndsCleanlyWhileAnotherUserHoldsAFontconfigCache)
{
    EXPECT_EXIT(
        {
            // A pattern of the system font set lives in a cache file; referencing it holds the cache.
            FcInit();
            FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
            if (system && system->nfont > 0) {
                heldByAnotherUser = system->fonts[0];
                FcPatternReference(heldByAnotherUser);
            }
            GdiFont::Create({"DejaVu Sans", 12, false, false, GdiCharset::SingleByte});
            std::exit(heldByAnotherUser ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
