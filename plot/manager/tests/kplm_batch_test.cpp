// Post batch files: the script of each body (local printing, "lp" on the node, a node's own script, the
// older family's remote driver, the display, a format without a driver), the copy kept as ".old", and the
// shell run on a script whose plotter fields are hostile: they reach the programs as data, locally and
// on the node, and run nothing.
#include "plot/manager/kplm_batch_maker.h"
#include "plot/manager/kplm_plotter.h"

#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Compares the shell script made for a plotter with its expected text, character by character,
// then runs one such script. A fixture supplies the plotter post2, and each test changes the
// fields that select another body. The expected texts are put together from the common head and
// the driver call below, except for the preview body, which has a head of its own. The last test
// replaces the driver, ssh, lp and lpr with small scripts that log what reaches them.
const std::string kHead =
    "#!/bin/sh\n# Post batch file of post2, written by the plotter manager.\n"
    "# $1 plot data file, $2 error file, $3 local root, $4 temporary file, $5 output file\n"
    "if [ -n \"$3\" ]; then KLOCALROOT=$3; export KLOCALROOT; fi\nKSYS=$KLOCALROOT/ksys\n"
    "if [ -n \"$4\" ]; then TMPFILE=$4; else TMPFILE=$(mktemp) || exit 1; fi\n\n"
    "finish() {\n\trm -f -- \"$TMPFILE\"\n\texit \"$1\"\n}\n"
    "fail() {\n\techo 'post file  error' >&2\n\techo '     file  intermediate file' >&2\n"
    "\techo '     error error file' >&2\n\tfinish 1\n}\n\n[ -n \"$1\" ] || fail\n";

// Both branches of a script share this call; a test appends either the redirection to the
// temporary file or -o with the output file. The label has a blank and so stands in single quotes,
// and 0.5 is the fixture's minimum pen.
const std::string kDriver = "\"$KSYS/bin/khpgl\" -p:label 'Plotter A' -e \"$ERRFILE\" -reference \"$1\" -p:minpen 0.5";

// Members are built in the order declared, so the setup exists before the plotter and outlives it.
struct Fixture {
    PlmSetup setup;
    KplmPlotter plotter{"post2", 1};
    Fixture()
    {
        plotter.SetNode("plothost -l user1");
        // An empty device gives the local body with lpr; tests of the other bodies set a device
        // afterwards.
        plotter.SetDevice("");
        plotter.SetSpool("kplot2");
        plotter.SetLabel("Plotter A");
        plotter.SetMinPen(0.5f);
    }
};

void WriteExecutable(const std::string& path, const std::string& text)
{
    // The unnamed stream closes at the end of this statement, so the text is on disk and the file
    // is no longer open for writing when the shell executes it.
    std::ofstream(path) << text;
    chmod(path.c_str(), 0755);
}

} // namespace

TEST(KplmBatchMaker, LocalBodyPrintsThroughLpr)
{
    // The node "plothost -l user1" is split into the -H and -U arguments of lpr. Without $5 the
    // driver output goes through the temporary file to the printer; with $5 the driver writes that
    // file itself.
    Fixture f;
    EXPECT_EQ(KplmBatchMaker::BatchText(f.plotter),
              kHead + "if [ -n \"$2\" ]; then ERRFILE=$2; else ERRFILE=-; fi\nif [ -z \"$5\" ]; then\n\t" + kDriver +
                  " > \"$TMPFILE\" || finish 1\n\tlpr -H 'plothost' -U 'user1' -P 'kplot2' -o raw \"$TMPFILE\" || finish 1\n"
                  "else\n\t" + kDriver + " -o \"$5\" || finish 1\nfi\nfinish 0\n");
}

TEST(KplmBatchMaker, BodiesByDeviceDataFormatAndFormat)
{
    // One plotter is changed step by step and each step builds on the settings before it, so the
    // order of the steps matters.
    Fixture f;
    // The words are quoted twice: once for the shell on the node, then the whole remote command
    // again for the local shell. Thus lp becomes '\''lp'\'' inside the outer quotes, and the
    // option "-o raw" arrives as two words.
    const std::string lpCall = "\tssh -l 'user1' -- 'plothost' ''\\''lp'\\'' '\\''-dkplot2'\\'' '\\''-o'\\'' '\\''raw'\\''' "
                               "< \"$TMPFILE\" || finish 1\n";
    f.plotter.SetDevice("lp");
    f.plotter.SetOption("-o raw");
    EXPECT_EQ(KplmBatchMaker::BatchText(f.plotter),
              kHead + "if [ -n \"$2\" ]; then ERRFILE=$2; else ERRFILE=-; fi\nif [ -z \"$5\" ]; then\n\t" + kDriver +
                  " > \"$TMPFILE\" || finish 1\n" + lpCall + "else\n\t" + kDriver + " -o \"$5\" || finish 1\nfi\nfinish 0\n");

    // Another device name means a script on the node. The name that mktemp returns is checked for
    // its prefix and characters because the remote shell later sees it unquoted. The script call
    // has no "|| finish 1", so the remote copy is removed even when the script fails.
    f.plotter.SetDevice("plotdev");
    EXPECT_EQ(KplmBatchMaker::BatchText(f.plotter),
              kHead + "RTMP=$(ssh -l 'user1' -- 'plothost' 'mktemp /tmp/kplot.XXXXXX') || finish 1\n"
                      "case $RTMP in /tmp/kplot.*) ;; *) finish 1 ;; esac\n"
                      "case $RTMP in *[!A-Za-z0-9._/]*) finish 1 ;; esac\n"
                      "scp -q -o User='user1' -- \"$1\" 'plothost:'\"$RTMP\" || finish 1\n"
                      "ssh -l 'user1' -- 'plothost' '\"$KLOCALROOT\"/ksys/bin/'\\''plotdev.sh'\\'' -r '\"$RTMP\"\n"
                      "ssh -l 'user1' -- 'plothost' 'rm -f '\"$RTMP\"\nfinish 0\n");

    // With data format 2 the data goes straight to the remote program on standard input, so no
    // remote file is made, and the device name gets no ".sh".
    f.plotter.SetDataFormat(2);
    EXPECT_EQ(KplmBatchMaker::BatchText(f.plotter),
              kHead + "ssh -l 'user1' -- 'plothost' '\"$MTLOCAL\"/mt4300/bin/'\\''plotdev'\\''' < \"$1\" || finish 1\n"
                      "finish 0\n");

    f.plotter.SetDataFormat(1);
    f.plotter.SetFormatCode(30);
    EXPECT_EQ(KplmBatchMaker::BatchText(f.plotter), kHead + "finish 0\n");   // no driver: head and tail only

    // The preview needs no intermediate file, so its head sets no TMPFILE and its finish removes
    // nothing; kHead cannot be reused here.
    f.plotter.SetFormatCode(20);
    EXPECT_EQ(KplmBatchMaker::BatchText(f.plotter),
              "#!/bin/sh\n# Post batch file of post2, written by the plotter manager.\n"
              "# $1 plot data file, $2 error file, $3 local root, $4 temporary file, $5 output file\n"
              "if [ -n \"$3\" ]; then KLOCALROOT=$3; export KLOCALROOT; fi\nKSYS=$KLOCALROOT/ksys\n\n"
              "finish() {\n\texit \"$1\"\n}\n"
              "fail() {\n\techo 'post file  error' >&2\n\techo '     file  intermediate file' >&2\n"
              "\techo '     error error file' >&2\n\tfinish 1\n}\n\n[ -n \"$1\" ] || fail\n"
              "\"$KSYS/bin/kscm\" -f \"$KSYS/scm/system/kplotpreview.scm\" \"$1\" auto \"$KSYS/info/color.rsc\" KPCB || "
              "finish 1\nfinish 0\n");
}

TEST(KplmBatchMaker, NodeParts)
{
    EXPECT_STREQ(KplmBatchMaker::NodeHost("plothost -l user1").Text(), "plothost");
    EXPECT_STREQ(KplmBatchMaker::NodeUser("plothost -l user1").Text(), "user1");
    EXPECT_STREQ(KplmBatchMaker::NodeHost("plothost").Text(), "plothost");
    // Without "-l" the whole text is the host and the user is an empty string, not null.
    EXPECT_STREQ(KplmBatchMaker::NodeUser("plothost").Text(), "");
    // A quote inside the text closes the quoting, adds an escaped quote and opens it again.
    EXPECT_EQ(KplmShellQuoted("a'b"), "'a'\\''b'");
}

TEST(KplmBatchMaker, WritesTheFileAndKeepsThePreviousOne)
{
    Fixture f;
    KplmBatchMaker maker;
    ASSERT_EQ(maker.WriteBatchFile(f.plotter, 0), 1);
    const std::string first = f.setup.Read("ksys/bin/post2.bat");
    EXPECT_EQ(first, KplmBatchMaker::BatchText(f.plotter));
    f.plotter.SetDevice("lp");
    ASSERT_EQ(maker.WriteBatchFile(f.plotter, 0), 1);
    EXPECT_EQ(f.setup.Read("ksys/bin/post2.bat.old"), first);
    EXPECT_NE(f.setup.Read("ksys/bin/post2.bat"), first);

    // A bin folder that cannot take the file: 0, and the previous file stays.
    std::filesystem::remove(f.setup.Path("ksys/bin/post2.bat.old"));
    // A file cannot be renamed over a directory, so a directory under the ".old" name makes
    // keeping the previous file fail.
    std::filesystem::create_directories(f.setup.Path("ksys/bin/post2.bat.old"));
    EXPECT_EQ(maker.WriteBatchFile(f.plotter, 0), 0);
}

TEST(KplmBatchMaker, HostileFieldsStayData)
{
    Fixture f;
    const std::string bin = f.setup.Path("fakebin");
    std::filesystem::create_directories(bin);
    const std::string log = f.setup.Path("log");
    // Stand-ins: the driver prints its arguments' count and writes the plot; ssh runs the remote command
    // through a shell, as the node would; lp and lpr record their arguments and input.
    WriteExecutable(f.setup.Path("ksys/bin/khpgl"),
                    "#!/bin/sh\nfor a; do printf 'driver:%s\\n' \"$a\" >> \"$FAKELOG\"; done\necho PLOT\n");
    // Logs the user and the host, then hands the remaining words to a second shell. This way the
    // inner layer of quoting is put to the test as well as the outer one.
    WriteExecutable(bin + "/ssh", "#!/bin/sh\nwhile [ $# -gt 0 ]; do case $1 in -l) printf 'user:%s\\n' \"$2\" >> "
                                  "\"$FAKELOG\"; shift 2;; --) shift; break;; *) break;; esac; done\n"
                                  "printf 'host:%s\\n' \"$1\" >> \"$FAKELOG\"; shift\nexec sh -c \"$*\"\n");
    // The input is logged too, which shows that the driver's output reached lp through the
    // temporary file.
    WriteExecutable(bin + "/lp", "#!/bin/sh\nfor a; do printf 'lp:%s\\n' \"$a\" >> \"$FAKELOG\"; done\n"
                                 "printf 'input:%s\\n' \"$(cat)\" >> \"$FAKELOG\"\n");
    WriteExecutable(bin + "/lpr", "#!/bin/sh\nfor a; do printf 'lpr:%s\\n' \"$a\" >> \"$FAKELOG\"; done\n");

    // Each touch has its own number, so a file left behind tells which field was run: 1 the label,
    // 2 the spool, 3 and 4 the option, 5 the node.
    f.plotter.SetLabel("a&b;touch pwned1");
    f.plotter.SetSpool("q\"'$(touch pwned2)");
    f.plotter.SetOption(";touch pwned3 `touch pwned4`");
    f.plotter.SetNode("node;touch pwned5 -l us'er");
    f.plotter.SetDevice("lp");
    const std::string script = f.setup.Path("post2.bat");
    std::ofstream(script) << KplmBatchMaker::BatchText(f.plotter);
    const std::string work = f.setup.Path("work");
    std::filesystem::create_directories(work);
    const std::string command = "cd '" + work + "' && FAKELOG='" + log + "' PATH='" + bin + ":/usr/bin:/bin' /bin/sh '" +
                                script + "' data err '" + f.setup.Root() + "' '" + f.setup.Path("tmpfile") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The option is cut at its blanks into four arguments, while the label and the spool each stay
    // in one argument.
    EXPECT_EQ(f.setup.Read("log"), "driver:-p:label\ndriver:a&b;touch pwned1\ndriver:-e\ndriver:err\ndriver:-reference\n"
                                   "driver:data\ndriver:-p:minpen\ndriver:0.5\n"
                                   "user:us'er\nhost:node;touch pwned5\n"
                                   "lp:-dq\"'$(touch pwned2)\nlp:;touch\nlp:pwned3\nlp:`touch\nlp:pwned4`\ninput:PLOT\n");
    EXPECT_TRUE(std::filesystem::is_empty(work));   // nothing was run that could make a file
    EXPECT_FALSE(f.setup.Exists("tmpfile"));        // the temporary file is removed at the end
}
