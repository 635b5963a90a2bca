// Authentication against the stand-in server: the user-name exchange and its retry through the user map,
// the NTLM token exchange through GSSAPI, a missing package, and the token framing of other packages.
#include "objectdb/pk_auth_client.h"
#include "objectdb/pk_auth_gssapi.h"
#include "objectdb/pk_auth_user_map.h"
#include "objectdb/pk_environment.h"
#include "objectdb/tests/remote_fixture.h"

#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>

// OpenSSL, which the NTLM mechanism uses, keeps state of its own that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcrypto.so\n"; }

namespace {

// The prompt of the user map and the environment variables belong to the whole process, not to one
// test. The destructor resets them, which also covers a test that leaves early through an ASSERT,
// FAIL or skip.
class AuthTest : public RemoteTest {
protected:
    AuthTest()
    {
        PkGetUserName(m_user, sizeof m_user);
        m_server.AddAccount("alice", "secret");
    }
    ~AuthTest() override
    {
        PkUserMap::Instance().SetPrompt(nullptr);
        for (const char* name : {"NTLM_USER_FILE", "OV_AUTH_TYPE", "OV_AUTH_SPN", "KAUTH_USER"})
            ::unsetenv(name);
    }

    std::unique_ptr<PkExtSockClient> Connected()
    {
        // A failed connect is only recorded, as ASSERT macros cannot be used in a function that
        // returns a value; the caller gets the connection object either way.
        auto connection = std::make_unique<PkExtSockClient>();
        EXPECT_TRUE(connection->Connect("127.0.0.1", m_server.Port(), nullptr));
        return connection;
    }
    // The frames the client sent on a connection after its greeting.
    std::vector<std::string> Exchange(int connection) const
    {
        std::vector<std::string> texts = m_server.Texts(connection);
        // Needs at least one recorded frame, because erasing the first element of an empty vector
        // is undefined.
        texts.erase(texts.begin());   // "connected"
        return texts;
    }

    char m_user[PkUserMap::kFieldBytes] = {};
};

// The prompt of the user map in these tests: alice's credentials for "localhost" only.
int g_prompts = 0;
bool PromptForLocalhost(const char* host, char* user, std::size_t, char* password, std::size_t)
{
    // Refused hosts are counted too, so a test can tell that the user was asked even when no
    // credentials came back.
    ++g_prompts;
    if (std::strcmp(host, "localhost") != 0)
        return false;
    std::strcpy(user, "alice");
    std::strcpy(password, "secret");
    return true;
}

}  // namespace

TEST_F(AuthTest, UserNameExchangeAnswersEachServerReply)
{
    // The isRetry field is the server's answer to "isretry"; a null user makes the client offer
    // the process's user name instead of a password.
    struct Case {
        const char* name;
        bool acceptProcessUser;
        const char* isRetry;
        const char* user;
        const char* password;
        const char* kauthUser;
        int result;
        std::vector<std::string> frames;   // "<me>" stands for the process's user name
    };
    // After a denied process user the client sends "isretry", and the reply decides the result:
    // "-denied" gives kPkAuthDenied, "+retry" gives kPkAuthRetry. A wrong password is denied
    // without that question. The recorded password is eight asterisks for both "secret" and
    // "wrong", so the mask does not show the length.
    const Case cases[] = {
        {"process user accepted", true, "-denied", nullptr, nullptr, nullptr, kPkAuthSuccess,
         {"authentication acquire", "usermap", "<me>"}},
        {"process user denied", false, "-denied", nullptr, nullptr, nullptr, kPkAuthDenied,
         {"authentication acquire", "usermap", "<me>", "isretry"}},
        {"denied, may retry", false, "+retry", nullptr, nullptr, nullptr, kPkAuthRetry,
         {"authentication acquire", "usermap", "<me>", "isretry"}},
        {"user and password", true, "-denied", "alice", "secret", nullptr, kPkAuthSuccess,
         {"authentication acquire", "unixpasswd", "alice ********"}},
        {"wrong password", true, "-denied", "alice", "wrong", nullptr, kPkAuthDenied,
         {"authentication acquire", "unixpasswd", "alice ********"}},
        {"odd answer, KAUTH_USER", true, "-denied", nullptr, nullptr, "alice", kPkAuthSuccess,
         {"authentication acquire", "usermap", "<me>", "authuser", "alice"}},
        {"odd answer, no KAUTH_USER", true, "-denied", nullptr, nullptr, nullptr, kPkAuthDenied,
         {"authentication acquire", "usermap", "<me>", "retry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one server, so both settings are made anew in every round.
        m_server.SetAcceptProcessUser(c.acceptProcessUser);
        m_server.SetIsRetryReply(c.isRetry);
        // rfind with position 0 tests for a prefix. For these cases the reply to the user name is
        // "+odd", neither acceptance nor denial, and the client then falls back to KAUTH_USER: it
        // sends "authuser" and that name, or "retry" when the variable is unset.
        if (std::string(c.name).rfind("odd answer", 0) == 0)
            m_server.ScriptFault(m_user, TstDataServer::Fault::kReply, "+odd");
        if (c.kauthUser)
            ::setenv("KAUTH_USER", c.kauthUser, 1);
        auto connection = Connected();
        // The count taken right after connecting is the number of this connection, under which its
        // frames are looked up.
        const int number = m_server.ConnectionCount();
        PkExtAuthClient_wu client(*connection, "localhost");
        EXPECT_EQ(client.Acquire(c.user, c.password), c.result);
        ::unsetenv("KAUTH_USER");
        std::vector<std::string> expected = c.frames;
        std::replace(expected.begin(), expected.end(), std::string("<me>"), std::string(m_user));
        EXPECT_EQ(Exchange(number), expected);
    }
    // The credentials frame is wiped from the message buffer once it is answered.
    m_server.AddAccount("bob", "long-passphrase");
    auto connection = Connected();
    EXPECT_EQ(PkExtAuthClient_wu(*connection, "localhost").Acquire("bob", "long-passphrase"), kPkAuthSuccess);
    // The length is given explicitly, so zero bytes in the buffer do not end the search early.
    // Only the tail of the passphrase is looked for: a short reply written over the front could
    // destroy the full text and still leave the end readable.
    const std::string buffer(reinterpret_cast<const char*>(connection->Buffer()), PkExtSocket::kBufferBytes);
    EXPECT_EQ(buffer.find("phrase"), std::string::npos);

    // The sign is dropped and the rest compared, so "success" is read as "uccess" and gives an
    // error.
    EXPECT_EQ(PkAuthResult("+success"), kPkAuthSuccess);
    EXPECT_EQ(PkAuthResult("-retry"), kPkAuthRetry);
    EXPECT_EQ(PkAuthResult("success"), kPkAuthError);   // the first character is the sign, whatever it is
    EXPECT_EQ(PkAuthResult(""), kPkAuthError);
}

TEST_F(AuthTest, RetryOffersRememberedCredentialsOnlyToTheirHostUntilTheConnectionsEnd)
{
    m_server.SetAcceptProcessUser(false);
    m_server.SetIsRetryReply("+retry");
    PkUserMap& map = PkUserMap::Instance();
    map.SetPrompt(PromptForLocalhost);
    // The counter is a global that outlives a test, so it starts from zero here.
    g_prompts = 0;

    // The process user is denied with leave to retry, so Authenticate() turns to the map, which
    // prompts for "localhost" and gets alice's credentials. The second connection to the same host
    // finds them in the map.
    auto first = Connected();
    EXPECT_EQ(PkExtAuthClient_wu(*first, "localhost").Authenticate(), kPkAuthSuccess);
    EXPECT_EQ(g_prompts, 1);
    EXPECT_EQ(map.Count(), 1u);
    auto second = Connected();
    EXPECT_EQ(PkExtAuthClient_wu(*second, "localhost").Authenticate(), kPkAuthSuccess);
    EXPECT_EQ(g_prompts, 1);   // remembered, not asked again

    auto third = Connected();
    const int number = m_server.ConnectionCount();
    PkExtAuthClient_wu other(*third, "otherhost");
    EXPECT_EQ(other.Authenticate(), kPkAuthRetry);   // alice's password is not offered to another host
    EXPECT_EQ(g_prompts, 2);
    // The frames are collected after this call, so the missing "authentication info" below shows
    // that GetAuthInfo() returned 0 without asking the server.
    EXPECT_EQ(other.GetAuthInfo(), 0);
    const std::vector<std::string> frames = Exchange(number);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "unixpasswd"), 0);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "authentication info"), 0);

    // The entry lives as long as a connection uses it, whether that ends by Close() or by
    // destruction. The third connection is still open but never received credentials, so it does
    // not keep the entry.
    first->Close();
    EXPECT_EQ(map.Count(), 1u);   // still used by the second connection
    second.reset();
    EXPECT_EQ(map.Count(), 0u);
}

TEST_F(AuthTest, NtlmTokensGoThroughGssapi)
{
    const std::string users = File("ntlm-users");
    // The temporary stream closes at the end of the statement, so the line is on disk before
    // anything reads the file.
    std::ofstream(users) << "TESTDOM:alice:secret\n";
    ::setenv("NTLM_USER_FILE", users.c_str(), 1);
    m_server.SetKind("windows NTLM");
    auto connection = Connected();
    const int number = m_server.ConnectionCount();
    PkExtAuthClient_ww client(*connection, "localhost");
    if (!client.IsPackageOffered()) {
        // CI installs gss-ntlmssp (scripts/packages.txt): there a missing mechanism is a failure.
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no NTLM mechanism for GSSAPI (gss-ntlmssp) on this CI machine";
        GTEST_SKIP() << "no NTLM mechanism for GSSAPI (gss-ntlmssp) on this host";
    }
    EXPECT_EQ(client.MaxToken(), 2888u);
    EXPECT_EQ(client.GetAuthType(), "");   // nothing negotiated yet
    EXPECT_EQ(client.Acquire("TESTDOM\\alice", "secret"), kPkAuthSuccess);
    EXPECT_EQ(client.GetAuthType(), "NTLM");
    // Compared before the further Acquire() calls, which use the same connection and would add
    // frames. The token bytes are not among the recorded texts.
    EXPECT_EQ(Exchange(number), (std::vector<std::string>{"authentication acquire", "+ok", "+ok", "+ok"}));
    // A denial does not end the connection: the next call authenticates on it again. Without a
    // user, the mechanism takes its default credentials, which gss-ntlmssp finds in
    // NTLM_USER_FILE.
    EXPECT_EQ(client.Acquire("TESTDOM\\alice", "wrong"), kPkAuthDenied);
    EXPECT_EQ(client.Acquire(nullptr, nullptr), kPkAuthSuccess);   // the process's own credentials
    ::setenv("OV_AUTH_TYPE", "ntlm", 1);                              // the name's case does not matter
    PkExtAuthClient_ww lower(*connection, "localhost");
    EXPECT_EQ(lower.Package(), "NTLM");
    EXPECT_EQ(lower.Acquire("TESTDOM\\alice", "secret"), kPkAuthSuccess);
    ::unsetenv("OV_AUTH_TYPE");

    // Attach() is given no credentials and must carry out the NTLM exchange itself.
    Build("board.pcb", 3);
    auto database = Remote();
    EXPECT_TRUE(database->Attach(RemotePath("board.pcb").c_str(), false, 0)) << PkGetLastError();
    EXPECT_TRUE(database->Close(false));
}

TEST_F(AuthTest, MissingPackageIsReportedAsAnAuthenticationFailure)
{
    ::setenv("OV_AUTH_TYPE", "NoSuchPackage", 1);
    m_server.SetKind("windows NTLM");
    auto connection = Connected();
    PkExtAuthClient_ww client(*connection, "localhost");
    EXPECT_FALSE(client.IsPackageOffered());
    EXPECT_EQ(client.Acquire(nullptr, nullptr), kPkAuthError);

    // OV_AUTH_TYPE is still set, so Attach() meets the same missing package and has to report it
    // through PkGetLastError().
    Build("board.pcb", 1);
    auto database = Remote();
    EXPECT_FALSE(database->Attach(RemotePath("board.pcb").c_str(), false, 0));
    EXPECT_EQ(PkGetLastError(), kPkErrAuthentication);
    connection.reset();
    ExpectNothingLeft();
}

TEST_F(AuthTest, IdentitySplitAndServicePrincipalName)
{
    struct Case {
        const char* text;
        const char* domain;
        const char* user;
    };
    // The text is split only when both sides of the backslash are non-empty; otherwise it stays
    // whole as the user, as "dom\" does.
    for (const Case& c : {Case{"dom\\alice", "dom", "alice"}, Case{"alice", "", "alice"},
                          Case{"dom\\", "", "dom\\"}, Case{"\\alice", "", "\\alice"}, Case{"", "", ""}}) {
        const PkSecIdentity identity = PkSplitIdentity(c.text);
        EXPECT_EQ(identity.domain, c.domain) << c.text;
        EXPECT_EQ(identity.user, c.user) << c.text;
    }
    EXPECT_EQ(PkMakeSpn("localhost"), "localhost@");   // the official name is the host's own
    ::setenv("OV_AUTH_SPN", "svc@example.org", 1);
    EXPECT_EQ(PkMakeSpn("localhost"), "svc@example.org");
}

TEST_F(AuthTest, TokensOfOtherPackagesTravelWithTheirSize)
{
    int pair[2];
    // A socket pair joins both ends inside the process, so the framing is tested without the
    // server.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    PkExtSockClient sender;
    PkExtSockClient receiver;
    sender.Adopt(pair[0]);
    receiver.Adopt(pair[1]);
    constexpr std::uint32_t kMax = 30000;   // more than one raw piece
    PkSecBuffer out(kMax);
    std::vector<std::uint8_t> token(20000);
    // The values wrap at 256: index 0 holds 1, index 254 holds 255 and index 255 holds 0.
    std::iota(token.begin(), token.end(), 1);
    out.SetToken(token);
    // 20000 is 0x4E20, so byte 12 holds 0x20 and byte 13 holds 0x4E.
    EXPECT_EQ(out.Block()[12] | (out.Block()[13] << 8), 20000 & 0xFFFF);   // little-endian length
    EXPECT_EQ(out.Block()[16], 2);                                         // a token buffer
    // Sending may block until the other end reads, so it needs its own thread; in one thread the
    // test could hang.
    std::thread send([&] { EXPECT_TRUE(PkSendSecurityContext(sender, out)); });
    PkSecBuffer in(kMax);
    EXPECT_TRUE(PkReceiveSecurityContext(receiver, in));
    send.join();
    EXPECT_TRUE(std::equal(token.begin(), token.end(), in.Token().begin(), in.Token().end()));

    PkSecBuffer small(100);   // a block of another size is refused
    // The result is not checked, since the send may or may not finish once the receiver refuses
    // the block.
    std::thread again([&] { PkSendSecurityContext(sender, out); });
    EXPECT_FALSE(PkReceiveSecurityContext(receiver, small));
    // Closing comes before the join: a sender still waiting for room in the socket is released
    // when its peer goes away, and otherwise the join could wait forever.
    receiver.Close();
    again.join();
}
