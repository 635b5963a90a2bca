// TstServerSession: one client connection of the stand-in data server (tst_data_server.h): reads the
// client's frames, records them, and answers each command as the data server does, applying the scripts
// of its server. The authentication exchanges are in tst_server_auth.cpp, the rest in tst_server_session.cpp.
#pragma once

#include "testing/dataserver/tst_data_server.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct TstGssAcceptor;

class TstServerSession {
public:
    static constexpr std::size_t kBlockBytes = 8192;
    static constexpr std::size_t kTokenBlockBytes = 12288;

    TstServerSession(TstDataServer& server, int socket, int connection);
    ~TstServerSession();
    // Serves the connection until the client leaves, a script ends it or the server stops.
    void Run();

private:
    // What the next frame of the client is, within an authentication exchange.
    enum class Expect { kCommand, kCredentials, kProcessUser, kAuthUser };

    // Frames and raw blocks.
    bool ReadExact(void* data, std::size_t n);
    bool WriteAll(const void* data, std::size_t n);
    std::optional<std::string> ReadFrame();
    bool SendFrame(const std::string& text);
    // Sends the first reply of the current command: the scripted one when a reply fault applies. False when
    // the client will not go on with the command (the reply was refused, or sending failed).
    bool FirstReply(const std::string& normal);
    // Runs the scripted notices of the current command, then its reply; true when the reply went out.
    bool NoticesThenReply(const std::string& normal);
    bool SendNoticeBlock();
    void Stall();
    void Record(const std::string& text);
    // A copy of a setting of the server, taken under its lock.
    template <class T>
    T Setting(const T& field) const
    {
        std::lock_guard lock(m_server.m_mutex);
        return field;
    }

    // Commands: false ends the session.
    bool Handle(const std::string& text);
    bool HandleConnected();
    bool HandleFileCommand(const std::string& verb, const std::vector<std::string>& words);
    bool HandleDatabaseCommand(const std::string& verb, const std::vector<std::string>& words, const std::string& text);
    bool HandleOpen(const std::vector<std::string>& words);
    bool HandleRead(const std::vector<std::string>& words);
    bool HandleWrite(const std::vector<std::string>& words);
    void Register(const std::string& path, int delta);
    std::string CopyFile(const std::string& source, const std::string& target, bool overwrite) const;
    // The file path of a path text the client sent: a "host:" prefix goes; null outside the root.
    std::optional<std::string> ServedPath(const std::string& text) const;

    // Authentication (tst_server_auth.cpp).
    bool HandleAuth(const std::string& text);
    bool HandleExpected(const std::string& text);
    bool HandleTokenStep();
    std::string CheckAccount(const std::string& credentials);

    TstDataServer& m_server;
    int m_socket;
    int m_connection;
    std::unique_ptr<TstDataServer::Script> m_fault;   // the reply fault of the current command
    std::string m_command;
    std::string m_lastReply;   // the first reply sent to the current command
    Expect m_expect = Expect::kCommand;
    std::unique_ptr<TstGssAcceptor> m_gss;
    int m_fd = -1;              // the open database file
    bool m_writable = false;
    std::int64_t m_position = 0;
    std::string m_dbPath;       // the path last registered on this connection
    std::vector<std::string> m_registered;
    std::vector<std::string> m_lockFiles;   // made by this connection and not yet removed
};
