// TstDataServer: a stand-in data server for the tests of the data-server client. It listens on 127.0.0.1
// only (an ephemeral port), serves the database files below one root directory over the framed protocol
// (frames of a 4-byte big-endian length and text ending in CR LF, raw 8192-byte blocks), answers the
// connect, authentication, open, read, write, transaction and close commands, and keeps a transcript of
// every command and answer frame the clients sent, for the tests to check. It never answers "db-heartbeat".
//
// Scripts make it misbehave: a chosen reply (a "-" reply, an old version number) to the n-th command that
// starts with a text, a stall, an oversized frame, a reply without CR, an early close, and interim notices
// ("+cb", "+to", "+dl", "+rm") before a reply. Authentication answers as a "unix" server (user names and
// passwords) or a "windows" one (NTLM tokens through GSSAPI, accounts from NTLM_USER_FILE).
//
// When a connection ends, its registrations and the lock files it made go with it, as with a real server
// whose client vanished. Each connection runs in a thread of its own; the destructor stops them all. Test
// support, not product.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TstServerSession;

class TstDataServer {
public:
    enum class Fault { kReply, kStall, kOversizedFrame, kReplyWithoutCr, kEarlyClose };

    // One frame a client sent, in arrival order over all connections (passwords masked).
    struct Entry {
        int connection;   // numbered from 1 in order of accept
        std::string text;
        std::chrono::steady_clock::time_point at;   // when it arrived
    };
    // The client record of a connection.
    struct Client {
        std::uint32_t pid;
        std::uint32_t time;
        std::string host;
        std::string user;
        std::uint32_t one;
    };

    // Starts listening; files are served only below `root` (an absolute directory).
    explicit TstDataServer(std::string root);
    ~TstDataServer();
    TstDataServer(const TstDataServer&) = delete;
    TstDataServer& operator=(const TstDataServer&) = delete;

    int Port() const { return m_port; }

    // Scripting. A fault or notice list applies to the `occurrence`-th command starting with `prefix`
    // (counted over all connections from the time it is scripted; 0: every such command).
    void ScriptFault(const std::string& prefix, Fault fault, const std::string& reply = "", int occurrence = 1);
    void ScriptNotices(const std::string& prefix, const std::vector<std::string>& notices, int occurrence = 1);
    // Drops every script not used up yet (those that apply to every command included).
    void ClearScripts();
    void SetVersionReply(const std::string& reply);
    // "unix" (default) or "windows NTLM".
    void SetKind(const std::string& kind);
    // Unix accounts: a user and password accepted after "unixpasswd". The process's own user name (sent
    // after "usermap") is accepted unless SetAcceptProcessUser(false); "isretry" then answers `isRetry`.
    void AddAccount(const std::string& user, const std::string& password);
    void SetAcceptProcessUser(bool accept);
    void SetIsRetryReply(const std::string& reply);
    void SetAuthInfo(int info);
    void SetDiskLimit(int answer);
    // The update list that "db-get-ulist" sends (512 bytes; byte 4 becomes the "+" status).
    void SetUpdateList(const std::vector<std::uint8_t>& list);

    // Observations.
    std::vector<Entry> Transcript() const;
    // The texts of one connection's frames, or of all connections when 0.
    std::vector<std::string> Texts(int connection = 0) const;
    void ClearTranscript();
    std::vector<Client> Clients() const;
    int ConnectionCount() const;
    // Registrations ("db-regist" less "db-unregist"/"db-unregistall") still held, over all paths.
    int RegistrationCount() const;
    // Waits until clients sent `count` frames (default one) with exactly this text; false when the time ran
    // out. Tests wait on the condition with a generous limit, never sleep and hope.
    bool WaitForText(const std::string& text, std::chrono::milliseconds limit, int count = 1) const;
    // Waits until every connection has ended; false when the time ran out.
    bool WaitUntilIdle(std::chrono::milliseconds limit) const;
    const std::string& Root() const { return m_root; }

private:
    friend class TstServerSession;

    struct Script {
        std::string prefix;
        int occurrence;   // counts down to 1; 0 matches always
        Fault fault;
        std::string reply;
        std::vector<std::string> notices;
        bool isNotices;
    };

    void AcceptLoop();
    void Record(int connection, const std::string& text);
    // The script for a command, taken (unless it matches always); null when none applies.
    std::unique_ptr<Script> TakeScript(const std::string& command, bool notices);

    std::string m_root;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_acceptor;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    int m_nextConnection = 1;
    int m_liveSessions = 0;
    std::vector<std::thread> m_sessions;
    std::set<int> m_sockets;
    std::vector<Entry> m_transcript;
    std::vector<Client> m_clients;
    std::vector<Script> m_scripts;
    // Configuration and the server's state, guarded by m_mutex.
    std::string m_versionReply = "12.002";
    std::string m_kind = "unix";
    std::map<std::string, std::string> m_accounts;
    bool m_acceptProcessUser = true;
    std::string m_isRetryReply = "-denied";
    int m_authInfo = 0;
    int m_diskLimit = 0;
    std::vector<std::uint8_t> m_updateList = std::vector<std::uint8_t>(512, 0);
    std::map<std::string, int> m_registrations;   // path: count
    std::map<std::string, std::uint32_t> m_flags;  // path: flag word
};
