// Pen, palette and colour tables: defaults, reading by row position, the setters' rules, loading on first
// use, and each file written and read back to the same text; the typed slot tables of the manager.
#include "plot/manager/kplm_color_table.h"
#include "plot/manager/kplm_palette_table.h"
#include "plot/manager/kplm_pen_table.h"
#include "plot/manager/kplm_tables.h"

#include "graphics/kgr_color_resource.h"
#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

// Checks the pen, palette and colour tables and the slot table through their public calls, where
// setters and lookups answer 1 for accepted or found and 0 for refused. A last constructor
// argument of 1 starts a table from its defaults, while 0 reads the named file from ksys/etc.
// PlmSetup has to exist before such a read, because it points KLOCALROOT at the temporary tree.
// Round trips write one table to text, store that text as a file, read it into a second table and
// compare the second table's text with the first.
TEST(KplmPenTable, DefaultsRowsAndRules)
{
    PlmSetup setup;
    KplmPenTable fresh("p.plp", "post1", 2, 1);
    int palette = 0;
    float width = 0.0f;
    // Pen numbers run from 0 to 1024 inclusive, so 1024 still answers with its defaults and 1025
    // is refused.
    EXPECT_EQ(fresh.GetPen(1024, &palette, &width), 1);
    EXPECT_EQ(palette, 1);
    EXPECT_FLOAT_EQ(width, 0.08f);
    EXPECT_EQ(fresh.GetPen(1025, &palette, &width), 0);
    // Zero is a legal width; only below zero does the setter refuse.
    EXPECT_EQ(fresh.SetWidth(3, 0.0f), 1);
    EXPECT_EQ(fresh.SetWidth(3, -0.5f), 0);
    KFloatArray widths;
    widths.Add(0.2f);
    widths.Add(-1.0f);
    // The array index is the pen number, so -1.0 falls on pen 1, which keeps its default 0.08.
    fresh.SetWidths(widths);
    fresh.GetWidth(1, &width);
    EXPECT_FLOAT_EQ(width, 0.08f);
    EXPECT_EQ(fresh.SetFormatCode(10), 1);
    // Whether a table has a file follows from its format code: 10 has one, 1 has none, and 11 is
    // refused.
    EXPECT_EQ(fresh.HasNoFile(), 0);
    EXPECT_EQ(fresh.SetFormatCode(1), 1);
    EXPECT_EQ(fresh.HasNoFile(), 1);
    EXPECT_EQ(fresh.SetFormatCode(11), 0);

    // The row position is the pen number; pens past the rows keep their defaults.
    setup.Write("ksys/etc/p.plp", "PEN 3 {\n 7 3 0.3\n 1 4 0.5\n}\n");
    KplmPenTable read("p.plp", "post1", 2, 0);
    EXPECT_EQ(read.IsFound(), 1);
    // The first row is labelled 7 in the file, yet its values 3 and 0.3 land on pen 0.
    read.GetPen(0, &palette, &width);
    EXPECT_EQ(palette, 3);
    EXPECT_FLOAT_EQ(width, 0.3f);
    // The header announces three rows but only two follow, so pen 2 stays at its default.
    read.GetPen(2, &palette, &width);
    EXPECT_EQ(palette, 1);
    EXPECT_FLOAT_EQ(width, 0.08f);

    // A table without a file keeps its defaults and tries again later.
    KplmPenTable missing("none.plp", "post1", 2, 0);
    EXPECT_EQ(missing.IsFound(), 0);
    EXPECT_EQ(missing.EnsureLoaded(), 0);
}

TEST(KplmPenTable, FileRoundTrip)
{
    PlmSetup setup;
    KplmPenTable table("p.plp", "post1", 2, 1);
    table.SetPen(1, 5, 0.25f);
    const std::string text = Written(table);
    EXPECT_NE(text.find("#     Pen_No : Palette_No : Pen_Width\nPEN 3 {\n\t0\t1\t0.08\n\t1\t5\t0.25\n"),
              std::string::npos);
    // The expected tail is exactly 15 characters long, newlines included; changing the default
    // width's text changes that length too.
    EXPECT_EQ(text.substr(text.size() - 15), "\t1024\t1\t0.08\n}\n");
    setup.Write("ksys/etc/p.plp", text);
    KplmPenTable again("p.plp", "post1", 2, 0);
    EXPECT_EQ(Written(again), text);
}

TEST(KplmPaletteTable, RulesAndBothForms)
{
    PlmSetup setup;
    KplmPaletteTable table("p.plt", "post1", 6, 1);
    EXPECT_EQ(table.SetRed(0, 256), 0);
    EXPECT_EQ(table.SetRed(0, 255), 1);
    KplmIntArray reds;
    for (int v : {300, -1, 20})
        reds.Add(v);
    // Entries are judged one by one: 300 and -1 are left out, so red 0 stays 0, while 20 reaches
    // palette 2.
    table.SetRedTable(reds);
    int r = -1, g = -1, b = -1;
    EXPECT_EQ(table.GetRGB(2, &r, &g, &b), 1);
    EXPECT_EQ(r, 20);
    EXPECT_EQ(table.GetRed(0, &r), 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(table.GetRed(1025, &r), 0);
    // A single component above 255 is enough to refuse the whole call.
    EXPECT_EQ(table.SetYMCK(3, 1, 2, 3, 256), 0);
    EXPECT_EQ(table.SetYMCK(3, 1, 2, 3, 4), 1);

    // DSCAN writes the five-column form; read back by another format it fills yellow to black.
    const std::string dscan = Written(table);
    EXPECT_NE(dscan.find("PALETTE  5  {\n\t0\t0\t0\t0\t0\n"), std::string::npos);
    EXPECT_NE(dscan.find("\t3\t1\t2\t3\t4\n"), std::string::npos);
    setup.Write("ksys/etc/p.plt", dscan);
    KplmPaletteTable other("p.plt", "post1", 2, 0);
    int y = 0, m = 0, c = 0, k = 0;
    // The table has format code 2, but the file's own header, PALETTE 5, decides how its columns
    // are read.
    other.GetYMCK(3, &y, &m, &c, &k);
    EXPECT_EQ(k, 4);
    // Writing goes by the table's own format code instead, so the same data now comes out in four
    // columns.
    const std::string rgb = Written(other);
    EXPECT_NE(rgb.find("PALETTE  4  {\n\t0\t0\t0\t0\n"), std::string::npos);

    // The reader stores what the file holds, out-of-range values included; the text comes back equal.
    setup.Write("ksys/etc/q.plt", "PALETTE 4 {\n 0 300 1 2\n}\n");
    KplmPaletteTable raw("q.plt", "post1", 2, 0);
    raw.GetRed(0, &r);
    // SetRed would refuse 300; the reader must not apply that rule.
    EXPECT_EQ(r, 300);
    setup.Write("ksys/etc/q.plt", rgb);
    KplmPaletteTable again("q.plt", "post1", 2, 0);
    EXPECT_EQ(Written(again), rgb);
}

// Members are built in declaration order, so setup must stay above resource: the root and its
// color.rsc are then in place before the colour resource is created.
class KplmColorTableTest : public ::testing::Test {
protected:
    PlmSetup setup;
    KgrColorResource resource{nullptr, "KPCB"};
};

TEST_F(KplmColorTableTest, NewTableHoldsBaseAndUserColours)
{
    KplmColorTable table("c.plc", "post1", "HP-GL", &resource, 1);
    const KStringArray names = table.ColorNames();
    // 24 base colours plus 128 user colours make 152, so user colour n sits at index 23 + n.
    ASSERT_EQ(names.Count(), 152);
    EXPECT_STREQ(names[0].Text(), "white");
    EXPECT_STREQ(names[23].Text(), "black");
    EXPECT_STREQ(names[24].Text(), "$UserColor1");
    EXPECT_STREQ(names[151].Text(), "$UserColor128");
    EXPECT_STREQ(table.ColorNameOf(24).Text(), "$UserColor1");
    EXPECT_STREQ(table.ColorNameOf(151).Text(), "$UserColor128");
    EXPECT_STREQ(table.ColorNameOf(152).Text(), "");
    int pen = 0;
    // Colour names are matched without regard to case: the resource spells this one "red".
    EXPECT_EQ(table.GetPenByName("Red", &pen), 1);
    EXPECT_EQ(pen, 1);
    int palette = 0;
    // A failed lookup still writes its outputs: palette goes from 0 to 1.
    EXPECT_EQ(table.GetNumbersByName("nothing", &pen, &palette), 0);
    EXPECT_EQ(pen, 1);
    EXPECT_EQ(palette, 1);
    KplmIntArray shorter;
    // One entry short of the 152 colours, which is enough for the whole array to be refused.
    shorter.SetSize(151);
    EXPECT_EQ(table.SetPenNumbers(shorter), 0);
    EXPECT_EQ(table.SetFormatName("hp-gl"), 0);
    EXPECT_EQ(table.SetFormatName("GDI"), 1);
}

TEST_F(KplmColorTableTest, ResourceSpellingWinsAndFileRowsTakeTheirPositions)
{
    std::string colours = setup.Read("ksys/info/color.rsc");
    // "white", a tab and "white" are 11 characters, so the replacement keeps the rest of the row
    // intact.
    colours.replace(colours.find("white\twhite"), 11, "WHITE\tWHITE");
    setup.Write("ksys/info/color.rsc", colours);
    // A second resource is created after the rewrite, since the fixture's own was built before it.
    KgrColorResource upper(nullptr, "KPCB");
    KplmColorTable renamed("c.plc", "post1", "HP-GL", &upper, 1);
    EXPECT_STREQ(renamed.ColorNames()[0].Text(), "WHITE");
    EXPECT_EQ(renamed.ColorNames().Count(), 152);

    // A first row naming "black": position 0 becomes black and the base black at 23 is dropped.
    setup.Write("ksys/etc/c.plc", "HP-GL 3 {\n \"black\" 2 -5\n}\n");
    KplmColorTable read("c.plc", "post1", "HP-GL", &upper, 0);
    const KStringArray names = read.ColorNames();
    EXPECT_STREQ(names[0].Text(), "black");
    int pen = 0, palette = 0;
    EXPECT_EQ(read.GetNumbersByName("BLACK", &pen, &palette), 1);
    EXPECT_EQ(pen, 2);
    EXPECT_EQ(palette, 1);   // a negative number in the file reads as 1
    // Counting over the whole list shows that the file's row replaced the base entry instead of
    // adding a duplicate.
    int blacks = 0;
    for (int i = 0; i < names.Count(); ++i)
        blacks += KplmNamesEqualNoCase(names[i].Text(), "black");
    EXPECT_EQ(blacks, 1);
}

TEST_F(KplmColorTableTest, FileRoundTrip)
{
    KplmColorTable table("c.plc", "post1", "HP-GL/2", &resource, 1);
    // White is the first row, so its new numbers must appear directly after the header.
    table.SetNumbersByName("white", 2, 5);
    const std::string text = Written(table);
    EXPECT_NE(text.find("#\tColor :     Pen_No     : Palette_No\nHP-GL/2   3   {\n\t\"white\"\t\t2\t\t5\n"),
              std::string::npos);
    setup.Write("ksys/etc/c.plc", text);
    KplmColorTable again("c.plc", "post1", "HP-GL/2", &resource, 0);
    EXPECT_EQ(Written(again), text);
}

TEST(KplmTable, InsertAfterAndQuickSort)
{
    // The slots hold the addresses of these locals, so sorting moves pointers and leaves the
    // values where they are.
    int a = 3, b = 1, c = 2;
    KplmTable<int> table;
    // An empty table has no slot 0 to insert after.
    EXPECT_EQ(table.InsertAfter(0, &a), 0);
    // Assigning through At creates the slot, which brings the count to 2 before the insertions
    // below.
    table.At(0) = &a;
    table.At(1) = &b;
    EXPECT_EQ(table.InsertAfter(1, &c), 1);   // at count - 1: appends
    // The count is now 3, so the last valid index is 2.
    EXPECT_EQ(table.InsertAfter(3, &c), 0);
    EXPECT_EQ(table.InsertAfter(-1, &c), 0);
    // The comparison receives the addresses of slots, not of values, hence the double dereference;
    // 3, 1, 2 becomes 1, 2, 3.
    table.QuickSort([](const void* x, const void* y) {
        return **static_cast<int* const*>(x) - **static_cast<int* const*>(y);
    });
    EXPECT_EQ(*table.Get(0), 1);
    EXPECT_EQ(*table.Get(2), 3);
    KplmTable<int> empty;
    empty.QuickSort(nullptr);   // no storage: nothing to do
    EXPECT_EQ(empty.Count(), 0);
}
