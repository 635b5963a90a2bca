// KplmJobRunner: the files, the argument vector and the start of a plot job (see kplm_job_runner.h).
#include "plot/manager/kplm_job_runner.h"

#include "foundation/k_config.h"
#include "plot/manager/kchk_tmp_client.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"
#include "plot/manager/kplm_plotter.h"
#include "plot/manager/kplm_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Creates (or empties) an ordinary file, never following a link planted under the name.
void MakeEmpty(const std::string& path, int extraFlags)
{
    if (path.empty())
        return;
    // With O_EXCL an existing file is left as it is and the open fails; a failure is ignored
    // either way.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
    if (fd >= 0)
        close(fd);
}

std::string MinPenText(float pen)
{
    char text[32];
    // Six significant digits hide the float's rounding: 0.1f becomes "0.1", not "0.10000000149".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(pen));
    return text;
}

} // namespace

std::string KplmTempDirectory()
{
    for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
        const char* value = KGetConfigVar(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "/tmp";
}

// Only the addresses are kept, so the launcher and the clock must outlive the runner.
KplmJobRunner::KplmJobRunner(KplmLauncher& launcher, KplmClock& clock) : m_launcher(&launcher), m_clock(&clock)
{
}

KplmJobRunner::~KplmJobRunner()
{
    // Collects children that have already ended and does not wait for the others, so running jobs
    // go on after the runner is gone.
    ReapFinished();
}

void KplmJobRunner::ReapFinished()
{
    std::vector<pid_t> running;
    for (const pid_t child : m_children) {
        // WNOHANG makes waitpid return 0 while the child runs. An ended child is reaped by the
        // call and, like one that gives an error, leaves the list.
        if (waitpid(child, nullptr, WNOHANG) == 0)
            running.push_back(child);
    }
    m_children.swap(running);
}

int KplmJobRunner::Run(KString post, KString dataFile, KString errorFile, int /*jobValue*/,
                       KString /*systemDirectory*/, KString outputName, float minPen, const KplmPlotter* plotter,
                       const std::vector<std::string>& env)
{
    ReapFinished();
    const char* root = KplmLocalRoot();
    const std::string data = dataFile.Text() != nullptr ? dataFile.Text() : "";
    const std::string error = errorFile.Text() != nullptr ? errorFile.Text() : "";
    const std::string output = outputName.Text() != nullptr ? outputName.Text() : "";

    std::string temp = KplmTempDirectory() + "/pmgrXXXXXX";
    const int tempFd = mkstemp(temp.data());
    if (tempFd >= 0)
        close(tempFd);
    else
        temp.clear();
    // For "/tmp/pmgrAb12Cd" this is "pmgrAb12Cd", a relative name, so the second file is created
    // in the current directory.
    const std::string baseName = temp.empty() ? std::string() : temp.substr(temp.rfind('/') + 1);
    MakeEmpty(error, O_TRUNC);
    MakeEmpty(baseName, O_EXCL);

    const std::string name = post.Text() != nullptr ? post.Text() : "";
    std::vector<std::string> argv;
    // failure holds an errno value from here on; both branches need it to be 0 because they build
    // strings from root.
    int failure = root == nullptr ? ENOENT : 0;
    // A name such as "post1" runs ksys/bin/post1.bat through the shell; another name goes to
    // kplotgdi as its label.
    if (failure == 0 && name.compare(0, 4, "post") != 0) {
        argv = {std::string(root) + "/ksys/bin/kplotgdi", "-p:label", name, "-r", data, "-e", error,
                "-p:minpen", MinPenText(minPen), "-m", "createprocess"};
        if (output != "stdout")
            argv.insert(argv.end(), {"-o", output});
    } else if (failure == 0) {
        if (name.find('/') != std::string::npos)
            failure = EINVAL;   // a post's batch file lies in ksys/bin itself
        argv = {"/bin/sh", std::string(root) + "/ksys/bin/" + name + ".bat", data, error, root};
        if (plotter == nullptr || plotter->GetFormatCode() != KplmFormatDisplay) {
            // Passed even when empty, so that the output name keeps its place among the batch
            // file's arguments.
            argv.push_back(temp);
            if (output != "stdout")
                argv.push_back(output);
        }
    }
    pid_t child = 0;
    if (failure == 0)
        failure = m_launcher->Start(argv, env, &child);
    if (failure != 0) {
        KplmShowMessage("Error", std::strerror(failure));
        // No job will use the files now, so all four go, the caller's data file included.
        for (const std::string& file : {data, error, temp, baseName}) {
            if (!file.empty())
                unlink(file.c_str());
        }
        return 0;
    }
    m_children.push_back(child);

    // The running job still needs its files, so they are not deleted here but reported with its
    // process number. If the client does not start, the job counts as started all the same.
    KchkTmpClient client(-1, nullptr, *m_clock);
    if (client.start()) {
        for (const std::string& file : {data, error, temp, baseName}) {
            KchkTmpMsg message;
            message.SetNumber(static_cast<int>(child));
            message.SetPath(file.c_str());
            client.send(message);
        }
    }
    return 1;
}
