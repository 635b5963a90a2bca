// KplmBatchMaker: writes the batch file of a post, $KLOCALROOT/ksys/bin/<post>.bat, which a plot job runs
// (kplm_job_runner.h) with the arguments $1 data file, $2 error file, $3 local root, $4 temporary file and
// $5 output file. The file is a POSIX shell script of three parts:
//   head   takes KLOCALROOT and the temporary file from the arguments (a fresh mktemp file without $4)
//          and defines fail (the error report) and finish (removes the temporary file and exits);
//   body   by data format and device:
//            data format 2        the unconverted data streamed over ssh into $MTLOCAL/mt4300/bin/<device>
//                                 on the node
//            format 20 (display)  the preview script through the Scheme interpreter
//            empty device         the format's driver into the temporary file, printed by the local lpr
//                                 on the node's server (or the driver writes $5 itself)
//            device "lp"          the driver's output streamed over ssh into lp on the node
//            any other device     the data copied by scp to a file that mktemp names on the node, the
//                                 node's $KLOCALROOT/ksys/bin/<device>.sh run on it, the file removed
//          a format without a driver gets no body;
//   tail   finish 0.
// Every value taken from the plotter (label, node, device, spool, option) is quoted for the local shell,
// and again for the remote shell where it travels inside a remote command; the option is split at blanks
// into words, each quoted. The node "host -l user" gives the host and the ssh user. The previous file is
// kept as <post>.bat.old.
#pragma once

#include "foundation/k_string.h"

#include <string>
#include <vector>

class KplmPlotter;

class KplmBatchMaker {
public:
    KplmBatchMaker();

    // Writes the post's batch file; 1, or 0 when the previous file could not be kept or the new one not
    // be written (the previous file then stays). spoolRequest is carried for the caller.
    int WriteBatchFile(const KplmPlotter& plotter, int spoolRequest);
    // Makes the plotter's spool the default destination of the plot jobs this process starts (LPDEST and
    // PRINTER in their environment); the system's own default is left alone. 1, or 0 for an empty spool
    // or one holding control characters.
    int SetDefaultSpool(const KplmPlotter& plotter);
    int SetLocalDir(KString directory);
    int PassNames(KString, KString) { return 1; }

    // The environment entries of SetDefaultSpool for the job runner; empty when none was set.
    std::vector<std::string> JobEnvironment() const;
    const KString& LocalDir() const { return m_localDir; }

    // The script text for a plotter.
    static std::string BatchText(const KplmPlotter& plotter);
    // The node's text before the first " -l " (all of it when there is none), and the text after it.
    static KString NodeHost(const char* node);
    static KString NodeUser(const char* node);

private:
    KString m_localDir;
    KString m_defaultSpool;
};

// text in single quotes for a POSIX shell ("a'b" becomes 'a'\''b').
std::string KplmShellQuoted(const std::string& text);
