// The temp-file watcher client: list path, records, the lock and the waits (see kchk_tmp_client.h).
#include "plot/manager/kchk_tmp_client.h"

#include "foundation/k_config.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Both limits are compared with ">" on a clock read in whole seconds: a list wait begun at 100
// still polls at 105 and gives up at the first pass that reads 106.
constexpr int kListWaitSeconds = 5;
constexpr int kLockWaitSeconds = 30;
constexpr int kPollMilliseconds = 10;

// A variable set to an empty value counts as unset. Without HOME as well the result is empty,
// which KchkTmpListPath turns into a 0.
std::string Root()
{
    for (const char* name : {"RMXROOT", "TMPDIR", "TEMP", "TMP"}) {
        const char* value = KGetConfigVar(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    const char* home = KGetConfigVar("HOME");
    return home != nullptr && home[0] != '\0' ? std::string(home) + "/mt6400" : std::string();
}

// 1 when path is a directory of the effective user that nobody else may enter or write.
bool IsOwnFolder(const std::string& path)
{
    // lstat reports a symbolic link as a link, so a link to a suitable directory fails S_ISDIR.
    // The mask 077 refuses every group and other permission: 0700 passes, 0750 leaves 050 and
    // fails.
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string LockPath(const char* listPath)
{
    return std::string(listPath) + ".lk";
}

} // namespace

int KchkTmpListPath(pid_t pid, bool create, KString& out)
{
    // Cleared first, so that a caller whose call fails holds an empty path and not an earlier one.
    out = "";
    const std::string root = Root();
    if (root.empty())
        return 0;
    const std::string folder = root + "/kplot-" + std::to_string(geteuid());
    if (create) {
        mkdir(root.c_str(), 0755);   // $HOME/mt6400 may not exist yet; the others are the system's
        // An existing name is accepted here because an earlier process may have made the folder.
        // EEXIST also comes for a plain file or a link, so the check below decides.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return 0;
    }
    if (!IsOwnFolder(folder))
        return 0;
    // With root /tmp, user 1000 and process 4321 this gives /tmp/kplot-1000/plot4321.lst.
    out = (folder + "/plot" + std::to_string(pid) + ".lst").c_str();
    return 1;
}

KchkTmpMsg::KchkTmpMsg(std::FILE* trace) : m_trace(trace)
{
    if (m_trace != nullptr)
        std::fputs("KchkTmpMsg    [Constructor]\n", m_trace);
}

KchkTmpMsg::~KchkTmpMsg()
{
    if (m_trace != nullptr)
        std::fputs("KchkTmpMsg    [Destructor]\n", m_trace);
}

int KchkTmpMsg::write(std::FILE* out)
{
    if (m_trace != nullptr)
        std::fputs("KchkTmpMsg    [write]\n", m_trace);
    if (out == nullptr)
        return 0;
    // Number 3 and path /tmp/a.plt give 0x02, "3,/tmp/a.plt", 0x03, CR, LF; a null path leaves
    // nothing after the comma.
    std::fprintf(out, "\x02%d,%s\x03\r\n", m_number, m_path.Text() != nullptr ? m_path.Text() : "");
    return 1;
}

int KchkTmpMsg::appendFile(const char* path)
{
    if (m_trace != nullptr)
        std::fputs("KchkTmpMsg    [appendFile]\n", m_trace);
    if (path == nullptr)
        return 0;
    // Without O_CREAT a missing list stays missing and the call fails. O_APPEND puts the record at
    // the current end of the file, and O_NOFOLLOW refuses a link in its place.
    const int fd = open(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::FILE* file = fdopen(fd, "a");
    if (file == nullptr) {
        // A failed fdopen leaves the descriptor with the caller; after a successful one, fclose
        // closes it too.
        close(fd);
        return 0;
    }
    const int written = write(file);
    // The record is buffered, so a full disk may show only when fclose flushes it; that failure
    // turns the result into 0.
    return std::fclose(file) == 0 ? written : 0;
}

KchkTmpIoBase::KchkTmpIoBase(std::FILE* trace, KplmClock& clock) : m_trace(trace), m_clock(&clock)
{
    Trace("KchkTmpIoBase [Constructor]");
}

KchkTmpIoBase::~KchkTmpIoBase()
{
    Trace("KchkTmpIoBase [Destructor]");
}

void KchkTmpIoBase::Trace(const char* line)
{
    if (m_trace != nullptr)
        std::fprintf(m_trace, "%s\n", line);
}

int KchkTmpIoBase::createLockFile(const char* listPath)
{
    Trace("KchkTmpIoBase [createLockFile]");
    if (listPath == nullptr)
        return 0;
    // O_EXCL makes the test and the creation one step, so of two writers only one succeeds. The
    // file stays empty and is closed at once: its existence is the lock, not an open descriptor.
    const int fd = open(LockPath(listPath).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    close(fd);
    m_clock->SleepMilliseconds(kPollMilliseconds);
    return 1;
}

int KchkTmpIoBase::deleteLockFile(const char* listPath)
{
    Trace("KchkTmpIoBase [deleteLockFile]");
    if (listPath == nullptr)
        return 0;
    m_clock->SleepMilliseconds(kPollMilliseconds);
    const std::string lock = LockPath(listPath);
    if (!KplmFileExists(lock.c_str()))
        return 0;
    if (m_trace != nullptr)
        std::fprintf(m_trace, "KchkTmpIoBase [delete lock file exec:%s]\n", lock.c_str());
    return unlink(lock.c_str()) == 0 ? 1 : 0;
}

int KchkTmpIoBase::existLockFile(const char* listPath)
{
    Trace("KchkTmpIoBase [existLockFile]");
    return listPath != nullptr && KplmFileExists(LockPath(listPath).c_str()) ? 1 : 0;
}

// Each pass starts again with the list file, since it may vanish while the lock is awaited. The
// start times are members that stay set between passes and return to 0 when their wait ends.
int KchkTmpIoBase::sendMessage(const char* listPath, KchkTmpMsg& message)
{
    if (listPath == nullptr)
        return 0;
    for (;;) {
        Trace("KchkTmpIoBase [sendMessage]");
        Trace("KchkTmpIoBase [existFile]");
        const std::int64_t now = m_clock->NowSeconds();
        if (!KplmFileExists(listPath)) {
            if (m_listWaitStart == 0)
                m_listWaitStart = now;
            if (now - m_listWaitStart > kListWaitSeconds) {
                m_listWaitStart = 0;
                return 0;
            }
            m_clock->SleepMilliseconds(kPollMilliseconds);
            continue;
        }
        m_listWaitStart = 0;
        // Any failure to create the lock is treated as a held lock, so a folder that cannot be
        // written also costs the full lock wait before the 0.
        if (!createLockFile(listPath)) {
            if (m_lockWaitStart == 0)
                m_lockWaitStart = now;
            if (now - m_lockWaitStart > kLockWaitSeconds) {
                m_lockWaitStart = 0;
                return 0;
            }
            m_clock->SleepMilliseconds(kPollMilliseconds);
            continue;
        }
        // The result is kept so that the lock is removed before returning, even when the append
        // failed; otherwise other writers would wait for a lock nobody holds.
        const int appended = message.appendFile(listPath);
        deleteLockFile(listPath);
        m_lockWaitStart = 0;
        return appended;
    }
}

KchkTmpClient::KchkTmpClient(const int& pid, std::FILE* trace, KplmClock& clock)
    : KchkTmpIoBase(trace, clock), m_pid(pid == -1 ? getpid() : pid)
{
    Trace("KchkTmpClient [Constructor]");
}

KchkTmpClient::~KchkTmpClient()
{
    Trace("KchkTmpClient [Destructor]");
}

// Looks without creating the folder. The path is stored only when the file is there, and send
// depends on it, so start has to succeed before the first send.
int KchkTmpClient::start()
{
    Trace("KchkTmpClient [start]");
    KString path;
    if (KchkTmpListPath(m_pid, false, path) && KplmFileExists(path.Text())) {
        m_listPath = path;
        return 1;
    }
    Trace("KchkTmpClient [start] no kchktmp process is running for this process");
    return 0;
}

int KchkTmpClient::send(KchkTmpMsg& message)
{
    Trace("KchkTmpClient [send]");
    if (m_listPath.Length() == 0)
        return 0;
    return sendMessage(m_listPath.Text(), message);
}

namespace {

// The watchers this process started and has not yet reaped.
std::vector<pid_t> g_watchers;

} // namespace

void KplmReapTempWatchers()
{
    // waitpid gives 0 only for a watcher still running, which stays listed. An ended one gives its
    // identifier and one that is no longer a child gives -1; both are dropped.
    std::erase_if(g_watchers, [](pid_t watcher) { return waitpid(watcher, nullptr, WNOHANG) != 0; });
}

int KplmStartTempWatcher(KplmLauncher& launcher)
{
    KplmReapTempWatchers();
    KString listPath;
    // Asking with create makes the user's folder before the program starts. An existing list file
    // is taken as the sign of a running watcher, so no second one is started.
    if (KchkTmpListPath(getpid(), true, listPath) && KplmFileExists(listPath.Text()))
        return 1;
    const char* root = KplmLocalRoot();
    // The root needs at least six characters: "/opt" is refused, "/opt/k" is accepted.
    if (root == nullptr || std::strlen(root) <= 5)
        return 0;
    const std::vector<std::string> argv = {std::string(root) + "/ksys/bin/kchktmp", std::to_string(getpid())};
    pid_t child = 0;
    const int error = launcher.Start(argv, {}, &child);
    if (error != 0) {
        KplmShowMessage("Error", std::strerror(error));
        return 0;
    }
    // Only a started child is recorded, so that a later call can reap it; an ended child nobody
    // waits for stays in the process table.
    g_watchers.push_back(child);
    return 1;
}
