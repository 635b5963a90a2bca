// The board resource files and the vector-font combination table.
#include "geometry/kgeo_font_table.h"
#include "viewer/core/resource/kbrd_font_combi_table.h"
#include "viewer/core/resource/kbrd_resource.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes small resource files into the numbered places of a test environment, lets the board,
// library and vector-font readers find them, and checks the values they store. The board tables
// and ranges go through parsed(), which uses place 0; tests of the search order write to the
// places themselves. The expected values show what becomes of input that is out of range, unknown
// or absent. text() turns a null string into an empty one, since a std::string must not be built
// from null.
std::string text(const KString& s) { return s.Text() != nullptr ? s.Text() : ""; }

// A second call with the same environment replaces the file of the first, while the resource
// returned earlier is a separate object. A failed read is reported with EXPECT, as ASSERT cannot
// be used in a function that returns a value; the caller gets the object either way.
std::unique_ptr<KbrdResource> parsed(HbvTestEnvironment& env, const std::string& rsc)
{
    env.WriteUserFile(0, "board.rsc", rsc);
    auto resource = std::make_unique<KbrdResource>();
    EXPECT_EQ(resource->ReadBoardRsc(), 1);
    return resource;
}

}  // namespace

TEST(KbrdBoardUnit, UnitWordsAreCaseSensitive)
{
    const struct {
        const char* line;
        int unit;
    } cases[] = {{"unit : inch\n", 1}, {"unit : Inch\n", 0}, {"unit : mil\n", 2}, {"unit : micron\n", 3},
                 {"unit : -\n", 0}, {"", 0}};
    for (const auto& c : cases) {
        // A new environment for each case keeps the file of one case from being found by the next.
        HbvTestEnvironment env;
        env.WriteUserFile(0, "board.rsc", c.line);
        EXPECT_EQ(KbrdBoardUnit(), c.unit) << c.line;
    }
    HbvTestEnvironment env;
    EXPECT_EQ(KbrdBoardUnit(), 0);   // no board.rsc anywhere
}

TEST(KbrdBoardUnit, FirstFoundFileWinsEvenWhenUnreadable)
{
    // The super-user reads a file whatever its mode, so the chmod below would have no effect and
    // the unit would be 1.
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not stop the super-user";
    HbvTestEnvironment env;
    const std::string home = env.WriteUserFile(0, "board.rsc", "unit : inch\n");
    env.WriteUserFile(2, "board.rsc", "unit : mil\n");
    ASSERT_EQ(chmod(home.c_str(), 0), 0);
    // The search stops at the file in place 0 because it exists; going on to place 2 would give 2.
    EXPECT_EQ(KbrdBoardUnit(), 0);
}

TEST(KbrdResource, RangesAndChoices)
{
    HbvTestEnvironment env;
    const auto owned = parsed(env,
                            "zoomRatio : 0.25\npanRatio : 0.5\nprecision : 7\ntrapSize : 0\nundoSize : 4\n"
                            "CompactCondition : inquire\ntermSizeForView : 5000\nmarkerFlagSize : 7\n"
                            "modifiedErrorMarkAliveStatColor : 152\napprovedErrorMarkDeadStatColor : 9\n"
                            "photoErrorSurface : ADDASITIS\nclrLndDrawMode : Solid\ndecouplingDistance : 20000\n"
                            "boardDiffAnalyzeFilePrefix : elevenchars\nunclineMode : simple\niconBar : off\n");
    const KbrdResource& r = *owned;
    EXPECT_DOUBLE_EQ(r.zoomRatio, 0.7);   // 0.25 is below the accepted range
    EXPECT_DOUBLE_EQ(r.panRatio, 0.5);
    EXPECT_EQ(r.precision, 3);           // 7 only with KUE_HIGH_PRECISION
    EXPECT_EQ(r.trapSize, 10);
    EXPECT_EQ(r.undoSize, 4);
    EXPECT_EQ(r.compactCondition, -1);
    // 5000 is too large and comes out as 1000.
    EXPECT_EQ(r.termSizeForView, 1000);
    // The marker sizes share one array, in which markerFlagSize has slot 5.
    EXPECT_EQ(r.markerSizes[5], 7);
    // Colour 152 is not taken over and slot 0 holds 1, while the 9 given for slot 4 is kept.
    EXPECT_EQ(r.errorMarkColours[0], 1);
    EXPECT_EQ(r.errorMarkColours[4], 9);
    EXPECT_EQ(r.photoErrorSurface, 2);
    EXPECT_EQ(r.clrLndDrawMode, 0);
    EXPECT_EQ(r.decouplingDistance, 0.0);
    // The name given has 11 characters and is not accepted, so the field holds "bdiff".
    EXPECT_EQ(text(r.boardDiffAnalyzeFilePrefix), "bdiff");
    // One comparison checks two bits: bit 10 must be set and bit 7 clear.
    EXPECT_EQ(r.flags & (1u << 10 | 1u << 7), 1u << 10);
    EXPECT_EQ(r.flags & (1u << 6), 0u);
    EXPECT_NE(r.flags & (1u << 4), 0u);   // coordLocation missing: set
    EXPECT_NE(r.flags & (1u << 27), 0u);  // rebuildENet missing: set

    // The variable is set before another resource is read, and the same 7 that gave 3 above is now
    // kept.
    env.Set("KUE_HIGH_PRECISION", "ON");
    EXPECT_EQ(parsed(env, "precision : 7\n")->precision, 7);
}

TEST(KbrdResource, Tables)
{
    HbvTestEnvironment env;
    const auto owned = parsed(env,
                            "hatchTable 4 {\n 1 h1 2 -5\n 2 h2 2000 360\n 3 h3 50 400\n 0 bad 1 1\n}\n"
                            "uneditableLayer 3 {\n d-con WIR1 incomp\n SYS \"\" ALL\n x y ALL\n n SILK all\n}\n"
                            "layerSettingsColumns 2 {\n Color 3\n priority 13\n}\n"
                            "fontTable_MSwindows_Eng 2 {\n 7 \"Mono/10/Normal\"\n 8 \"X/1/Bold\"\n}\n");
    const KbrdResource& r = *owned;
    // Row 1 gives pitch 2 and angle -5, which are stored as 5 and 0.
    EXPECT_EQ(r.hatchPitch[1], 5);
    EXPECT_EQ(r.hatchAngle[1], 0);
    EXPECT_EQ(r.hatchPitch[2], 1000);
    // 360 becomes 0, but 400 in row 3 becomes 359 and not 40: an angle beyond a full turn is
    // limited, not wrapped.
    EXPECT_EQ(r.hatchAngle[2], 0);
    EXPECT_EQ(r.hatchAngle[3], 359);
    // Rows count from 1, so the row numbered 0 leaves no name behind.
    EXPECT_EQ(text(r.hatches[0]), "");
    // Two of the four rows are kept although the header says 3, so the declared size does not tell
    // how many entries result.
    ASSERT_EQ(r.uneditableLayers.size(), 2u);
    EXPECT_EQ(r.uneditableLayers[0].layerClass, 1);
    EXPECT_EQ(r.uneditableLayers[0].documentation, 1);
    EXPECT_EQ(r.uneditableLayers[0].scope, 2);
    EXPECT_EQ(r.uneditableLayers[1].layerClass, 2);
    // The column's name selects the slot and the number is the value: Color 3 puts 3 into slot 2.
    EXPECT_EQ(r.layerSettingsColumns[2], 3);
    EXPECT_EQ(r.layerSettingsColumns[13], 13);
    EXPECT_EQ(text(r.fonts[7]), "Mono/10/Normal");
    // Font 1 is not in the table and keeps its built-in value; the table replaces single entries,
    // not the whole list.
    EXPECT_EQ(text(r.fonts[1]), "Lucida Console/14/Bold");
}

TEST(KbrdResource, AnInvalidHoleLabelEmptiesEveryLabel)
{
    HbvTestEnvironment env;
    std::unique_ptr<KbrdResource> good = parsed(env, "holeTextLabel {\n ( holeDia DIA )\n ( PAD P )\n}\n");
    EXPECT_EQ(text(good->holeLabels[1]), "DIA");
    EXPECT_EQ(text(good->holeLabels[28]), "P");
    std::unique_ptr<KbrdResource> bad = parsed(env, "holeTextLabel {\n ( holeDia DIA )\n ( pad \"a|b\" )\n}\n");
    // The bar in "a|b" is an invalid character, and the valid DIA label is lost along with it.
    EXPECT_EQ(text(bad->holeLabels[1]), "");
}

TEST(KbrdHasInvalidChar, Cases)
{
    // A byte such as \x87 does not settle the matter alone: followed by \x40 it is invalid,
    // followed by \xa0 it is valid. The empty text counts as valid.
    const struct {
        const char* text;
        int invalid;
    } cases[] = {{"ABC", 0}, {"a|b", 1}, {"tab\there", 1}, {"\x7f", 1}, {"\x87\x40", 1}, {"\x87\xa0", 0},
                 {"\xed\x40", 1}, {"\x88\x9f", 0}, {"\xf5\x40", 1}, {"\xff", 1}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KbrdHasInvalidChar(c.text), c.invalid) << c.text;
}

TEST(KbrdLibraryResource, ListsByEitherSpelling)
{
    HbvTestEnvironment env;
    // One list is written as a single value, the other as a block whose header says 1 but which
    // holds two rows; both rows are expected.
    env.WriteUserFile(1, "library.rsc", "Part : parts\nfootprint 1 {\n f1\n f2\n}\n");
    KbrdResource resource;
    ASSERT_EQ(resource.OpenLibraryRsc(), 1);
    // The place found counts from 1, so the file written to place 1 is reported as 2.
    EXPECT_EQ(resource.library->FoundPlace(), 2);
    EXPECT_EQ(resource.library->List(KbrdLibraryResource::Part).Count(), 1);
    EXPECT_EQ(resource.library->List(KbrdLibraryResource::Footprint).Count(), 2);
}

TEST(KbrdFontCombiTable, FromTheFirstFileThatHoldsTheTable)
{
    HbvTestEnvironment env;
    env.WriteUserFile(0, "vecfonttbl.rsc", "other : 1\n");   // no table: the next place is tried
    env.WriteUserFile(1, "vecfonttbl.rsc", "vectorFontTable 2 {\n kafont kkfont\n 3 -\n nosuchfont 100\n}\n");
    KbrdFontCombiTable table;
    // Three rows make four entries: the rows start at index 1, behind an entry 0 that the file
    // does not contain.
    ASSERT_EQ(table.EntryCount(), 4);
    EXPECT_EQ(table.EntryAt(0).singleByteNumber, -1);
    // A row may give a name or a number and the other half is looked up: kafont yields 1 here, and
    // 3 yields kafont0 in the next row.
    EXPECT_EQ(table.EntryAt(1).singleByteNumber, 1);
    EXPECT_EQ(text(table.EntryAt(1).doubleByteName), "kkfont");
    EXPECT_EQ(table.EntryAt(2).singleByteNumber, 3);
    EXPECT_EQ(text(table.EntryAt(2).singleByteName), "kafont0");
    EXPECT_EQ(table.EntryAt(2).doubleByteNumber, -1);
    // A name that is not known stays in the entry, with -1 as its number.
    EXPECT_EQ(table.EntryAt(3).singleByteNumber, -1);
    EXPECT_EQ(text(table.EntryAt(3).singleByteName), "nosuchfont");
}

TEST(KbrdFontCombiTable, BuiltInTableFollowsTheSystemLanguage)
{
    HbvTestEnvironment env;
    // The language has to be set before the table is constructed. With no vecfonttbl.rsc in the
    // environment, the built-in entries are used.
    env.Set("LANG", "korean");
    KbrdFontCombiTable table;
    ASSERT_EQ(table.EntryCount(), 11);
    EXPECT_EQ(table.EntryAt(0).singleByteNumber, 0);
    EXPECT_EQ(table.EntryAt(10).doubleByteNumber, 200);
    EXPECT_EQ(text(table.EntryAt(10).doubleByteName), "khangul");
    EXPECT_EQ(text(table.EntryAt(4).singleByteName), "_kafont0");
}

TEST(KbrdFontCombiTable, NameQueriesByRange)
{
    HbvTestEnvironment env;
    KbrdFontCombiTable table;
    // 100 belongs to the double-byte fonts, where it names kkfont below, so the single-byte query
    // gives null.
    EXPECT_EQ(table.SingleByteFontName(100), nullptr);
    EXPECT_EQ(table.SingleByteFontName(1100), nullptr);
    EXPECT_EQ(table.SingleByteFontName(0), nullptr);
    EXPECT_EQ(table.DoubleByteFontName(99), nullptr);
    ASSERT_NE(table.SingleByteFontName(1), nullptr);
    EXPECT_STREQ(table.SingleByteFontName(1), "kafont");
    EXPECT_STREQ(table.DoubleByteFontName(100), "kkfont");
    EXPECT_EQ(table.SingleByteFontName(1001), nullptr);   // asks the font table, which has no 1001
}
