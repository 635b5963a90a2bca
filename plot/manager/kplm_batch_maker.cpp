// KplmBatchMaker: the text of a post's batch file and its saving (see kplm_batch_maker.h).
#include "plot/manager/kplm_batch_maker.h"

#include "foundation/k_config.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"
#include "plot/manager/kplm_plotter.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// The design system's driver program of a format code; null for a format without one.
const char* DriverOf(int code)
{
    // Codes 3 to 5 share one driver. A null result makes BatchText leave the body out.
    switch (code) {
    case 1: return "khpgl";
    case 2: return "khpgl2";
    case 3:
    case 4:
    case 5: return "kchcbs";
    case 6: return "kdscan";
    case 7: return "kdrastem";
    case 8: return "kvcgl";
    case 9: return "klips";
    case 10: return "kps";
    default: return nullptr;
    }
}

// Turns a KString's null text into an empty string, since building a std::string from null is
// undefined.
std::string Text(const KString& s)
{
    return s.Text() != nullptr ? s.Text() : "";
}

// Runs of blanks count as one separator, and quote marks do not group: "-n 2  -o raw" gives four
// words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The words as one command line for a remote shell, each quoted.
std::string RemoteCommand(const std::vector<std::string>& words)
{
    // This is the quoting for the remote shell only; the caller quotes the whole result once more
    // for the local one.
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + KplmShellQuoted(w);
    return out;
}

// "ssh [-l user] -- host" for the plotter's node.
std::string Ssh(const KplmPlotter& p)
{
    const std::string user = Text(KplmBatchMaker::NodeUser(p.GetNode().Text()));
    const std::string host = Text(KplmBatchMaker::NodeHost(p.GetNode().Text()));
    // "--" ends ssh's options, so a host beginning with "-" is not read as one. Node "alpha -l
    // plot" gives: ssh -l 'plot' -- 'alpha'.
    return "ssh " + (user.empty() ? std::string() : "-l " + KplmShellQuoted(user) + " ") + "-- " +
           KplmShellQuoted(host);
}

void WriteHead(std::ostream& out, const KplmPlotter& p, bool display)
{
    out << "#!/bin/sh\n# Post batch file of " << Text(p.GetPost()) << ", written by the plotter manager.\n"
        << "# $1 plot data file, $2 error file, $3 local root, $4 temporary file, $5 output file\n"
        << "if [ -n \"$3\" ]; then KLOCALROOT=$3; export KLOCALROOT; fi\nKSYS=$KLOCALROOT/ksys\n";
    // The display body uses no temporary file, so both its creation and its removal are left out.
    // A failed mktemp uses plain exit because finish is defined only further down the script.
    if (!display)
        out << "if [ -n \"$4\" ]; then TMPFILE=$4; else TMPFILE=$(mktemp) || exit 1; fi\n";
    out << "\nfinish() {\n";
    if (!display)
        out << "\trm -f -- \"$TMPFILE\"\n";
    // fail ends through finish, so the temporary file is removed on that path too. The test of $1
    // comes last because the shell must have read fail before it can call it.
    out << "\texit \"$1\"\n}\nfail() {\n\techo 'post file  error' >&2\n\techo '     file  intermediate file' >&2\n"
        << "\techo '     error error file' >&2\n\tfinish 1\n}\n\n[ -n \"$1\" ] || fail\n";
}

// The driver's two calls: into the temporary file, or writing $5 itself.
void WriteDriver(std::ostream& out, const KplmPlotter& p, const char* driver, const std::string& afterFile)
{
    // %g drops trailing zeros: 0.250 becomes 0.25. The number goes into the command unquoted.
    char pen[32];
    std::snprintf(pen, sizeof pen, "%g", static_cast<double>(p.GetMinPen()));
    const std::string call = "\"$KSYS/bin/" + std::string(driver) + "\" -p:label " + KplmShellQuoted(Text(p.GetLabel())) +
                             " -e \"$ERRFILE\" -reference \"$1\" -p:minpen " + pen;
    // afterFile, the command that sends the output on, stands only in the branch without $5; it
    // must be whole script lines ending in a newline, as "else" follows directly.
    out << "if [ -n \"$2\" ]; then ERRFILE=$2; else ERRFILE=-; fi\n"
        << "if [ -z \"$5\" ]; then\n\t" << call << " > \"$TMPFILE\" || finish 1\n" << afterFile
        << "else\n\t" << call << " -o \"$5\" || finish 1\nfi\n";
}

void WriteLocalBody(std::ostream& out, const KplmPlotter& p, const char* driver)
{
    const std::string device = Text(p.GetDevice());
    const std::string user = Text(KplmBatchMaker::NodeUser(p.GetNode().Text()));
    if (device.empty()) {
        // lpr runs on this machine, so its values are quoted once, unlike those of the ssh
        // commands.
        const std::string lpr = "\tlpr -H " + KplmShellQuoted(Text(KplmBatchMaker::NodeHost(p.GetNode().Text()))) +
                                (user.empty() ? "" : " -U " + KplmShellQuoted(user)) + " -P " +
                                KplmShellQuoted(Text(p.GetSpool())) + " -o raw \"$TMPFILE\" || finish 1\n";
        WriteDriver(out, p, driver, lpr);
    } else if (device == "lp") {
        std::vector<std::string> words = {device, "-d" + Text(p.GetSpool())};
        for (const std::string& w : Words(Text(p.GetOption())))
            words.push_back(w);
        // Two shells read this command, so it is quoted twice. Spool A1 gives 'lp' '-dA1' for the
        // node, and the outer quoting carries that text through the local shell unchanged.
        const std::string lp = "\t" + Ssh(p) + " " + KplmShellQuoted(RemoteCommand(words)) +
                               " < \"$TMPFILE\" || finish 1\n";
        WriteDriver(out, p, driver, lp);
    } else {
        // $KLOCALROOT ends up inside single quotes locally, so the node expands it with its own
        // value. The trailing blank separates -r from the file name appended below.
        const std::string script = "\"$KLOCALROOT\"/ksys/bin/" + KplmShellQuoted(device + ".sh") + " -r ";
        const std::string host = Text(KplmBatchMaker::NodeHost(p.GetNode().Text()));
        // RTMP is text returned by the node and later becomes part of remote commands without
        // quotes of its own there. The two case lines therefore accept only names under the
        // expected prefix made of letters, digits and ". _ / -" free of blanks or shell signs. The
        // script's run has no "|| finish 1", so the removal after it is reached either way.
        out << "RTMP=$(" << Ssh(p) << " 'mktemp /tmp/kplot.XXXXXX') || finish 1\n"
            << "case $RTMP in /tmp/kplot.*) ;; *) finish 1 ;; esac\n"
            << "case $RTMP in *[!A-Za-z0-9._/]*) finish 1 ;; esac\n"
            << "scp -q" << (user.empty() ? "" : " -o User=" + KplmShellQuoted(user)) << " -- \"$1\" "
            << KplmShellQuoted(host + ":") << "\"$RTMP\" || finish 1\n"
            << Ssh(p) << " " << KplmShellQuoted(script) << "\"$RTMP\"\n"
            << Ssh(p) << " 'rm -f '\"$RTMP\"\n";
    }
}

void WriteRemoteBody(std::ostream& out, const KplmPlotter& p)
{
    // The node expands $MTLOCAL, as the single quotes added below keep the local shell from doing
    // so. The plot data goes in as it came, without a driver.
    const std::string command = "\"$MTLOCAL\"/mt4300/bin/" + KplmShellQuoted(Text(p.GetDevice()));
    out << Ssh(p) << " " << KplmShellQuoted(command) << " < \"$1\" || finish 1\n";
}

} // namespace

std::string KplmShellQuoted(const std::string& text)
{
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it. Empty text gives '', which still counts as an argument.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

KplmBatchMaker::KplmBatchMaker()
{
    const char* local = KGetConfigVar("MTLOCAL");
    m_localDir = local != nullptr ? local : "";
}

std::string KplmBatchMaker::BatchText(const KplmPlotter& p)
{
    std::ostringstream out;
    const int code = p.GetFormatCode();
    const bool display = code == KplmFormatDisplay;
    WriteHead(out, p, display);
    // Data format 2 is tested first and so wins over the display format. A format code without a
    // driver gets no body even if the plotter names a device, because the device is looked at only
    // in WriteLocalBody.
    if (p.GetDataFormat() == 2) {
        WriteRemoteBody(out, p);
    } else if (display) {
        out << "\"$KSYS/bin/kscm\" -f \"$KSYS/scm/system/kplotpreview.scm\" \"$1\" auto "
               "\"$KSYS/info/color.rsc\" KPCB || finish 1\n";
    } else if (const char* driver = DriverOf(code)) {
        WriteLocalBody(out, p, driver);
    }
    out << "finish 0\n";
    return out.str();
}

int KplmBatchMaker::WriteBatchFile(const KplmPlotter& plotter, int /*spoolRequest*/)
{
    const std::string name = Text(plotter.GetPost()) + ".bat";
    KString path;
    // The post name is checked before it becomes part of a path.
    if (!KplmIsValidPostName(plotter.GetPost().Text()) || !KplmSysPath(KplmLocalRoot(), "bin", name.c_str(), path))
        return 0;
    // The old file is copied, not moved, so it stays in place if the save fails. A failed copy
    // stops the save; a first save has nothing to copy.
    if (KplmFileExists(path.Text()) && !KplmCopyFile(path.Text(), (Text(path) + ".old").c_str()))
        return 0;
    return KplmSaveText(path.Text(), BatchText(plotter));
}

int KplmBatchMaker::SetDefaultSpool(const KplmPlotter& plotter)
{
    const KString spool = plotter.GetSpool();
    if (spool.Length() == 0)
        return 0;
    for (const char* c = spool.Text(); *c != '\0'; ++c) {
        // The cast keeps bytes from 0x80 up from comparing as negative, so accented names pass. A
        // refusal leaves the earlier default in force.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return 0;
    }
    m_defaultSpool = spool;
    return 1;
}

int KplmBatchMaker::SetLocalDir(KString directory)
{
    m_localDir = directory;
    return 1;
}

std::vector<std::string> KplmBatchMaker::JobEnvironment() const
{
    if (m_defaultSpool.Length() == 0)
        return {};
    // Both names are set because print commands differ in the variable they read for the default
    // destination.
    return {"LPDEST=" + Text(m_defaultSpool), "PRINTER=" + Text(m_defaultSpool)};
}

KString KplmBatchMaker::NodeHost(const char* node)
{
    const char* text = node != nullptr ? node : "";
    const char* at = std::strstr(text, " -l ");
    // For "alpha -l plot" the separator is found at offset 5, so the first five characters form
    // the host.
    return at != nullptr ? KString(text, static_cast<int>(at - text)) : KString(text);
}

KString KplmBatchMaker::NodeUser(const char* node)
{
    const char* text = node != nullptr ? node : "";
    const char* at = std::strstr(text, " -l ");
    // Skips the four characters of " -l ". Without the separator the user is empty, and Ssh then
    // writes no -l option.
    return at != nullptr ? KString(at + 4) : KString();
}
