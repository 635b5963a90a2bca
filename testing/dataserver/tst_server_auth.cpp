// The stand-in data server's side of authentication: the user-name exchange of a "unix" server and the
// NTLM token exchange of a "windows" one, whose tokens go through GSSAPI's acceptor (the accounts come from
// the file that NTLM_USER_FILE names). Token blocks are 12288 raw bytes: a 24-byte little-endian header
// {0, 1, address, token length, 2, address} and the token from offset 24.
#include "testing/dataserver/tst_server_session.h"

#include <gssapi/gssapi.h>

#include <unistd.h>

#include <cstring>

namespace {

constexpr std::uint32_t kNtlmMaxToken = 2888;
constexpr std::size_t kTokenLengthOffset = 12;
constexpr std::size_t kTokenOffset = 24;

std::uint32_t ReadLe32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) | (std::uint32_t(at[3]) << 24);
}

void WriteLe32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

struct TstGssAcceptor {
    gss_ctx_id_t context = GSS_C_NO_CONTEXT;
    ~TstGssAcceptor()
    {
        OM_uint32 minor = 0;
        if (context != GSS_C_NO_CONTEXT)
            gss_delete_sec_context(&minor, &context, GSS_C_NO_BUFFER);
    }
};

// Made here, where the acceptor's type is complete.
TstServerSession::TstServerSession(TstDataServer& server, int socket, int connection)
    : m_server(server), m_socket(socket), m_connection(connection)
{
}

TstServerSession::~TstServerSession()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TstServerSession::HandleAuth(const std::string& text)
{
    if (StartsWith(text, "authentication type")) {
        FirstReply(Setting(m_server.m_kind));
    } else if (text == "authentication acquire") {
        if (StartsWith(Setting(m_server.m_kind), "windows"))
            m_gss = std::make_unique<TstGssAcceptor>();
        FirstReply("+ok");
    } else if (text == "authentication info") {
        FirstReply(std::to_string(Setting(m_server.m_authInfo)));
    } else if (text == "authentication impersonate") {
        FirstReply("+ok");
    } else if (text == "unixpasswd") {
        m_expect = Expect::kCredentials;
        FirstReply("+ok");
    } else if (text == "usermap") {
        if (FirstReply("+ok") && m_lastReply == "+ok")
            m_expect = Expect::kProcessUser;
    } else if (text == "authuser") {
        m_expect = Expect::kAuthUser;
        FirstReply("+ok");
    } else if (text == "isretry") {
        FirstReply(Setting(m_server.m_isRetryReply));
    } else if (text == "retry") {
        FirstReply("-denied");
    } else if (text == "+ok" && m_gss) {
        return HandleTokenStep();
    } else if (text == "-err") {
        m_gss.reset();
        FirstReply("+ok");
    } else {
        FirstReply("-7");
    }
    return true;
}

bool TstServerSession::HandleExpected(const std::string& text)
{
    const Expect expected = m_expect;
    m_expect = Expect::kCommand;
    std::string reply = "-denied";
    {
        std::lock_guard lock(m_server.m_mutex);
        if (expected == Expect::kCredentials)
            reply = CheckAccount(text);
        else if (expected == Expect::kProcessUser && m_server.m_acceptProcessUser)
            reply = "+success";
        else if (expected == Expect::kAuthUser && m_server.m_accounts.count(text))
            reply = "+success";
    }
    FirstReply(reply);
    return true;
}

// "user password", checked against the accounts (the server's lock is held).
std::string TstServerSession::CheckAccount(const std::string& credentials)
{
    const std::size_t blank = credentials.find(' ');
    if (blank == std::string::npos)
        return "-denied";
    const auto found = m_server.m_accounts.find(credentials.substr(0, blank));
    return found != m_server.m_accounts.end() && found->second == credentials.substr(blank + 1) ? "+success"
                                                                                                : "-denied";
}

// One step of the NTLM exchange: "+ok" was received; the client's token block follows the reply.
bool TstServerSession::HandleTokenStep()
{
    if (!FirstReply("+ok"))
        return true;
    std::vector<std::uint8_t> block(kTokenBlockBytes);
    if (!ReadExact(block.data(), block.size()))
        return false;
    const std::uint32_t length = ReadLe32(block.data() + kTokenLengthOffset);
    if (length > kNtlmMaxToken) {
        m_gss.reset();
        return SendFrame("-denied");
    }
    gss_buffer_desc input{length, block.data() + kTokenOffset};
    gss_buffer_desc output{0, nullptr};
    OM_uint32 minor = 0;
    const OM_uint32 major = gss_accept_sec_context(&minor, &m_gss->context, GSS_C_NO_CREDENTIAL, &input,
                                                   GSS_C_NO_CHANNEL_BINDINGS, nullptr, nullptr, &output, nullptr,
                                                   nullptr, nullptr);
    std::vector<std::uint8_t> reply(kTokenBlockBytes, 0);
    const bool fits = output.length <= kNtlmMaxToken;
    WriteLe32(reply.data() + 4, 1);
    WriteLe32(reply.data() + kTokenLengthOffset, static_cast<std::uint32_t>(output.length));
    WriteLe32(reply.data() + 16, 2);
    if (fits && output.length > 0)
        std::memcpy(reply.data() + kTokenOffset, output.value, output.length);
    gss_release_buffer(&minor, &output);
    if (GSS_ERROR(major) || !fits) {
        m_gss.reset();
        return SendFrame("-denied");
    }
    if (major == GSS_S_COMPLETE) {
        m_gss.reset();
        return SendFrame("-success");
    }
    // More to come: "+ok", the client's "+ok" (not answered), then the server's token.
    std::optional<std::string> ack;
    if (!SendFrame("+ok") || !(ack = ReadFrame()))
        return false;
    Record(*ack);
    return WriteAll(reply.data(), reply.size());
}
