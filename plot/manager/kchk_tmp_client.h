// The client of the design system's temp-file watcher: a program, one per process that starts plot jobs,
// that removes the files of finished jobs. The watcher reads a list file to which every job appends one
// record per file, tagged with the identifier of the job's driver process:
//
//   byte 0x02, the message number in decimal, ",", the file path, byte 0x03, bytes 0x0D 0x0A
//
// The list file is <root>/kplot-<uid>/plot<pid>.lst, where root is the first non-empty value of RMXROOT,
// TMPDIR, TEMP and TMP (else $HOME/mt6400) and pid names the process whose watcher is meant. The folder
// is the user's own (mode 0700, owned by the user, not a link): a folder that is not is never used.
// Writers serialise through the lock file "<list file>.lk", taken by an exclusive create, so two writers
// can never both hold it; its holder appends and removes it.
//
// Waits: a missing list file is waited for up to 5 seconds, a held lock up to 30 seconds, polling every
// 10 milliseconds on the clock given (the two waits are timed separately). A trace stream, when given,
// receives one line per operation.
#pragma once

#include "foundation/k_ring.h"
#include "foundation/k_string.h"

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

class KplmClock;
class KplmLauncher;

// The list file of process pid into out; with create, the user's folder is made when missing. 1, or 0
// when no root can be found or the folder is not the user's own.
int KchkTmpListPath(pid_t pid, bool create, KString& out);

class KchkTmpMsg : public KRing {
public:
    explicit KchkTmpMsg(std::FILE* trace = nullptr);
    ~KchkTmpMsg() override;

    void SetNumber(int number) { m_number = number; }
    void SetPath(const char* path) { m_path = path; }
    int Number() const { return m_number; }
    const KString& Path() const { return m_path; }

    // The record to an open stream; 0 for a null stream, else 1.
    int write(std::FILE* out);
    // Appends the record to the existing file at path; 0 when path is null or the file cannot be opened.
    int appendFile(const char* path);

private:
    int m_number = 0;
    KString m_path;
    std::FILE* m_trace;
};

class KchkTmpIoBase {
public:
    explicit KchkTmpIoBase(std::FILE* trace, KplmClock& clock);
    virtual ~KchkTmpIoBase();
    KchkTmpIoBase(const KchkTmpIoBase&) = delete;
    KchkTmpIoBase& operator=(const KchkTmpIoBase&) = delete;

    // Takes the lock by creating "<listPath>.lk" exclusively, then sleeps 10 ms; 1 when taken, 0 when the
    // lock is held by another writer, cannot be made, or listPath is null.
    int createLockFile(const char* listPath);
    // Sleeps 10 ms, then removes the lock file; 1 when it existed, else 0.
    int deleteLockFile(const char* listPath);
    int existLockFile(const char* listPath);
    // Appends the message under the lock, after the waits above; 1 when appended.
    int sendMessage(const char* listPath, KchkTmpMsg& message);

protected:
    void Trace(const char* line);

    std::int64_t m_listWaitStart = 0;   // 0 while no wait is under way
    std::int64_t m_lockWaitStart = 0;
    std::FILE* m_trace;
    KplmClock* m_clock;
};

class KchkTmpClient : public KchkTmpIoBase {
public:
    // pid -1 stands for the own process.
    KchkTmpClient(const int& pid, std::FILE* trace, KplmClock& clock);
    ~KchkTmpClient() override;

    // Finds the list file; 1 when it exists (its path kept), else 0.
    int start();
    // 0 when start found no list file, else sendMessage's result.
    int send(KchkTmpMsg& message);

    const KString& ListPath() const { return m_listPath; }

private:
    pid_t m_pid;
    KString m_listPath;
};

// Starts the watcher program $KLOCALROOT/ksys/bin/kchktmp for the own process unless its list file exists;
// 1 when it exists or the program was started, 0 otherwise (a failed start is shown as a message "Error").
// Watchers started earlier that have ended are reaped first.
int KplmStartTempWatcher(KplmLauncher& launcher);
// Reaps the started watchers that have ended, without waiting for the others.
void KplmReapTempWatchers();
