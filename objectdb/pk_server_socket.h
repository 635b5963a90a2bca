// The connection to the data server: PkExtSocket moves framed messages and raw blocks over one TCP socket,
// PkExtSockClient connects and greets. One connection belongs to one data-server instance; its heartbeat
// thread shares it with the thread that uses the database, so every operation takes the connection's lock,
// and a caller holds it (Hold) across a whole exchange so that no heartbeat comes between a command, its
// raw block and its replies.
//
// Every wait has the time limit of PkServerReplyTimeLimit. A connection whose stream can no longer be in
// step (a time limit passed, the peer closed, a receive failed, an oversized frame was announced) is
// broken: from then on every operation fails at once without touching the socket, until Close.
//
// Client record, sent at connect as the start of an 8192-byte raw block (the rest zero), big-endian:
//   0 u32 process id; 4 u32 seconds since 1970; 8 char[256] host name; 264 char[32] user name;
//   296 char[32] zero; 328 u32 the number 1.
#pragma once

#include "objectdb/pk_server_reply.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class PkExtSocket {
public:
    static constexpr std::size_t kBufferBytes = 12288;
    static constexpr std::size_t kBlockBytes = 8192;

    PkExtSocket() = default;
    ~PkExtSocket();
    PkExtSocket(const PkExtSocket&) = delete;
    PkExtSocket& operator=(const PkExtSocket&) = delete;

    // Sends one command as a frame (the line end is added); N + 4 bytes, or -1.
    int SendMess(std::string_view command);
    // The same for a command of `textBytes` bytes already written into the text area.
    int SendMessInBuffer(std::size_t textBytes);
    // Receives one framed reply; nullopt when none arrived or the frame was refused.
    std::optional<std::string> RecvMess();
    // Raw blocks: exactly `size` bytes from or into `address`, or the start of the message buffer when null.
    bool SendData(const void* address, std::size_t size);
    bool RecvData(void* address, std::size_t size);
    bool Shutdown(int how);
    // Forgets and closes the socket; the connection is then closed and no longer broken, and credentials
    // remembered for it are released (pk_auth_user_map.h).
    bool Close();
    // Takes over a socket that is already connected (tests and the fuzz target use socket pairs).
    void Adopt(int socket);

    // The lock of the connection, recursive so that a holder may call every operation.
    std::unique_lock<std::recursive_mutex> Hold() { return std::unique_lock(m_mutex); }
    std::unique_lock<std::recursive_mutex> TryHold() { return std::unique_lock(m_mutex, std::try_to_lock); }

    bool IsConnected() const { return m_socket >= 0; }
    bool IsBroken() const { return m_broken; }
    std::uint8_t* Buffer() { return m_buffer.data(); }
    char* TextArea() { return reinterpret_cast<char*>(m_buffer.data() + kPkFrameLengthBytes); }
    // When the last framed message went out or came in (read by the heartbeat thread).
    std::chrono::steady_clock::time_point LastTraffic() const;

protected:
    // Moves exactly `size` bytes within the time limit; false (and the connection broken) otherwise.
    bool Transport(bool sending, std::uint8_t* data, std::size_t size);
    int SendFrame(std::size_t textBytes);
    void NoteTraffic();

    std::recursive_mutex m_mutex;
    int m_socket = -1;
    std::atomic<bool> m_broken{false};   // also read without the lock (IsBroken)
    std::atomic<std::int64_t> m_lastTraffic{0};   // steady-clock ticks
    std::array<std::uint8_t, kBufferBytes> m_buffer{};
};

class PkExtSockClient : public PkExtSocket {
public:
    // Resolves the host (null: "127.0.0.1"), connects, sends "connected" and the client record. True when
    // both were answered; `address` (may be null) receives the server's IPv4 address, network order.
    bool Connect(const char* host, int port, std::uint32_t* address);
    // Sends and receives one reply; nullopt when the send failed or no reply came.
    std::optional<std::string> SendRecv(std::string_view command);
    // One request of the client's command set: a command that is not sendable (PkIsSendableCommand) is
    // refused with last error 7 before anything goes out; a reply that does not arrive sets last error
    // 1001. Holds the connection's lock for the exchange.
    std::optional<std::string> Request(std::string_view command);
    // Sends without reading a reply (same refusal as Request); false when nothing went out.
    bool Post(std::string_view command);

private:
    bool Greet();
};

// The IPv4 address (network order) of a host: a dotted address must resolve back to a name and is given
// back unchanged; any other name gives its first address. Nullopt when the lookup fails.
std::optional<std::uint32_t> GetHostEntry(const char* name);
// The kind of the data server on a host ("windows" or "unix"), after server replacement; an empty text
// (never null) when the server cannot be reached.
std::string PkGetKindOfHost(const char* host);
