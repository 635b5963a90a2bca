// The plot information report: its file, its name in the report directory and the rotation of old
// reports (see kplot_plot_info.h).
//
// A report file of the directory: "plotinfo_" (any case), the date number YYMMDD, "_", the time number
// HHMMSS, and optionally "_" and a sequence number of at least 2; names of 22 characters or more.
#include "plot/kplot_plot_info.h"

#include "foundation/k_config.h"
#include "foundation/k_dir_scanner.h"
#include "foundation/k_path_name.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <strings.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Names tried for the reports of one second before giving up.
constexpr int kMaxReportsPerSecond = 10000;

std::FILE* g_report = nullptr;
std::optional<std::tm> g_fixedTime;

struct ReportName {
    std::string name;
    long date = 0;
    long time = 0;
    long sequence = 0;
};

bool IsSet(const char* name)
{
    const char* value = KGetConfigVar(name);
    return value != nullptr && value[0] != '\0';
}

bool SixDigits(const std::string& text, std::size_t at, long& value)
{
    if (text.size() < at + 6)
        return false;
    for (std::size_t i = at; i < at + 6; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    value = std::strtol(text.substr(at, 6).c_str(), nullptr, 10);
    return true;
}

// The parts of a report file's name, or nothing when the name is not a report's.
std::optional<ReportName> ParseName(const std::string& name)
{
    ReportName r;
    r.name = name;
    if (name.size() <= 21 || strncasecmp(name.c_str(), "plotinfo_", 9) != 0)
        return std::nullopt;
    if (!SixDigits(name, 9, r.date) || name[15] != '_' || !SixDigits(name, 16, r.time))
        return std::nullopt;
    if (name.size() == 22)
        return r;
    if (name[22] != '_' || name.size() == 23)
        return std::nullopt;
    for (std::size_t i = 23; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
    }
    r.sequence = std::strtol(name.c_str() + 23, nullptr, 10);
    return r.sequence >= 2 ? std::optional<ReportName>(r) : std::nullopt;
}

std::vector<ReportName> Reports(const char* directory)
{
    std::vector<ReportName> reports;
    KDirScanner scanner(directory);
    if (scanner.Start()) {
        for (const KDirEntry* e = scanner.Next(KDirAny); e != nullptr; e = scanner.Next(KDirAny)) {
            if (e->IsDirectory())
                continue;
            if (auto r = ParseName(e->name.Text() != nullptr ? e->name.Text() : ""))
                reports.push_back(*r);
        }
    }
    std::sort(reports.begin(), reports.end(), [](const ReportName& a, const ReportName& b) {
        return std::tie(a.date, a.time, a.sequence) < std::tie(b.date, b.time, b.sequence);
    });
    return reports;
}

void OpenInDirectory(const char* directory)
{
    const std::string separator(1, KPathName(directory).Separator());
    const std::vector<ReportName> reports = Reports(directory);
    const int max = KplotInfoMax();
    if (max > 0 && static_cast<int>(reports.size()) >= max) {
        const std::size_t excess = reports.size() - static_cast<std::size_t>(max) + 1;
        for (std::size_t i = 0; i < excess; ++i)
            unlink((directory + separator + reports[i].name).c_str());
    }
    std::tm t;
    if (g_fixedTime) {
        t = *g_fixedTime;
    } else {
        const std::time_t now = std::time(nullptr);
        if (localtime_r(&now, &t) == nullptr)
            return;
    }
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "plotinfo_%02d%02d%02d_%02d%02d%02d", t.tm_year - 100, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    // The folder may be shared: the report is created only as a new file of its own, never through a name
    // someone else holds (a file or a link), which is skipped for the next sequence number. Testing the
    // name first and opening it after would leave a gap in which the name could be taken.
    const std::string base = directory + separator + stamp;
    for (int n = 1; n <= kMaxReportsPerSecond; ++n) {
        const std::string path = n == 1 ? base : base + "_" + std::to_string(n);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && (g_report = fdopen(fd, "w")) == nullptr)
            close(fd);
        return;
    }
}

} // namespace

int KplotIllArcCheckOn()
{
    return IsSet("KPLOT_ILLARCCHK") ? 1 : 0;
}

int KplotInfoMax()
{
    const char* value = KGetConfigVar("KPLOT_INFO_MAX");
    if (value == nullptr)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return end != value && *end == '\0' ? static_cast<int>(n) : 0;
}

int KplotStartPlotInfo(const char* path)
{
    if (!KplotIllArcCheckOn())
        return 1;
    KplotClosePlotInfo();
    if (IsSet("KPLOT_INFO_DIR")) {
        OpenInDirectory(KGetConfigVar("KPLOT_INFO_DIR"));
        return 1;
    }
    if (path != nullptr && std::strcmp(path, "-") != 0) {
        g_report = std::fopen(path, "w");
        return g_report != nullptr ? 1 : 0;
    }
    return 1;
}

void KplotClosePlotInfo()
{
    if (g_report != nullptr) {
        std::fflush(g_report);
        std::fclose(g_report);
    }
    g_report = nullptr;
}

std::FILE* KplotPlotInfoFile()
{
    return g_report;
}

void KplotSetPlotInfoTime(const std::tm* time)
{
    if (time != nullptr)
        g_fixedTime = *time;
    else
        g_fixedTime.reset();
}
