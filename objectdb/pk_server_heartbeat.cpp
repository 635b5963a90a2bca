// The heartbeat thread of a data-server connection: see pk_server_heartbeat.h.
#include "objectdb/pk_server_heartbeat.h"

#include "objectdb/pk_server_settings.h"
#include "objectdb/pk_server_socket.h"

// Keeps a quiet connection alive from one background thread. Start launches it; Stop sets the flag
// under the mutex, wakes the thread and joins it, so Run has finished when Stop returns. The
// thread uses the connection by reference, so the connection must outlive it.
void PkExtHeartbeat::Start(PkExtSocket& connection)
{
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_busyPolls = 0;
    ++s_running;
    m_thread = std::thread([this, &connection] { Run(connection); });
}

void PkExtHeartbeat::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PkExtHeartbeat::Run(PkExtSocket& connection)
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, PkHeartbeatPoll(), [this] { return m_stop; })) {
        if (std::chrono::steady_clock::now() - connection.LastTraffic() < PkHeartbeatIdle())
            continue;
        lock.unlock();   // a stop request must not wait for a send
        // The hold lives through the else branches, so the connected test and the send share one
        // lock.
        if (auto hold = connection.TryHold(); !hold.owns_lock())
            ++m_busyPolls;
        else if (connection.IsConnected())
            connection.SendMess("db-heartbeat");
        lock.lock();
    }
    --s_running;
}
