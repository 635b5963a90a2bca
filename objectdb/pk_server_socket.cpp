// The connection to the data server: see pk_server_socket.h.
#include "objectdb/pk_server_socket.h"

#include "objectdb/pk_auth_user_map.h"
#include "objectdb/pk_environment.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_server_repl.h"
#include "objectdb/pk_server_settings.h"
#include "objectdb/pk_swap.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Client record offsets.
constexpr std::size_t kRecordPid = 0;
constexpr std::size_t kRecordTime = 4;
constexpr std::size_t kRecordHost = 8;
// The host field covers bytes 8 to 263, so the user field starts right after it at 264.
constexpr std::size_t kRecordHostBytes = 256;
constexpr std::size_t kRecordUser = 264;
constexpr std::size_t kRecordUserBytes = 32;
constexpr std::size_t kRecordOne = 328;

// Waits until the socket can move data, within the deadline; false when the time is up or the wait failed.
bool WaitReady(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        // The time left is worked out anew each round, so a poll interrupted by a signal does not
        // extend the deadline. With 0 ms left the socket is still polled once, without waiting.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        // An error or hang-up also counts as ready; the send, recv or SO_ERROR query that follows
        // reports it.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool ConnectWithin(int socket, std::uint32_t address, int port)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr.s_addr = address;
    // The original flags are kept so that the non-blocking mode needed for a timed connect can be
    // undone afterwards.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS || !WaitReady(socket, POLLOUT, Clock::now() + PkServerReplyTimeLimit()))
            return false;
        // A writable socket only means that the connect attempt has ended; SO_ERROR tells whether
        // it succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }
    if (::fcntl(socket, F_SETFL, flags) < 0)
        return false;
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);   // frames are small request and reply
    return true;
}

}  // namespace

PkExtSocket::~PkExtSocket() { Close(); }

std::chrono::steady_clock::time_point PkExtSocket::LastTraffic() const
{
    // The time is stored as a bare tick count, which the heartbeat reads without taking the
    // connection's lock.
    return Clock::time_point(Clock::duration(m_lastTraffic.load()));
}

void PkExtSocket::NoteTraffic() { m_lastTraffic = Clock::now().time_since_epoch().count(); }

// Moves exactly size bytes or fails. A failure may leave a frame half transferred, so the
// connection is marked broken and refuses further transfers until Close clears the mark.
bool PkExtSocket::Transport(bool sending, std::uint8_t* data, std::size_t size)
{
    if (m_socket < 0 || m_broken)
        return false;
    // One deadline covers the whole transfer, so a peer that trickles bytes cannot extend it.
    const Clock::time_point deadline = Clock::now() + PkServerReplyTimeLimit();
    std::size_t moved = 0;
    while (moved < size) {
        if (!WaitReady(m_socket, sending ? POLLOUT : POLLIN, deadline)) {
            m_broken = true;
            return false;
        }
        // Never blocking: a peer that stops reading (or sending) must not hold a call past the deadline.
        const ssize_t n = sending ? ::send(m_socket, data + moved, size - moved, MSG_NOSIGNAL | MSG_DONTWAIT)
                                  : ::recv(m_socket, data + moved, size - moved, MSG_DONTWAIT);
        // Readiness can prove false by the time of the call; the loop then waits again under the
        // same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0) {
            m_broken = true;   // the peer closed the connection, or it failed
            return false;
        }
        moved += static_cast<std::size_t>(n);
    }
    return true;
}

// Sends the length and the text already in the buffer as one transfer. For "txn-commit read" the
// text is 15 + 2 = 17 bytes, so the result is 21. Callers hold the lock already, so it must allow
// nested holds by one thread.
int PkExtSocket::SendFrame(std::size_t textBytes)
{
    auto hold = Hold();
    PkWriteBe32(m_buffer.data(), static_cast<std::uint32_t>(textBytes));
    const bool sent = Transport(true, m_buffer.data(), kPkFrameLengthBytes + textBytes);
    // A failed send is noted too, so the heartbeat waits a full idle period before it tries again.
    NoteTraffic();
    return sent ? static_cast<int>(kPkFrameLengthBytes + textBytes) : -1;
}

int PkExtSocket::SendMess(std::string_view command)
{
    // An oversized command is refused before the buffer or the stream is touched, so the
    // connection stays usable.
    if (command.size() + 2 > kPkFrameTextBytes)
        return -1;
    auto hold = Hold();
    std::memcpy(TextArea(), command.data(), command.size());
    std::memcpy(TextArea() + command.size(), "\r\n", 2);
    return SendFrame(command.size() + 2);
}

// For text the caller has already written to the text area. The caller must hold the lock from
// that write until this call, because a heartbeat would put its own command in the same buffer.
int PkExtSocket::SendMessInBuffer(std::size_t textBytes)
{
    if (textBytes + 2 > kPkFrameTextBytes)
        return -1;
    auto hold = Hold();
    std::memcpy(TextArea() + textBytes, "\r\n", 2);
    return SendFrame(textBytes + 2);
}

// An empty result has two meanings. After a failed transfer or an oversized length the connection
// is broken; after a frame without its carriage return it is still usable, since all N bytes were
// read.
std::optional<std::string> PkExtSocket::RecvMess()
{
    auto hold = Hold();
    std::optional<std::string> reply;
    if (Transport(false, m_buffer.data(), kPkFrameLengthBytes)) {
        const std::uint32_t n = PkReadBe32(m_buffer.data());
        if (!PkFrameLengthFits(n))
            m_broken = true;   // its bytes are not read, so the stream is out of step
        else if (Transport(false, m_buffer.data() + kPkFrameLengthBytes, n))
            reply = PkFrameReplyText(TextArea(), n);
    }
    NoteTraffic();
    return reply;
}

bool PkExtSocket::SendData(const void* address, std::size_t size)
{
    // A null address stands for the connection's own buffer, so the size must fit it. Raw blocks
    // carry no length prefix and do not count as traffic for the heartbeat.
    if (!address && size > kBufferBytes)
        return false;
    auto hold = Hold();
    const void* from = address ? address : m_buffer.data();
    // The cast only serves the shared signature; Transport does not write to the data when
    // sending.
    return Transport(true, static_cast<std::uint8_t*>(const_cast<void*>(from)), size);
}

bool PkExtSocket::RecvData(void* address, std::size_t size)
{
    if (!address && size > kBufferBytes)
        return false;
    auto hold = Hold();
    return Transport(false, static_cast<std::uint8_t*>(address ? address : m_buffer.data()), size);
}

bool PkExtSocket::Shutdown(int how)
{
    auto hold = Hold();
    return m_socket >= 0 && ::shutdown(m_socket, how) == 0;
}

// Returns false when no socket was open as well as when closing failed. The object can be
// connected or given a socket again afterwards.
bool PkExtSocket::Close()
{
    auto hold = Hold();
    PkForgetCredentialsOf(this);   // the connection ends: so does its hold on remembered passwords
    m_broken = false;
    if (m_socket < 0)
        return false;
    const int socket = m_socket;
    m_socket = -1;
    return ::close(socket) == 0;
}

// Takes ownership of the socket, after closing the one held before.
void PkExtSocket::Adopt(int socket)
{
    auto hold = Hold();
    Close();
    m_socket = socket;
}

bool PkExtSockClient::Connect(const char* host, int port, std::uint32_t* address)
{
    auto hold = Hold();
    Close();
    const std::optional<std::uint32_t> resolved = GetHostEntry(host ? host : "127.0.0.1");
    if (!resolved)
        return false;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // The member is set only after this succeeds, so until then the local socket must be closed
    // here.
    if (!ConnectWithin(socket, *resolved, port)) {
        ::close(socket);
        return false;
    }
    m_socket = socket;
    // The address is written before the greeting, so it can be set even when Connect returns
    // false.
    if (address)
        *address = *resolved;
    if (!Greet()) {
        Close();
        return false;
    }
    return true;
}

// "connected", then the client record; the replies are not examined, but they must arrive.
bool PkExtSockClient::Greet()
{
    if (!SendRecv("connected"))
        return false;
    // The record is built only after the first exchange, because the command and its reply pass
    // through this same buffer.
    m_buffer.fill(0);
    std::uint8_t* record = m_buffer.data();
    PkWriteBe32(record + kRecordPid, static_cast<std::uint32_t>(PkGetPid()));
    PkWriteBe32(record + kRecordTime, static_cast<std::uint32_t>(PkGetTime()));
    // On failure the field is cleared again, so no partial name is sent.
    if (PkGetHostName(reinterpret_cast<char*>(record + kRecordHost), kRecordHostBytes) != 0)
        std::memset(record + kRecordHost, 0, kRecordHostBytes);
    if (PkGetUserName(reinterpret_cast<char*>(record + kRecordUser), kRecordUserBytes) != 0)
        std::memset(record + kRecordUser, 0, kRecordUserBytes);
    PkWriteBe32(record + kRecordOne, 1);
    return SendData(nullptr, kBlockBytes) && RecvMess().has_value();
}

std::optional<std::string> PkExtSockClient::SendRecv(std::string_view command)
{
    // One hold spans the send and the receive; otherwise another thread could send in between or
    // take this reply.
    auto hold = Hold();
    if (SendMess(command) < 0)
        return std::nullopt;
    return RecvMess();
}

// Adds the control-byte check and the last error to SendRecv. A refused command leaves the
// connection untouched.
std::optional<std::string> PkExtSockClient::Request(std::string_view command)
{
    if (!PkIsSendableCommand(command)) {
        PkSetLastError(kPkErrInvalid);
        return std::nullopt;
    }
    std::optional<std::string> reply = SendRecv(command);
    if (!reply)
        PkSetLastError(kPkErrConnectionRefused);
    return reply;
}

// Sends without reading a reply. If the server does answer, the caller must read that answer
// before the next Request, which would otherwise take it as its own.
bool PkExtSockClient::Post(std::string_view command)
{
    if (!PkIsSendableCommand(command)) {
        PkSetLastError(kPkErrInvalid);
        return false;
    }
    if (SendMess(command) >= 0)
        return true;
    PkSetLastError(kPkErrConnectionRefused);
    return false;
}

// Unlike GetInAddr, this accepts a dotted address only if it resolves back to a host name; the
// name itself is dropped. The loopback default in Connect passes through the same test.
std::optional<std::uint32_t> GetHostEntry(const char* name)
{
    in_addr dotted{};
    if (::inet_aton(name, &dotted) != 0) {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr = dotted;
        char host[NI_MAXHOST];
        if (::getnameinfo(reinterpret_cast<const sockaddr*>(&peer), sizeof peer, host, sizeof host, nullptr, 0,
                          NI_NAMEREQD) != 0)
            return std::nullopt;
        return dotted.s_addr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

// Asks over a short-lived connection that closes on return. The name is redirected before
// connecting, so the answer comes from the replacement server if there is one. A failed connect or
// a lost reply gives an empty string.
std::string PkGetKindOfHost(const char* host)
{
    std::string name = host ? host : "127.0.0.1";
    PkExtServerRepl::Do(name);
    PkExtSockClient connection;
    if (!connection.Connect(name.c_str(), PkGetPort(), nullptr))
        return {};
    const std::optional<std::string> reply = connection.SendRecv("authentication type");
    return reply ? std::string(PkReplyFirstWord(*reply)) : std::string();
}
