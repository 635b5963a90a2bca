// PkExtHeartbeat: the thread that keeps an idle data-server connection alive. It wakes every poll interval
// (PkHeartbeatPoll) and, once the connection has carried no framed message for the idle time
// (PkHeartbeatIdle), sends "db-heartbeat" (no reply is read). It sends only while it can take the
// connection's lock at once: a caller holding the lock is in an exchange, which is traffic anyway.
// One per data-server instance, started when the database is registered and stopped (and joined) when the
// instance disconnects; a stop is seen at once. It touches nothing of the process but the connection.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class PkExtSocket;

class PkExtHeartbeat {
public:
    PkExtHeartbeat() = default;
    ~PkExtHeartbeat() { Stop(); }
    PkExtHeartbeat(const PkExtHeartbeat&) = delete;
    PkExtHeartbeat& operator=(const PkExtHeartbeat&) = delete;

    // Starts the thread on a connection unless it runs already.
    void Start(PkExtSocket& connection);
    // Ends the thread and waits for it; nothing when none runs.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    // Heartbeats that were due but not sent because a caller held the connection (since Start).
    int BusyPolls() const { return m_busyPolls.load(); }
    // Heartbeat threads alive in the process (tests check that none is left behind).
    static int RunningCount() { return s_running.load(); }

private:
    void Run(PkExtSocket& connection);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<int> m_busyPolls{0};
    static inline std::atomic<int> s_running{0};
};
