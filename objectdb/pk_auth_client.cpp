// Authentication clients of the data server: see pk_auth_client.h.
#include "objectdb/pk_auth_client.h"

#include "objectdb/pk_auth_gssapi.h"
#include "objectdb/pk_auth_user_map.h"
#include "objectdb/pk_environment.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/pk_server_socket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The message buffer's size, which the server is told with the kind question.
constexpr unsigned kBufferSizeForServer = 12288;

// A wiped pair of credential buffers.
struct Credentials {
    char user[PkUserMap::kFieldBytes] = {};
    char password[PkUserMap::kFieldBytes] = {};
    // explicit_bzero is used because the compiler may drop a plain memset on an object that is
    // about to die.
    ~Credentials() { ::explicit_bzero(password, sizeof password); }
};

}  // namespace

int PkAuthResult(std::string_view reply)
{
    // The sign is cut off and not looked at, so "+retry" and "-retry" both give kPkAuthRetry. An
    // empty reply skips the cut, because substr(1) would throw on it, and ends as kPkAuthError.
    const std::string_view code = reply.empty() ? reply : reply.substr(1);
    if (code == "success")
        return kPkAuthSuccess;
    if (code == "retry")
        return kPkAuthRetry;
    if (code == "denied")
        return kPkAuthDenied;
    return kPkAuthError;
}

int PkExtAuthClient::Authenticate()
{
    PkUserMap& map = PkUserMap::Instance();
    // The map is a shared instance that Next steps through, so each authentication starts the walk
    // again from its beginning.
    map.Rewind();
    m_noCredentials = false;
    int result = Acquire(nullptr, nullptr);
    Credentials offered;
    bool fromMap = false;
    while (result == kPkAuthRetry) {
        // When the map has no further entry for the host, the result stays kPkAuthRetry, and the
        // flag makes GetAuthInfo answer 0 without asking the server.
        if (!map.Next(m_host.c_str(), offered.user, sizeof offered.user, offered.password, sizeof offered.password)) {
            m_noCredentials = true;
            break;
        }
        fromMap = true;
        result = Acquire(offered.user, offered.password);
    }
    // Here the buffers still hold the pair of the last attempt, the one that succeeded. A success
    // with the process's own identity has no pair to remember.
    if (result == kPkAuthSuccess && fromMap)
        map.Remember(m_host.c_str(), offered.user, offered.password, static_cast<const PkExtSocket*>(&m_connection));
    return result;
}

void PkExtAuthClient::Impersonate() { PkCmdAny(m_connection, "authentication impersonate"); }

int PkExtAuthClient::GetAuthInfo()
{
    if (m_noCredentials)
        return 0;
    return PkCmdDecimal(m_connection, "authentication info").value_or(0);
}

int PkExtAuthClient_wu::Acquire(const char* user, const char* password)
{
    // Each attempt, with or without a user, opens with this request, so the retry loop can call
    // Acquire repeatedly on one connection.
    const std::optional<std::string> acquired = m_connection.Request("authentication acquire");
    if (!acquired || !PkReplyIsPlus(*acquired))
        return kPkAuthError;
    if (!user)
        return WithoutUser();
    if (!m_connection.Request("unixpasswd"))
        return kPkAuthError;
    std::string credentials = PkWords(user, password ? password : "");
    // The hold lasts until the function returns, so it covers both the request and the wiping of
    // the message buffer after it.
    auto hold = m_connection.Hold();
    const std::optional<std::string> reply = m_connection.Request(credentials);
    // The frame went out of the message buffer and the short reply came into it: wipe what is left.
    ::explicit_bzero(m_connection.TextArea(), std::min(credentials.size() + 2, kPkFrameTextBytes));
    ::explicit_bzero(credentials.data(), credentials.size());
    return reply ? PkAuthResult(*reply) : kPkAuthError;
}

int PkExtAuthClient_wu::WithoutUser()
{
    const std::optional<std::string> map = m_connection.Request("usermap");
    if (!map || *map != "+ok")
        return kPkAuthError;
    char name[PkUserMap::kFieldBytes] = {};
    // A failed lookup does not end the exchange: an empty name is sent and the server decides.
    if (PkGetUserName(name, sizeof name) != 0)
        name[0] = '\0';
    std::optional<std::string> reply = m_connection.Request(name);
    const int code = reply ? PkAuthResult(*reply) : kPkAuthError;
    // A retry goes straight back to Authenticate, which moves on to the user map; only a denial or
    // an unusual answer leads to a second question.
    if (!reply || code == kPkAuthSuccess || code == kPkAuthRetry)
        return code;
    if (code == kPkAuthDenied)
        reply = m_connection.Request("isretry");
    else if (const char* authUser = std::getenv("KAUTH_USER"))
        reply = m_connection.Request("authuser") ? m_connection.Request(authUser) : std::nullopt;
    else
        reply = m_connection.Request("retry");
    return reply ? PkAuthResult(*reply) : kPkAuthError;
}

std::unique_ptr<PkExtAuthClient> PkCreateAuthClient(PkExtSockClient& connection, const std::string& host)
{
    const std::optional<std::string> reply = connection.Request(PkWords("authentication type", kBufferSizeForServer));
    if (!reply)
        return nullptr;
    const std::string_view kind = PkReplyFirstWord(*reply);
    if (kind == "windows")
        return std::make_unique<PkExtAuthClient_ww>(connection, host);
    if (kind == "unix")
        return std::make_unique<PkExtAuthClient_wu>(connection, host);
    // An unknown kind is treated like a failed request, so the caller must check for null before
    // authenticating.
    return nullptr;
}
