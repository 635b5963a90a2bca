// The program in screenshot mode with nobody at the screen: it must come to an end whatever the design,
// with every message box's text on stderr, the picture saved and the exit status telling whether the
// design opened. The program runs as a user starts it, on the real control, in a private registry.
#include "platform/com/com_server.h"
#include "testing/temp_dir.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct UnattendedCase {
    const char* name;
    bool registered;        // the control is registered in the run's registry
    const char* design;     // the file given: "demo", "missing" or "damaged"
    int exitCode;
    const char* stderrHas;  // a message box's text (none for a design that opens)
};

} // namespace

TEST(ViewerUnattended, EveryStartEndsWithItsMessagesOnStderrAndAPicture)
{
    const UnattendedCase cases[] = {
        {"good design", true, "demo", 0, ""},
        {"missing design", true, "missing", 1, "Opening database file ["},
        {"damaged design", true, "damaged", 1, "File isn't database"},
        {"no control", false, "demo", 1, "Cannot Create HB-Viewer ActiveX Control"},
    };
    TstTempDir dir;
    const std::string board = dir.File("demo_board.pcb");
    std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
    const std::string damaged = dir.File("damaged.pcb");
    {
        std::ofstream out(damaged, std::ios::binary);
        for (int i = 0; i < 300; ++i)
            out.put(static_cast<char>((i * 73 + 11) & 0xff));
    }
    // One registry with the control, one without; the tests' own process registers into the first.
    setenv("HBV_REGISTRY_USER", dir.File("user.ini").c_str(), 1);
    setenv("HBV_REGISTRY_MACHINE", dir.File("machine.ini").c_str(), 1);
    ASSERT_EQ(ComCallServerEntry(HBV_CONTROL_LIBRARY, "DllRegisterServer"), kComOk);
    unsetenv("HBV_REGISTRY_USER");
    unsetenv("HBV_REGISTRY_MACHINE");

    // The runs go side by side: each waits a second before it takes its picture.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const UnattendedCase& c : cases) {
        const std::string tag = std::to_string(runs.size());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("KLANG", "english");
        environment.insert("HBV_VIEWER_SCREENSHOT", QString::fromStdString(dir.File("picture" + tag + ".png")));
        environment.insert("HBV_REGISTRY_USER", QString::fromStdString(dir.File(c.registered ? "user.ini" : "none.ini")));
        environment.insert("HBV_REGISTRY_MACHINE",
                           QString::fromStdString(dir.File(c.registered ? "machine.ini" : "none-machine.ini")));
        const std::string design = std::string(c.design) == "demo"      ? board
                                   : std::string(c.design) == "damaged" ? damaged
                                                                         : dir.File("missing.pcb");
        auto run = std::make_unique<QProcess>();
        run->setProcessEnvironment(environment);
        run->start(HBV_VIEWER_PROGRAM, {QString::fromStdString(design)});
        ASSERT_TRUE(run->waitForStarted()) << c.name;
        runs.push_back(std::move(run));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const UnattendedCase& c = cases[i];
        QProcess& run = *runs[i];
        // A hang is the fault looked for: a run still going after half a minute has failed.
        if (!run.waitForFinished(30000)) {
            run.kill();
            run.waitForFinished();
            ADD_FAILURE() << c.name << ": the program did not end";
            continue;
        }
        const std::string errors = run.readAllStandardError().toStdString();
        const std::string output = run.readAllStandardOutput().toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << c.name << errors;
        EXPECT_EQ(run.exitCode(), c.exitCode) << c.name << errors;
        EXPECT_NE(errors.find(c.stderrHas), std::string::npos) << c.name << ": " << errors;
        // The picture is taken whenever the main window came up.
        const QString picture = QString::fromStdString(dir.File("picture" + std::to_string(i) + ".png"));
        EXPECT_EQ(QFileInfo::exists(picture), c.registered) << c.name << ": " << output;
        if (c.registered) {
            EXPECT_NE(output.find("the main window is in " + picture.toStdString()), std::string::npos) << output;
        }
    }
}
