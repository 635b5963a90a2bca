// The output window and the pin selection dialog: reading the control's output files in pieces, the limit that grows instead of
// cutting, the line ends shown, and appends while hidden and after Clear.
#include "viewer/container/tests/container_test_support.h"
#include "viewer/container/vc_output.h"
#include "viewer/container/vc_pin_sel.h"
#include "viewer/container/vc_viewer_ctl.h"
#include "viewer/control/hbv_ids.h"

#include <QApplication>
#include <QListWidget>

#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

class OutputFile {
public:
    explicit OutputFile(const std::string& bytes)
    {
        char pattern[] = "/tmp/hbvoutXXXXXX";
        const int fd = mkstemp(pattern);
        path_ = pattern;
        if (fd >= 0) {
            if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                ADD_FAILURE() << "cannot write " << path_;
            close(fd);
        }
    }
    ~OutputFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

TEST(ViewerReadOutputFile, LinesAndPiecesOfLongLinesEachEndedByCarriageReturnLineFeed)
{
    EXPECT_EQ(ViewerReadOutputFile(OutputFile("one\ntwo\nthree\n").path()), "one\n\r\ntwo\n\r\nthree\n\r\n");
    EXPECT_EQ(ViewerReadOutputFile(OutputFile("").path()), "");

    // A last line of 5000 bytes without a line feed: 2047, 2047 and 906 bytes.
    std::string line;
    for (int i = 0; i < 5000; ++i)
        line += static_cast<char>('a' + i % 26);
    const std::optional<std::string> text = ViewerReadOutputFile(OutputFile(line).path());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, line.substr(0, 2047) + "\r\n" + line.substr(2047, 2047) + "\r\n" + line.substr(4094) + "\r\n");

    // A line of exactly 2047 bytes and its line feed: the line feed is a piece of its own.
    EXPECT_EQ(ViewerReadOutputFile(OutputFile(std::string(2047, 'x') + "\n").path()),
              std::string(2047, 'x') + "\r\n\n\r\n");
    EXPECT_EQ(ViewerReadOutputFile("/nonexistent/hbv/output.txt"), std::nullopt);
}

TEST(ViewerOutputLimitFor, GrowsInWholeStepsOnlyWhenThePieceWouldNotFit)
{
    struct Case {
        long limit, length, count, expected;
    } cases[] = {
        {30000, 29000, 1000, 30000},       // fits exactly
        {30000, 30000, 1000, 60000},       // one step
        {60000, 0, 1000000, 1020000},      // a 1 MB piece: as many steps as it needs, all of it kept
        {30000, 0, 0, 30000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewerOutputLimitFor(c.limit, c.length, c.count), c.expected) << c.length << "+" << c.count;
}

TEST(ViewerOutputDisplayText, CarriageReturnLineFeedEndsALineAndAFileLineEndShowsOnce)
{
    EXPECT_EQ(ViewerOutputDisplayText("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ViewerOutputDisplayText("one\n\r\ntwo\n\r\n"), "one\ntwo\n");
    EXPECT_EQ(ViewerOutputDisplayText("x\ry\nz"), "xy\nz");
}

TEST(COutputBar, KeepsEveryPieceRaisesTheLimitByStepsAndKeepsTheCaretAtTheEnd)
{
    COutputBar bar(nullptr);
    const QString piece = QString(998, u'p') + "\r\n";   // 1,000 characters, one line
    long raisedAt = -1;
    for (int i = 0; i < 40; ++i) {
        const long before = bar.Limit();
        bar.Append(piece);
        if (bar.Limit() != before) {
            EXPECT_EQ(raisedAt, -1) << "raised twice";
            raisedAt = i;
            EXPECT_EQ(bar.Limit(), before + kViewerOutputLimitStep);
        }
    }
    EXPECT_EQ(raisedAt, 30);   // the 31st piece would not fit into 30,000
    EXPECT_EQ(bar.Length(), 40000);
    EXPECT_EQ(bar.Edit()->toPlainText(), (QString(998, u'p') + "\n").repeated(40));
    EXPECT_TRUE(bar.Edit()->textCursor().atEnd());
    EXPECT_FALSE(bar.isVisible());   // appended while hidden

    // One piece longer than a step is kept whole: a report of 2,000 lines of 50 characters.
    const QString report = (QString(48, u'r') + "\r\n").repeated(2000);
    bar.Append(report);
    EXPECT_EQ(bar.Length(), 140000);
    EXPECT_EQ(bar.Edit()->toPlainText().size(), 40 * 999 + 2000 * 49);
    EXPECT_GE(bar.Limit(), 140000);

    bar.Clear();
    EXPECT_EQ(bar.Edit()->toPlainText(), "");
    EXPECT_GE(bar.Limit(), 140000);   // the raised limit stays
    bar.Append("first\r\n");
    EXPECT_EQ(bar.Edit()->toPlainText(), "first\n");
}

namespace {
class PinSelTest : public FakeControlTest {};
} // namespace

TEST_F(PinSelTest, ListsThePinsAndSearchesTheChosenOneWithoutZoom)
{
    QWidget host;
    CViewerCtl control;
    ASSERT_EQ(control.Create(kHbvControlClassId, &host), kComOk);
    fake().pins = {"U1-1", "U1-2"};
    CPinSel dialog(control, nullptr);
    ASSERT_EQ(dialog.PinList()->count(), 2);
    // The list taking the focus as the dialog opens makes its first entry current, but chooses nothing.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.PinList()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(dialog.PinList()->hasFocus());
    EXPECT_EQ(fake().calls, std::vector<std::string>{});
    dialog.PinList()->setCurrentRow(1);
    dialog.PinList()->setCurrentRow(1);
    EXPECT_EQ(fake().calls, std::vector<std::string>{"SearchPin U1-2 0"});
}
