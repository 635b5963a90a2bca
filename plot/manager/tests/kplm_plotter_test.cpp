// Plotter definitions: defaults by index, the setters' rules, the format and data-format conversions, and
// a plotter's block of plotEnv.ple read by the rule of each key and written back exactly.
#include "plot/manager/kplm_plotter.h"

#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

TEST(KplmPlotter, DefaultsFollowTheIndex)
{
    PlmSetup setup;   // no plotEnv.ple: the status is 0 and the defaults stay
    const KplmPlotter first("post1", 0);
    const KplmPlotter fifth("post5", 4);
    EXPECT_EQ(first.GetStatus(), 0);
    EXPECT_STREQ(first.GetPost().Text(), "post1");
    EXPECT_STREQ(first.GetLabel().Text(), "post1");
    EXPECT_STREQ(first.GetSpool().Text(), "kplot1");
    EXPECT_STREQ(first.GetPltModel().Text(), "kplot1");
    EXPECT_STREQ(fifth.GetPost().Text(), "post5");
    EXPECT_STREQ(fifth.GetSpool().Text(), "kplot5");
    EXPECT_EQ(first.GetFormatCode(), 1);
    EXPECT_EQ(first.GetBaudrate(), 9600);
    EXPECT_STREQ(first.GetNode().Text(), "dummynode");
    EXPECT_EQ(first.GetDataFormat(), 1);
    EXPECT_EQ(first.IsOldVersion(), 1);
}

TEST(KplmPlotter, SettersKeepTheirInvariants)
{
    PlmSetup setup;
    KplmPlotter p("post1", 0);
    EXPECT_EQ(p.SetBaudrate(4800), 0);
    EXPECT_EQ(p.GetBaudrate(), 9600);
    EXPECT_EQ(p.SetBaudrate(38400), 1);
    EXPECT_EQ(p.SetMinPen(0.0f), 0);
    EXPECT_EQ(p.SetMinPen(-1.0f), 0);
    EXPECT_EQ(p.SetMinPen(0.3f), 1);
    EXPECT_EQ(p.SetNode(""), 1);
    EXPECT_STREQ(p.GetNode().Text(), "dummynode");
    EXPECT_EQ(p.SetLabel("X-Window"), 0);
    EXPECT_EQ(p.SetLabel("x-window"), 1);
    EXPECT_EQ(p.SetAutolayDiv(2), 0);
    EXPECT_EQ(p.SetDataReduce(1), 1);
    EXPECT_EQ(p.SetVersion(2), 0);
    EXPECT_EQ(p.SetVersion(0), 1);
    EXPECT_EQ(p.IsOldVersion(), 0);
    // Post names stand in file names and entry names: bounded and without separators.
    EXPECT_EQ(p.SetPost("post12"), 1);
    EXPECT_EQ(p.SetPost("post1234"), 0);
    EXPECT_EQ(p.SetPost("../x"), 0);
    EXPECT_EQ(p.SetPost(""), 0);
    EXPECT_STREQ(p.GetPost().Text(), "post12");
}

TEST(KplmPlotter, FormatAndDataFormatConversions)
{
    PlmSetup setup;
    KplmPlotter p("post1", 0);
    struct Case {
        int code;
        int expected;
    } cases[] = {{2, 2}, {10, 10}, {30, 30}, {100, 100}, {11, -1}, {0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.SetFormatCode(c.code), 1);
        EXPECT_EQ(p.GetFormatCode(), c.expected) << c.code;
    }
    p.SetDataFormat(2);
    EXPECT_EQ(p.GetDataFormat(), 2);
    p.SetDataFormat(7);
    EXPECT_EQ(p.GetDataFormat(), 1);
}

namespace {

// A plotter's entries read from an environment file holding the given lines for post1.
KplmPlotter ReadEntries(PlmSetup& setup, const std::string& lines)
{
    setup.Write("ksys/etc/plotEnv.ple", "PloterPost 3 {\n post1 m.plm l1\n}\n" + lines);
    return KplmPlotter("post1", 0);
}

} // namespace

TEST(KplmPlotter, EntriesAreReadByTheRuleOfTheirKey)
{
    PlmSetup setup;
    {
        const KplmPlotter p = ReadEntries(setup, "post1*Post : 12\npost1*Label : 12\npost1*Format : hp-gl\n"
                                                 "post1*Baudrate : 4800\npost1*MinPen : 1\npost1*Data : MT4300\n"
                                                 "post1*AutolayDiv : ON\npost1*DataReduce : on\n"
                                                 "post1*Label : second\n");
        EXPECT_EQ(p.GetStatus(), 1);
        EXPECT_STREQ(p.GetPost().Text(), "post1");    // an integer is not a text
        EXPECT_STREQ(p.GetLabel().Text(), "12");      // the label takes any value's text; the first wins
        EXPECT_EQ(p.GetFormatCode(), -1);
        EXPECT_EQ(p.GetBaudrate(), 4800);             // stored as read, without the setter's check
        EXPECT_FLOAT_EQ(p.GetMinPen(), 1.0f);
        EXPECT_EQ(p.GetDataFormat(), 2);
        EXPECT_EQ(p.GetAutolayDiv(), 0);
        EXPECT_EQ(p.GetDataReduce(), 1);
        EXPECT_STREQ(p.GetSpool().Text(), "");        // an absent spool entry clears the spool
    }
    {
        const KplmPlotter p = ReadEntries(setup, "post1*MinPen : thin\npost1*Data : \"MT4300 \"\n");
        EXPECT_FLOAT_EQ(p.GetMinPen(), 0.0f);
        EXPECT_EQ(p.GetDataFormat(), 1);
    }
}

TEST(KplmPlotter, BlockIsWrittenAndReadBackExactly)
{
    PlmSetup setup;
    setup.Write("ksys/etc/plotEnv.ple", "PloterPost 3 {\n post1 m.plm l1\n}\n");
    KplmPlotter p("post1", 0);
    p.SetLabel("\\\\srv\\plotter \"A\"");
    p.SetNode("plothost -l user1");
    p.SetMinPen(0.00005f);
    p.SetAutolayDiv(1);
    std::ostringstream block;
    p.WriteEnvEntry(block);
    const std::string expected =
        std::string(59, '#') + "\n#\n#   post1\n#\n" + std::string(59, '#') + "\n"
        "post1*Post \t\t:\t\"post1\"\n"
        "post1*Model \t\t:\t\"\"\n"
        "post1*Label \t\t:\t\"\\\\\\\\srv\\\\plotter \\\"A\\\"\"\n"
        "post1*Format \t\t:\t\"HP-GL\"\n"
        "post1*Conect \t\t:\t\"PARALLEL\"\n"
        "post1*Baudrate \t:\t9600\n"
        "post1*Node \t\t:\t\"plothost -l user1\"\n"
        "post1*Device \t\t:\t\"/dev/plt_parallel\"\n"
        "post1*Option \t\t:\t\"\"\n"
        "post1*Spool \t\t:\t\"\"\n"
        "post1*PltModel\t:\t\"kplot1\"\n"
        "post1*PenTable \t:\t\"Kdefault.plp\"\n"
        "post1*PalTable \t:\t\"Kdefault.plt\"\n"
        "post1*ColTable \t:\t\"Kdefault.plc\"\n"
        "post1*Data \t\t:\t\"MT6400\"\n"
        "post1*MinPen \t\t:\t0.00005\n"
        "post1*Version \t:\t\"old\"\n"
        "post1*AutolayDiv \t:\t\"on\"\n"
        "post1*DataReduce \t:\t\"off\"\n";
    EXPECT_EQ(block.str(), expected);

    // Read back: the label's backslashes and quotes and the small pen survive; a second write is equal.
    setup.Write("ksys/etc/plotEnv.ple", "PloterPost 3 {\n post1 m.plm l1\n}\n" + block.str());
    const KplmPlotter again("post1", 0);
    EXPECT_STREQ(again.GetLabel().Text(), "\\\\srv\\plotter \"A\"");
    EXPECT_FLOAT_EQ(again.GetMinPen(), 0.00005f);
    std::ostringstream second;
    again.WriteEnvEntry(second);
    EXPECT_EQ(second.str(), expected);
}
