// Authentication of a data-server connection, run once after the version handshake. The server names the
// kind of its host: a "windows" server is answered with security tokens (PkExtAuthClient_ww, through
// GSSAPI: pk_auth_gssapi.h), a "unix" server with a user-name exchange (PkExtAuthClient_wu):
//
//   "authentication acquire" -> "+..."; then with a user: "unixpasswd", "user password" -> code;
//   without: "usermap" -> exactly "+ok", the process's user name -> code; a denied name asks "isretry",
//   an unusual answer asks "authuser" + KAUTH_USER when that is set, else "retry". A code is the reply's
//   text after its sign: "success" 0, "retry" 1, "denied" 2, anything else 3.
//
// Authenticate first offers the identity of the process; while the answer is "retry" it offers the user
// map's credentials for this host (pk_auth_user_map.h) and remembers those that worked.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class PkExtSockClient;

// Results of an attempt.
enum : int { kPkAuthSuccess = 0, kPkAuthRetry = 1, kPkAuthDenied = 2, kPkAuthError = 3 };

class PkExtAuthClient {
public:
    PkExtAuthClient(PkExtSockClient& connection, std::string host) : m_connection(connection), m_host(std::move(host)) {}
    virtual ~PkExtAuthClient() = default;
    PkExtAuthClient(const PkExtAuthClient&) = delete;
    PkExtAuthClient& operator=(const PkExtAuthClient&) = delete;

    // One attempt with a user and password, or (both null) with the identity of the process.
    virtual int Acquire(const char* user, const char* password) = 0;
    // The attempt loop; the result of the last attempt.
    int Authenticate();
    // "authentication impersonate" after the database is registered (any reply).
    void Impersonate();
    // The server's detail of a refusal ("authentication info"), or 0 when the user map ran out.
    int GetAuthInfo();
    // The security package that authenticated the connection; empty for a user-name exchange.
    virtual std::string GetAuthType() const { return {}; }

protected:
    PkExtSockClient& m_connection;   // not owned
    std::string m_host;
    bool m_noCredentials = false;
};

class PkExtAuthClient_wu final : public PkExtAuthClient {
public:
    using PkExtAuthClient::PkExtAuthClient;
    int Acquire(const char* user, const char* password) override;

private:
    int WithoutUser();
};

// The code of a user-name exchange reply: its text after the sign.
int PkAuthResult(std::string_view reply);
// Asks "authentication type 12288" and makes the client for the server's kind; null for any other kind.
std::unique_ptr<PkExtAuthClient> PkCreateAuthClient(PkExtSockClient& connection, const std::string& host);
