// Files that outside settings name (style files, stroke patterns, texts of multi-line fields) may be FIFOs:
// every reader opens only regular files and never waits for a writer. A reader that did wait is released
// by the test itself opening the FIFO for writing, so a failure shows as a failed expectation, not a hang.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_line_reader.h"
#include "toolkit/ktk_stroke.h"
#include "toolkit/ktk_style_database.h"
#include "toolkit/ktk_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

class KtkSpecialFilesTest : public ToolkitTest {
protected:
    std::string Fifo(const std::string& relative)
    {
        const std::string path = env.Directory() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    // Runs read on another thread; true when it came back within two seconds. A reader still blocked in
    // its open is let go by a writer that opens the FIFO and closes it at once (end of file).
    static bool ReturnsWithoutWaiting(const std::string& fifo, const std::function<void()>& read)
    {
        auto done = std::async(std::launch::async, read);
        if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
            return true;
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        done.wait();
        return false;
    }
};

TEST_F(KtkSpecialFilesTest, FifosAreNotOpenedByAnyReader)
{
    const std::string fifo = Fifo("pipe");
    EXPECT_TRUE(ReturnsWithoutWaiting(fifo, [&] {
        KtkLineReader reader;
        EXPECT_EQ(reader.Open(fifo.c_str()), 0);
    }));
    EXPECT_TRUE(ReturnsWithoutWaiting(fifo, [&] { EXPECT_EQ(KtkStroke(fifo.c_str()).GetPatternCount(), 0); }));
    EXPECT_TRUE(ReturnsWithoutWaiting(fifo, [&] {
        KtkMultiLineField field(nullptr, nullptr, 1, 0, 0);
        EXPECT_EQ(field.LoadFile(fifo.c_str()), 0);
    }));
}

TEST_F(KtkSpecialFilesTest, AFifoAmongTheStyleFilesIsPassedOverForTheNextCandidate)
{
    const std::string fifo = Fifo("ksys/kui.rsc");     // the first candidate: $HOME/ksys
    const std::string local = env.Directory() + "/local/ksys/info/kui.rsc";
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    std::ofstream(local) << "Attribute title string\nSetGui mswindows\nSetStyle Global\ntitle local\n";
    env.Set("KLOCALROOT", (env.Directory() + "/local").c_str());
    KResetConfigVarCache();
    EXPECT_TRUE(ReturnsWithoutWaiting(fifo, [&] {
        KtkStyleDatabase styles;
        EXPECT_EQ(styles.Load(), 1);
        EXPECT_EQ(std::string(styles.GetPath()), local);
    }));
}

}  // namespace
