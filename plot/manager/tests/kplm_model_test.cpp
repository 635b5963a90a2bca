// Plotter models: the keys of a model file by kind and word list, the stand-in for GDImodel.plm, the
// setters' rules, and the file written exactly and read back to the same text.
#include "plot/manager/kplm_model.h"

#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

namespace {

// Adds the values one by one in the given order; the setter tests below depend on position, so
// neither order nor duplicates may change here.
KplmIntArray Ints(std::initializer_list<int> values)
{
    KplmIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Joins the elements with commas so that one string comparison checks count, order and values: 4
// and 2 give "4,2", and an empty array gives an empty string.
std::string Text(const KplmIntArray& a)
{
    std::string out;
    for (int i = 0; i < a.Count(); ++i)
        out += (i ? "," : "") + std::to_string(a[i]);
    return out;
}

} // namespace

TEST(KplmModel, KeysAreReadByKindAndWordList)
{
    PlmSetup setup;
    setup.Write("ksys/etc/m.plm", "PloterType : colorRaster\nFormat : PostScript\nConect {\n LAN\n XonXoff\n}\n"
                                  "Paper : B4\nMargin {\n 1\n 2\n 3\n 4\n}\nOrigin : upLeft\nMinUnit : 1\n"
                                  "Unit : inch\nPenMax : 32\nPaletteMax : 256\nAutoCut : ok\nMerge : maybe\n"
                                  "Arc : x0.1\nPolygon : 500\nRectAngle : no\nFont 3 {\n on Helvetica \"a\\\\b\"\n}\n"
                                  "Rotate180 : on\n");
    // With 0 as the last argument the file is read; with 1 the object is a new model, whose status
    // is 1 even without a file.
    const KplmModel m("m.plm", "post1", 0);
    EXPECT_EQ(m.GetStatus(), 1);
    EXPECT_EQ(m.GetPlotterType(), 2);
    EXPECT_EQ(m.GetFormatCode(), 10);
    // The codes are not sorted: LAN, the first row, gives 4 and XonXoff, the second, gives 2.
    EXPECT_EQ(Text(m.GetConnections()), "4,2");
    EXPECT_EQ(m.GetPaper(), 9);
    EXPECT_EQ(Text(m.GetMargins()), "1,2,3,4");
    EXPECT_EQ(m.GetOrigin(), 3);
    EXPECT_FLOAT_EQ(m.GetMinUnit(), 0.025f);   // an integer is not a real
    EXPECT_EQ(m.GetUnit(), 1);
    EXPECT_EQ(m.GetPenMax(), 32);
    EXPECT_EQ(m.GetPaletteMax(), 256);
    EXPECT_EQ(m.GetAutoCut(), 1);
    EXPECT_EQ(m.GetMerge(), 0);                // a word outside the list changes nothing
    EXPECT_EQ(m.GetArc(), 5);
    // Polygon takes a number as well as a word: 500 is stored as it stands, while the words in
    // ReadEdgeCases end up as 0 or 1.
    EXPECT_EQ(m.GetPolygon(), 500);
    EXPECT_EQ(m.GetRectAngle(), 0);
    EXPECT_EQ(m.GetFontMode(), 1);
    EXPECT_STREQ(m.GetSingleByteFont().Text(), "Helvetica");
    // Two layers of escaping meet here: the C++ literal puts a doubled backslash into the file,
    // and the reader turns it into a single one, leaving three characters.
    EXPECT_STREQ(m.GetDoubleByteFont().Text(), "a\\b");
    EXPECT_EQ(m.GetRotate180(), 1);
}

TEST(KplmModel, ReadEdgeCases)
{
    PlmSetup setup;
    // Expected values for keys that a case does not mention are the defaults, so each row also
    // checks that the rest of the model stays as it was. In the first row the default list
    // "1,2,3,4" is replaced by "1": PARALLEL is kept although SERIAL then fails the read.
    struct Case {
        const char* content;
        int status;
        const char* connections;
        int polygon;
        int fontMode;
        int format;
    } cases[] = {
        {"Conect {\n PARALLEL\n SERIAL\n}\n", 0, "1", 0, 0, 1},      // an unknown connection fails the read
        {"Conect {\n}\n", 1, "", 0, 0, 1},                            // an empty table empties the list
        {"Polygon : ok\n", 1, "1,2,3,4", 1, 0, 1},
        {"Polygon : many\n", 1, "1,2,3,4", 1, 0, 1},
        {"Polygon : no\n", 1, "1,2,3,4", 0, 0, 1},
        {"Font 3 {\n}\n", 1, "1,2,3,4", 0, 0, 1},                      // no row: font mode as it was
        {"Format : GDI\n", 1, "1,2,3,4", 0, 0, 1},                     // the file knows no GDI format
        {"Margin {\n 7\n}\n", 1, "1,2,3,4", 0, 0, 1},                  // a short margin table reads what it has
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case and read by a new model, so nothing carries
        // over from the case before.
        setup.Write("ksys/etc/m.plm", c.content);
        const KplmModel m("m.plm", "post1", 0);
        EXPECT_EQ(m.GetStatus(), c.status) << c.content;
        EXPECT_EQ(Text(m.GetConnections()), c.connections) << c.content;
        EXPECT_EQ(m.GetPolygon(), c.polygon) << c.content;
        EXPECT_EQ(m.GetFontMode(), c.fontMode) << c.content;
        EXPECT_EQ(m.GetFormatCode(), c.format) << c.content;
    }
    // A missing file, and no local root: status 0, except for a new model.
    EXPECT_EQ(KplmModel("none.plm", "p", 0).GetStatus(), 0);
    EXPECT_EQ(KplmModel("none.plm", "p", 1).GetStatus(), 1);
    // m.plm is still on disk from the last case, where it was read with status 1, so the 0 below
    // comes from the absent root alone.
    setup.Set("KLOCALROOT", nullptr);
    EXPECT_EQ(KplmModel("m.plm", "p", 0).GetStatus(), 0);
}

TEST(KplmModel, GdiModelReadsTheHpgl2StandardModel)
{
    PlmSetup setup;
    setup.Write("ksys/etc/HPGL2standardA1.plm", "Paper : A1\nFormat : HP-GL/2\n");
    // GDImodel.plm exists with another paper, so reading it instead of the standard model would
    // show up in the paper code.
    setup.Write("ksys/etc/GDImodel.plm", "Paper : A4\n");
    const KplmModel m("GDImodel.plm", "GDIpost", 0);
    EXPECT_EQ(m.GetPaper(), 2);
    // Paper A1 has code 2, which is also the default, so the paper alone would not prove that a
    // file was read. The format does: a model without a Format key has 1, and HP-GL/2 is 2.
    EXPECT_EQ(m.GetFormatCode(), 2);
}

TEST(KplmModel, SettersKeepTheirRules)
{
    PlmSetup setup;
    KplmModel m("m.plm", "p", 1);
    EXPECT_EQ(m.SetPlotterType(4), 0);
    // Format codes have gaps and are not a range: 30 is accepted, while the smaller 11 is refused.
    EXPECT_EQ(m.SetFormatCode(30), 1);
    EXPECT_EQ(m.SetFormatCode(11), 0);
    // 15 is the last paper code, so 16 and 15 test both sides of the upper bound.
    EXPECT_EQ(m.SetPaper(16), 0);
    EXPECT_EQ(m.SetPaper(15), 1);
    EXPECT_EQ(m.SetArc(7), 0);
    EXPECT_EQ(m.SetMinUnit(-0.1f), 0);
    EXPECT_EQ(m.SetPenMax(-1), 0);
    // The invalid 7 is replaced by 4 rather than dropped, so the list keeps its length and order.
    m.SetConnections(Ints({1, 7, 3}));
    EXPECT_EQ(Text(m.GetConnections()), "1,4,3");
    // The negative second margin becomes 0 and the fifth value is ignored, as a model has four
    // margins.
    m.SetMargins(Ints({5, -2, 3, 4, 9}));
    EXPECT_EQ(Text(m.GetMargins()), "5,0,3,4");
    // With fewer than four values the whole call is ignored: the first two margins do not become
    // 1.
    m.SetMargins(Ints({1, 1}));
    EXPECT_EQ(Text(m.GetMargins()), "5,0,3,4");
}

TEST(KplmModel, FileIsWrittenAndReadBackToTheSameText)
{
    PlmSetup setup;
    KplmModel m("m.plm", "post1", 1);
    m.SetMinUnit(1.0f);
    // A polygon value of 1 is written as the word "ok", not as a number.
    m.SetPolygon(1);
    m.SetArc(3);
    m.SetSingleByteFont("C:\\fonts\\courier");
    m.SetConnections(Ints({3}));
    const std::string text = Written(m);
    const std::string rule(65, '#');
    // The text is compared character by character, so a change of a tab, blank line, comment or
    // key order in the writer fails here. Words stand in quotes and numbers do not. Keys not set
    // above show the defaults, such as 16 pens and paper A1.
    const std::string expected =
        rule + "\n#\n#   FILE PRODUCT   -   MT6400\n#\n#   PLOTER MODEL FILE\n#\n"
        "#               HB-Viewer plotter set-up\n#               written by the plotter manager\n#\n" + rule + "\n"
        "# Type of plotter\nPloterType : \"pen\"\n\n"
        "# Transfer Format\nFormat : \"HP-GL\"\n\n"
        "# Connection Status\nConect {\n\tNETWORK\n}\n\n"
        "# Maximum Paper Size\nPaper : \"A1\"\n\n"
        "# Margin Size\nMargin {\n\t0\n\t0\n\t0\n\t0\n}\n\n"
        "# Origin Point\nOrigin : \"lowLeft\"\n\n"
        "# Minimum Unit\nMinUnit : 1.0\n\n"
        "# Plotter Unit\nUnit : \"milli\"\n\n"
        "# Maximum Pen Number\nPenMax : 16\n\n"
        "# Maximum Palette Number\nPaletteMax : 0\n\n"
        "# Auto-Cut Function\nAutoCut : \"no\"\n\n"
        "# Auto-Layout Function\nAutolay : \"no\"\n\n"
        "# Overlapped Data Drawing Function\nMerge : \"no\"\n\n"
        "# Maximum Points of Polygon\nPolygon : \"ok\"\n\n"
        "# Arc Data in Polygon\nPolygonArc : \"no\"\n\n"
        "# Rectangle Data\nRectAngle : \"ok\"\n\n"
        "# Arc Data\nArc : \"x10\"\n\n"
        "# Font Mode\tswitch\t\t1byte_font\t\t2byte_font\nFont 3 {\n\t\"off\"\t\"C:\\\\fonts\\\\courier\"\t\"Ryumin-Light-H\"\n}\n"
        "# Rotate 180 Degree\nRotate180 : \"off\"\n\n";
    EXPECT_EQ(text, expected);

    // 1.0 is written as a real, so it reads back as 1.0 (not the default), and the text is equal again.
    setup.Write("ksys/etc/m.plm", text);
    const KplmModel again("m.plm", "post1", 0);
    EXPECT_FLOAT_EQ(again.GetMinUnit(), 1.0f);
    EXPECT_STREQ(again.GetSingleByteFont().Text(), "C:\\fonts\\courier");
    // Comparing the whole text again also covers values without a check of their own, such as
    // NETWORK as the only connection and the arc "x10".
    EXPECT_EQ(Written(again), expected);
}

TEST(KplmModel, PathsPastTheFixedBufferAreRefused)
{
    PlmSetup setup;
    // A local root that leaves no room for "/ksys/etc/<name>" within 127 bytes: the file is not sought.
    const std::string root = setup.Path(std::string(110, 'r'));
    // The directory and the file do exist, so status 0 can only come from the length of the path.
    // The 110 letters and the 15 characters of "/ksys/etc/m.plm" make 125, and the set-up's own
    // directory in front takes the path past 127.
    std::filesystem::create_directories(root + "/ksys/etc");
    std::ofstream(root + "/ksys/etc/m.plm") << "Paper : A4\n";
    setup.Set("KLOCALROOT", root.c_str());
    const KplmModel model("m.plm", "p", 0);
    EXPECT_EQ(model.GetStatus(), 0);
    // 2 is the default A1; the A4 of the file must not get through.
    EXPECT_EQ(model.GetPaper(), 2);
}
