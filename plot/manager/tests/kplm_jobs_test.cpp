// Plot jobs: the argument vector a job starts with, its files, hostile names that stay data, a failed
// start; the temp-file watcher's list path, record bytes, lock and waits on a fake clock; and the post
// batch files by body, with their quoting checked by running the shell on them.
#include "plot/manager/kchk_tmp_client.h"
#include "plot/manager/kplm_batch_maker.h"
#include "plot/manager/kplm_job_runner.h"
#include "plot/manager/kplm_plotter.h"

#include "plot/manager/tests/plm_fakes.h"
#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ListPath()
{
    KString path;
    KchkTmpListPath(getpid(), true, path);
    return path.Text();
}

// 'Z' while pid is a child that ended and was not reaped; waits up to two seconds for it to end.
char StateOnceEnded(pid_t pid)
{
    char state = 0;
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        if (!std::getline(stat, text))
            return 0;   // gone: reaped
        state = text[text.rfind(')') + 2];
        if (state == 'Z')
            return state;
        usleep(10000);
    }
    return state;
}

// The system's launcher, keeping the ids of the children it started.
class RecordingLauncher : public KplmLauncher {
public:
    int Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, pid_t* pid) override
    {
        const int error = KplmSystemLauncher().Start(argv, env, pid);
        if (error == 0)
            children.push_back(*pid);
        return error;
    }
    std::vector<pid_t> children;
};

} // namespace

TEST(KchkTmpClient, AnEndedWatcherIsReaped)
{
    PlmSetup setup;
    setup.Write("ksys/bin/kchktmp", "#!/bin/sh\nexit 0\n");
    chmod((setup.Root() + "/ksys/bin/kchktmp").c_str(), 0755);
    RecordingLauncher launcher;
    ASSERT_EQ(KplmStartTempWatcher(launcher), 1);
    ASSERT_EQ(launcher.children.size(), 1u);
    ASSERT_EQ(StateOnceEnded(launcher.children[0]), 'Z');
    // The watcher that ended (it made no list) is reaped when another is started, and that one at the end.
    ASSERT_EQ(KplmStartTempWatcher(launcher), 1);
    ASSERT_EQ(launcher.children.size(), 2u);
    EXPECT_EQ(StateOnceEnded(launcher.children[0]), 0);
    ASSERT_EQ(StateOnceEnded(launcher.children[1]), 'Z');
    KplmReapTempWatchers();
    EXPECT_EQ(StateOnceEnded(launcher.children[1]), 0);
}

TEST(KplmJobRunner, PostJobsRunTheBatchFileWithTheirArguments)
{
    PlmSetup setup;
    FakeLauncher launcher;
    FakeClock clock;
    KplmJobRunner runner(launcher, clock);
    setup.Write("ksys/etc/plotEnv.ple", "PloterPost 3 {\n post1 m A\n}\npost1*Format : DISPLAY\n");
    const KplmPlotter display("post1", 0);
    const KplmPlotter plain("post2", 1);
    const std::string data = setup.Path("tmp/a&b \";rm -rf x");
    const std::string error = setup.Path("tmp/err");

    ASSERT_EQ(runner.Run("post2", data.c_str(), error.c_str(), 0, "", "out file", 0.0f, &plain), 1);
    ASSERT_EQ(launcher.argv.size(), 7u);
    EXPECT_EQ(launcher.argv[0], "/bin/sh");
    EXPECT_EQ(launcher.argv[1], setup.Root() + "/ksys/bin/post2.bat");
    EXPECT_EQ(launcher.argv[2], data);   // one argument, whatever it holds
    EXPECT_EQ(launcher.argv[3], error);
    EXPECT_EQ(launcher.argv[4], setup.Root());
    EXPECT_EQ(launcher.argv[5].rfind(setup.Path("tmp/pmgr"), 0), 0u);
    EXPECT_EQ(launcher.argv[6], "out file");
    EXPECT_TRUE(setup.Exists("tmp/err"));
    const std::string temp = launcher.argv[5];
    EXPECT_TRUE(std::filesystem::exists(temp));
    const std::string baseName = temp.substr(temp.rfind('/') + 1);
    EXPECT_TRUE(setup.Exists("cwd/" + baseName));   // the base-name file in the current directory

    // Two jobs in a row get two temporary files.
    ASSERT_EQ(runner.Run("postscript", data.c_str(), error.c_str(), 0, "", "stdout", 1.0f, nullptr), 1);
    EXPECT_EQ(launcher.argv[1], setup.Root() + "/ksys/bin/postscript.bat");   // "post..." is a post name
    EXPECT_NE(launcher.argv[5], temp);

    ASSERT_EQ(runner.Run("post1", data.c_str(), error.c_str(), 0, "", "out", 0.0f, &display), 1);
    EXPECT_EQ(launcher.argv.size(), 5u);   // a display plotter gets three arguments
}

TEST(KplmJobRunner, PrinterJobsAndFailedStarts)
{
    PlmSetup setup;
    MessageCollector messages;
    FakeLauncher launcher;
    FakeClock clock;
    KplmJobRunner runner(launcher, clock);
    const std::string data = setup.Path("tmp/data");
    setup.Write("tmp/data", "plot");
    ASSERT_EQ(runner.Run("Laser;rm", data.c_str(), setup.Path("tmp/e").c_str(), 0, "", "stdout", 1.0f, nullptr), 1);
    const std::vector<std::string> expected = {setup.Root() + "/ksys/bin/kplotgdi", "-p:label", "Laser;rm", "-r",
                                               data, "-e", setup.Path("tmp/e"), "-p:minpen", "1", "-m",
                                               "createprocess"};
    EXPECT_EQ(launcher.argv, expected);

    launcher.error = ENOENT;
    EXPECT_EQ(runner.Run("post1", data.c_str(), setup.Path("tmp/e").c_str(), 0, "", "stdout", 0.0f, nullptr), 0);
    EXPECT_FALSE(setup.Exists("tmp/data"));   // the job's files are removed
    EXPECT_FALSE(setup.Exists("tmp/e"));
    // Only the first job's temporary file is left: the failed job's own was removed too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(setup.Path("tmp")), {}), 1);
    ASSERT_FALSE(messages.Lines().empty());
    EXPECT_EQ(messages.Lines().back(), std::string("Error: ") + std::strerror(ENOENT));

    launcher.error = 0;
    EXPECT_EQ(runner.Run("post/../x", data.c_str(), "", 0, "", "stdout", 0.0f, nullptr), 0);
    setup.Set("KLOCALROOT", nullptr);
    EXPECT_EQ(runner.Run("post1", data.c_str(), "", 0, "", "stdout", 0.0f, nullptr), 0);
}

TEST(KplmJobRunner, StartedJobsAreReportedToTheWatcher)
{
    PlmSetup setup;
    FakeLauncher launcher;
    FakeClock clock;
    KplmJobRunner runner(launcher, clock);
    const std::string list = ListPath();
    ASSERT_FALSE(list.empty());
    setup.Write(list.substr(setup.Root().size() + 1), "");
    const std::string data = setup.Path("tmp/d");
    ASSERT_EQ(runner.Run("Laser", data.c_str(), setup.Path("tmp/e").c_str(), 0, "", "stdout", 0.0f, nullptr), 1);
    std::ifstream in(list, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string first = "\x02" "4242," + data + "\x03\r\n\x02" "4242," + setup.Path("tmp/e") + "\x03\r\n";
    EXPECT_EQ(text.rfind(first, 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x02'), 4);
}

TEST(KchkTmpClient, ListPathRecordAndLock)
{
    PlmSetup setup;
    setup.Set("RMXROOT", "");
    setup.Set("TMPDIR", setup.Path("tmp").c_str());
    KString path;
    ASSERT_EQ(KchkTmpListPath(1234, true, path), 1);
    EXPECT_STREQ(path.Text(), (setup.Path("tmp/kplot-") + std::to_string(geteuid()) + "/plot1234.lst").c_str());
    setup.Set("TMPDIR", nullptr);
    ASSERT_EQ(KchkTmpListPath(1234, true, path), 1);
    EXPECT_STREQ(path.Text(), (setup.Path("home/mt6400/kplot-") + std::to_string(geteuid()) + "/plot1234.lst").c_str());

    // A folder that others may write is not the user's own: it is never used.
    setup.Set("TMPDIR", setup.Path("tmp").c_str());
    chmod(setup.Path("tmp/kplot-" + std::to_string(geteuid())).c_str(), 0777);
    EXPECT_EQ(KchkTmpListPath(1234, true, path), 0);
    chmod(setup.Path("tmp/kplot-" + std::to_string(geteuid())).c_str(), 0700);

    KchkTmpMsg message;
    message.SetNumber(4321);
    message.SetPath("C:\\tmp\\a.dat");
    char bytes[64] = {};
    std::FILE* out = fmemopen(bytes, sizeof bytes, "w");
    EXPECT_EQ(message.write(out), 1);
    std::fclose(out);
    EXPECT_STREQ(bytes, "\x02" "4321,C:\\tmp\\a.dat\x03\r\n");
    EXPECT_EQ(message.write(nullptr), 0);

    FakeClock clock;
    KchkTmpIoBase io(nullptr, clock);
    const std::string list = ListPath();
    EXPECT_EQ(io.createLockFile(list.c_str()), 1);
    EXPECT_EQ(io.createLockFile(list.c_str()), 0);   // held: a second writer cannot take it
    EXPECT_EQ(io.existLockFile(list.c_str()), 1);
    EXPECT_EQ(io.deleteLockFile(list.c_str()), 1);
    EXPECT_EQ(io.deleteLockFile(list.c_str()), 0);
}

TEST(KchkTmpClient, WaitsForTheListAndTheLock)
{
    PlmSetup setup;
    const std::string list = ListPath();
    KchkTmpMsg message;
    message.SetNumber(1);
    message.SetPath("/x");
    {
        FakeClock clock;   // no list file: given up after 5 seconds
        KchkTmpIoBase io(nullptr, clock);
        EXPECT_EQ(io.sendMessage(list.c_str(), message), 0);
        EXPECT_GT(clock.slept, 5000);
        EXPECT_LE(clock.slept, 6100);
    }
    setup.Write(list.substr(setup.Root().size() + 1), "");
    setup.Write(list.substr(setup.Root().size() + 1) + ".lk", "");
    {
        FakeClock clock;   // a lock that stays: given up after 30 seconds, the list untouched
        KchkTmpIoBase io(nullptr, clock);
        EXPECT_EQ(io.sendMessage(list.c_str(), message), 0);
        EXPECT_GT(clock.slept, 30000);
        EXPECT_LE(clock.slept, 31100);
        EXPECT_EQ(setup.Read(list.substr(setup.Root().size() + 1)), "");
    }
    std::remove((list + ".lk").c_str());
    {
        FakeClock clock;
        std::string trace(4096, '\0');
        std::FILE* traceFile = fmemopen(trace.data(), trace.size(), "w");
        {
            KchkTmpClient client(-1, traceFile, clock);
            ASSERT_EQ(client.start(), 1);
            EXPECT_EQ(client.send(message), 1);
        }
        std::fclose(traceFile);
        EXPECT_EQ(setup.Read(list.substr(setup.Root().size() + 1)), "\x02" "1,/x\x03\r\n");
        EXPECT_FALSE(std::filesystem::exists(list + ".lk"));
        EXPECT_EQ(trace.rfind("KchkTmpIoBase [Constructor]\nKchkTmpClient [Constructor]\nKchkTmpClient [start]\n"
                              "KchkTmpClient [send]\nKchkTmpIoBase [sendMessage]\nKchkTmpIoBase [existFile]\n"
                              "KchkTmpIoBase [createLockFile]\n"
                              "KchkTmpIoBase [deleteLockFile]\nKchkTmpIoBase [delete lock file exec:",
                              0),
                  0u);
    }
    KchkTmpClient idle(99999999, nullptr, KplmSystemClock());
    EXPECT_EQ(idle.start(), 0);
    EXPECT_EQ(idle.send(message), 0);
}

TEST(KchkTmpClient, WatcherStartsOnlyWhenItsListIsMissing)
{
    PlmSetup setup;
    FakeLauncher launcher;
    EXPECT_EQ(KplmStartTempWatcher(launcher), 1);
    EXPECT_EQ(launcher.argv, (std::vector<std::string>{setup.Root() + "/ksys/bin/kchktmp", std::to_string(getpid())}));
    const std::string list = ListPath();
    setup.Write(list.substr(setup.Root().size() + 1), "");
    launcher.starts = 0;
    EXPECT_EQ(KplmStartTempWatcher(launcher), 1);
    EXPECT_EQ(launcher.starts, 0);
    std::remove(list.c_str());
    setup.Set("KLOCALROOT", "/ab");
    EXPECT_EQ(KplmStartTempWatcher(launcher), 0);
    EXPECT_EQ(launcher.starts, 0);
}
