// KplmJobRunner: hands a finished plot file to the program that prints it, without waiting for it. For
// a printer of the system that is the design system's printer driver ($KLOCALROOT/ksys/bin/kplotgdi);
// for a configured plotter (a post name beginning with "post") the post's batch file
// $KLOCALROOT/ksys/bin/<post>.bat, a shell script run by /bin/sh with the arguments
//   $1 data file, $2 error file, $3 local root, $4 temporary file, $5 output file
// (a display plotter gets the first three only; the output file only when it is not "stdout"). Every
// argument travels as one element of the argument vector, so names are never read as commands.
//
// Files of a job: the data file (given), the error file (given, made empty), a temporary file made
// exclusively as <temp dir>/pmgrXXXXXX (temp dir: TEMP, else TMP, else TMPDIR, else /tmp) and an empty
// base-name file of the temporary file's name in the current directory. After a start they belong to the
// temp-file watcher, to which each is reported under the driver's process id; after a failed start the
// runner removes all four. Finished children are reaped at the next job and when the runner goes.
#pragma once

#include "foundation/k_string.h"

#include <string>
#include <sys/types.h>
#include <vector>

class KplmClock;
class KplmLauncher;
class KplmPlotter;

class KplmJobRunner {
public:
    KplmJobRunner(KplmLauncher& launcher, KplmClock& clock);
    ~KplmJobRunner();
    KplmJobRunner(const KplmJobRunner&) = delete;
    KplmJobRunner& operator=(const KplmJobRunner&) = delete;

    // 1 when the program was started, 0 when it could not be (the files are then removed). jobValue and
    // systemDirectory are carried for the caller and not used. env adds NAME=value entries to the
    // program's environment.
    int Run(KString post, KString dataFile, KString errorFile, int jobValue, KString systemDirectory,
            KString outputName, float minPen, const KplmPlotter* plotter,
            const std::vector<std::string>& env = {});

private:
    void ReapFinished();

    KplmLauncher* m_launcher;
    KplmClock* m_clock;
    std::vector<pid_t> m_children;
};

// The directory of temporary files: TEMP, else TMP, else TMPDIR, else "/tmp".
std::string KplmTempDirectory();
