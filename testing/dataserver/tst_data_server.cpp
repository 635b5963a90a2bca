// The stand-in data server's listener, scripts and transcript: see tst_data_server.h.
#include "testing/dataserver/tst_data_server.h"

#include "testing/dataserver/tst_server_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <stdexcept>

TstDataServer::TstDataServer(std::string root) : m_root(std::move(root))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 stays from the zeroed address, so the kernel picks a free port; getsockname then puts
    // the chosen one back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("TstDataServer: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

TstDataServer::~TstDataServer()
{
    {
        // The flag and the shutdowns happen under one lock, so a connection accepted meanwhile is
        // either in m_sockets and shut down here, or sees m_stopping in AcceptLoop and is closed
        // there. The shutdowns wake threads blocked in accept or in a read.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        ::shutdown(m_listen, SHUT_RDWR);
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    // Joined without the lock, which the ending threads need themselves. The acceptor goes first,
    // as only it adds to m_sessions; after that the vector can be walked.
    m_acceptor.join();
    for (std::thread& session : m_sessions)
        session.join();
    ::close(m_listen);
}

void TstDataServer::AcceptLoop()
{
    for (;;) {
        const int socket = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0 && errno == EINTR)
            continue;
        std::lock_guard lock(m_mutex);
        if (socket < 0 || m_stopping) {
            if (socket >= 0)
                ::close(socket);
            return;
        }
        // The lock is held until the thread is stored, so even a session that ends at once does
        // its clean-up after this bookkeeping.
        const int connection = m_nextConnection++;
        ++m_liveSessions;
        m_sockets.insert(socket);
        m_sessions.emplace_back([this, socket, connection] {
            TstServerSession(*this, socket, connection).Run();
            std::lock_guard done(m_mutex);
            // Erase and close share one hold of the lock: a closed number can be reused at once,
            // and the destructor must not find it still in m_sockets.
            m_sockets.erase(socket);
            ::close(socket);
            --m_liveSessions;
            m_changed.notify_all();
        });
    }
}

void TstDataServer::ClearScripts()
{
    std::lock_guard lock(m_mutex);
    m_scripts.clear();
}

void TstDataServer::Record(int connection, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_transcript.push_back(Entry{connection, text, std::chrono::steady_clock::now()});
    m_changed.notify_all();
}

// Hands over the first due script in the order they were added, as an object of the caller's own,
// so it can be used without the lock. Notices and faults share the list, and `notices` picks the
// kind.
std::unique_ptr<TstDataServer::Script> TstDataServer::TakeScript(const std::string& command, bool notices)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
        if (it->isNotices != notices || command.rfind(it->prefix, 0) != 0)
            continue;
        // Zero is never used up: the caller gets a copy and the script stays until ClearScripts.
        if (it->occurrence == 0)
            return std::make_unique<Script>(*it);
        if (it->occurrence > 1) {
            // Not due yet, so this match only counts: with occurrence 3 the first two matching
            // commands lower it to 2 and 1, and the third takes the script.
            --it->occurrence;
            continue;
        }
        auto taken = std::make_unique<Script>(std::move(*it));
        m_scripts.erase(it);
        return taken;
    }
    return nullptr;
}

void TstDataServer::ScriptFault(const std::string& prefix, Fault fault, const std::string& reply, int occurrence)
{
    std::lock_guard lock(m_mutex);
    m_scripts.push_back(Script{prefix, occurrence, fault, reply, {}, false});
}

void TstDataServer::ScriptNotices(const std::string& prefix, const std::vector<std::string>& notices, int occurrence)
{
    std::lock_guard lock(m_mutex);
    m_scripts.push_back(Script{prefix, occurrence, Fault::kReply, "", notices, true});
}

void TstDataServer::SetVersionReply(const std::string& reply)
{
    std::lock_guard lock(m_mutex);
    m_versionReply = reply;
}

void TstDataServer::SetKind(const std::string& kind)
{
    std::lock_guard lock(m_mutex);
    m_kind = kind;
}

void TstDataServer::AddAccount(const std::string& user, const std::string& password)
{
    std::lock_guard lock(m_mutex);
    m_accounts[user] = password;
}

void TstDataServer::SetAcceptProcessUser(bool accept)
{
    std::lock_guard lock(m_mutex);
    m_acceptProcessUser = accept;
}

void TstDataServer::SetIsRetryReply(const std::string& reply)
{
    std::lock_guard lock(m_mutex);
    m_isRetryReply = reply;
}

void TstDataServer::SetAuthInfo(int info)
{
    std::lock_guard lock(m_mutex);
    m_authInfo = info;
}

void TstDataServer::SetDiskLimit(int answer)
{
    std::lock_guard lock(m_mutex);
    m_diskLimit = answer;
}

void TstDataServer::SetUpdateList(const std::vector<std::uint8_t>& list)
{
    std::lock_guard lock(m_mutex);
    m_updateList = list;
    // Kept at exactly 512 bytes: a shorter list is padded with zeros, a longer one cut.
    m_updateList.resize(512);
}

std::vector<TstDataServer::Entry> TstDataServer::Transcript() const
{
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

std::vector<std::string> TstDataServer::Texts(int connection) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const Entry& entry : m_transcript) {
        if (connection == 0 || entry.connection == connection)
            texts.push_back(entry.text);
    }
    return texts;
}

void TstDataServer::ClearTranscript()
{
    std::lock_guard lock(m_mutex);
    m_transcript.clear();
}

std::vector<TstDataServer::Client> TstDataServer::Clients() const
{
    std::lock_guard lock(m_mutex);
    return m_clients;
}

int TstDataServer::ConnectionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nextConnection - 1;
}

int TstDataServer::RegistrationCount() const
{
    std::lock_guard lock(m_mutex);
    return std::accumulate(m_registrations.begin(), m_registrations.end(), 0,
                           [](int sum, const auto& entry) { return sum + entry.second; });
}

bool TstDataServer::WaitForText(const std::string& text, std::chrono::milliseconds limit, int count) const
{
    std::unique_lock lock(m_mutex);
    // Record wakes this wait for each new frame and the whole transcript is counted again, so
    // frames that came before the call count too, unless ClearTranscript removed them.
    return m_changed.wait_for(lock, limit, [&] {
        return std::count_if(m_transcript.begin(), m_transcript.end(),
                             [&](const Entry& entry) { return entry.text == text; }) >= count;
    });
}

bool TstDataServer::WaitUntilIdle(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    // Holds at once when no client has been accepted yet, so a test has to know of its connection
    // first.
    return m_changed.wait_for(lock, limit, [&] { return m_liveSessions == 0; });
}
