// PkUserMap: credentials for the data server's authentication when the identity of the process is refused.
// A prompt function (none unless an application sets one) supplies a user and password; credentials that
// worked are remembered so that further connections to the same host need no prompt. A remembered
// password is offered only to the host it was given for, is never logged, and is wiped from memory when
// the last connection that used it ends (PkForgetCredentialsOf, called as a connection closes).
//
// User and password buffers are 20 bytes: names and passwords of at most 19 characters pass through.
// Process-wide; only the thread that opens databases uses it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class PkUserMap {
public:
    static constexpr std::size_t kFieldBytes = 20;
    // Fills user and password for a host; true when it gave a non-empty user.
    using Prompt = bool (*)(const char* host, char* user, std::size_t userSize, char* password, std::size_t passwordSize);

    static PkUserMap& Instance();

    void SetPrompt(Prompt prompt) { m_prompt = prompt; }
    // Starts a new round of offers.
    void Rewind() { m_next = 0; }
    // The next credentials for `host`: its remembered records in order, then the prompt. False (both
    // buffers emptied) when nothing more can be offered.
    bool Next(const char* host, char* user, std::size_t userSize, char* password, std::size_t passwordSize);
    // Remembers credentials that worked on `connection`; a record of the same host and user gains the
    // connection as one more user instead.
    void Remember(const char* host, const char* user, const char* password, const void* connection);
    // The connection has ended: its records lose it, and a record that no connection uses is wiped.
    void Forget(const void* connection);
    std::size_t Count() const { return m_records.size(); }

private:
    struct Record {
        std::string host;
        std::string user;
        std::unique_ptr<char[]> password;   // kFieldBytes, zero-terminated; never moved, so one wipe clears it
        std::vector<const void*> connections;
    };

    Prompt m_prompt = nullptr;
    std::size_t m_next = 0;
    std::vector<Record> m_records;
};

inline void PkForgetCredentialsOf(const void* connection) { PkUserMap::Instance().Forget(connection); }
