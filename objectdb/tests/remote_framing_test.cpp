// The data-server framing on a socket pair: the bytes of a command frame, which reply frames are taken and
// which refused (and whether the stream is still in step), the time limit, the reading of reply texts,
// which commands may be sent, the greeting with its client record, and the kind-of-host query.
#include "objectdb/pk_environment.h"
#include "objectdb/pk_remote_file.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/pk_server_reply.h"
#include "objectdb/tests/remote_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <optional>

namespace {

// A client on one end of a socket pair; the test plays the server on the other.
class FramingTest : public ::testing::Test {
protected:
    // The client takes over the first descriptor through Adopt, while the second stays a plain
    // descriptor that the tests read and write directly and the destructor closes.
    FramingTest()
    {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        m_client.Adopt(pair[0]);
        m_server = pair[1];
        // The limit is set by a free function and not per connection, so the destructor has to put
        // 600 s back for tests that run later.
        PkSetServerReplyTimeLimit(2s);
    }
    ~FramingTest() override
    {
        ::close(m_server);
        PkSetServerReplyTimeLimit(600s);
    }

    // Replies are queued before the client asks for them. This lets one thread play both sides, as
    // long as the bytes fit in the socket buffer.
    void Serve(const std::string& bytes) { ASSERT_EQ(::write(m_server, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // The length is passed apart from the text so that a test can announce a count that does not
    // match. Frame(5, "+ok\r\n") gives 0 0 0 5 and then the five bytes.
    static std::string Frame(std::uint32_t n, const std::string& text)
    {
        const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return std::string(length, 4) + text;
    }

    PkExtSockClient m_client;
    int m_server = -1;
};

}  // namespace

TEST_F(FramingTest, CommandGoesOutAsLengthTextAndLineEnd)
{
    // 15 is the 4-byte length word, 9 characters of text and 2 bytes of line end. The length word
    // itself counts 11, the text with its line end.
    EXPECT_EQ(m_client.SendMess("db-getpos"), 15);
    char bytes[15];
    ASSERT_EQ(::read(m_server, bytes, sizeof bytes), 15);
    // The literal is split after \x0b because the "db" that follows would be read as more hex
    // digits. The explicit 15 is needed because the string starts with zero bytes.
    EXPECT_EQ(std::string(bytes, sizeof bytes), std::string("\0\0\0\x0b" "db-getpos\r\n", 15));
}

TEST_F(FramingTest, ReplyFramesAreTakenOrRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        // No value means the frame was refused, which differs from an empty text that was
        // accepted.
        std::optional<std::string> reply;
        // A refused frame need not cost the connection: false here means its bytes were consumed
        // and the next frame can still be read.
        bool broken;
    };
    const std::string longest = std::string(kPkFrameTextBytes - 2, 'x') + "\r\n";
    // A frame is taken when its counted bytes end in CR LF, and the text then stops at the first
    // zero byte: "+o\0k\r\n" counts 6 and yields "+o". A missing line end loses just that reply,
    // but a length beyond the text area also breaks the connection. 0xFFFFFFFF would be -1 as a
    // signed number, so it checks that the length is compared as unsigned.
    const Case cases[] = {
        {"line end counted", Frame(5, "+ok\r\n"), "+ok", false},
        {"line end not counted", Frame(3, "+ok"), std::nullopt, false},
        {"carriage return alone", Frame(4, "+ok\r"), std::nullopt, false},
        {"cut at a zero byte", Frame(6, std::string("+o\0k\r\n", 6)), "+o", false},
        {"empty text", Frame(2, "\r\n"), "", false},
        {"too short to hold a line end", Frame(1, "x"), std::nullopt, false},
        {"the whole text area", Frame(kPkFrameTextBytes, longest), std::string(kPkFrameTextBytes - 2, 'x'), false},
        {"one byte more than the text area", Frame(kPkFrameTextBytes + 1, "+ok\r\n"), std::nullopt, true},
        {"a huge length", Frame(0xFFFFFFFF, "+ok\r\n"), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own pair, since a connection broken by one case could not serve the
        // next.
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        PkExtSockClient client;
        client.Adopt(pair[0]);
        ASSERT_EQ(::write(pair[1], c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
        EXPECT_EQ(client.RecvMess(), c.reply);
        EXPECT_EQ(client.IsBroken(), c.broken);
        ::close(pair[1]);
    }
}

TEST_F(FramingTest, StalledOrClosedPeerEndsTheWaitAndBreaksTheConnection)
{
    PkSetServerReplyTimeLimit(100ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_client.RecvMess(), std::nullopt);
    // The lower bound shows that the client really waited and did not fail at once; 10 ms are left
    // for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
    EXPECT_TRUE(m_client.IsBroken());
    EXPECT_EQ(m_client.SendMess("db-getpos"), -1);   // nothing more goes out
    char byte;
    // With MSG_DONTWAIT, -1 means that nothing is queued. A closed peer would give 0, so the
    // broken client still holds its socket open.
    EXPECT_EQ(::recv(m_server, &byte, 1, MSG_DONTWAIT), -1);

    PkExtSockClient closed;
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    closed.Adopt(pair[0]);
    Serve("");
    ASSERT_EQ(::write(pair[1], "\0\0", 2), 2);   // half a length word, then the peer leaves
    ::close(pair[1]);
    EXPECT_EQ(closed.RecvMess(), std::nullopt);
    EXPECT_TRUE(closed.IsBroken());
}

TEST_F(FramingTest, WriteSendsItsBlockEvenAfterAMalformedFirstReply)
{
    // The server has answered "db-write" (malformed: no line end), awaits the block, then answers again;
    // the last frame answers the "exit" of the file's end.
    Serve(Frame(3, "+ok") + Frame(5, "+ok\r\n") + Frame(5, "+ok\r\n"));
    {
        // The file lives in an inner scope so that its destructor has already sent "exit" when the
        // bytes are collected below.
        PkExtRemoteFile file(m_client);
        const std::vector<std::uint8_t> block(8192, 0xAB);
        // The first reply makes the write fail, yet the block must still go out and the second
        // reply be read. Otherwise the server would take the next command for block data, and the
        // client would take the late reply for that command's answer.
        EXPECT_FALSE(file.Write(0, block.data(), block.size()));
        EXPECT_FALSE(m_client.IsBroken());
    }
    // 16 bytes are the "db-write 0" frame (4 + 10 + 2), 8192 the block, which travels without a
    // length word, and 10 the "exit" frame (4 + 4 + 2).
    std::string sent(16 + 8192 + 10, '\0');
    ASSERT_EQ(::recv(m_server, sent.data(), sent.size(), MSG_WAITALL), ssize_t(sent.size()));
    EXPECT_EQ(sent.substr(0, 16), std::string("\0\0\0\x0c" "db-write 0\r\n", 16));
    EXPECT_EQ(sent.substr(16, 8192), std::string(8192, '\xAB'));
    EXPECT_EQ(sent.substr(16 + 8192), std::string("\0\0\0\x06" "exit\r\n", 10));   // in step
}

TEST_F(FramingTest, PeerThatStopsReadingEndsASendWithinTheTimeLimit)
{
    PkSetServerReplyTimeLimit(200ms);
    const std::vector<std::uint8_t> data(8 << 20, 0x55);   // far more than the socket buffers hold
    const auto start = std::chrono::steady_clock::now();
    // Nobody reads the other end, so the send stalls once the buffers are full. Part of the data
    // is already out by then, which leaves no way to get back in step.
    EXPECT_FALSE(m_client.SendData(data.data(), data.size()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(m_client.IsBroken());
}

TEST_F(FramingTest, RecordNoticeAcknowledgesNoMoreThanItsBlock)
{
    // The filler 'S' marks leftovers: if the acknowledgement ran past the record block into old
    // message bytes, they would show up in the comparison below.
    const std::string stale(kPkFrameTextBytes - 2, 'S');
    Serve(Frame(kPkFrameTextBytes, stale + "\r\n"));   // fills the whole message buffer
    ASSERT_TRUE(m_client.RecvMess());
    // The notice, its raw 8192-byte block and the final answer are all taken by one call. The
    // acknowledgement starts at the block's fifth byte and, with no zero to stop it, must end with
    // the block: 8192 - 4 = 8188 characters.
    Serve(Frame(5, "+to\r\n") + std::string(8192, 'B') + Frame(5, "+ok\r\n"));   // a block without a zero
    EXPECT_TRUE(PkHandleServerReplies(m_client, nullptr));
    std::string sent(9 + 4 + 8188 + 2, '\0');
    ASSERT_EQ(::recv(m_server, sent.data(), sent.size(), MSG_WAITALL), ssize_t(sent.size()));
    EXPECT_EQ(sent.substr(0, 9), std::string("\0\0\0\x05" "+to\r\n", 9));
    EXPECT_EQ(sent.substr(9, 4), std::string("\0\0\x1f\xfe", 4));   // 8190: the block's text and CR LF
    EXPECT_EQ(sent.substr(13), std::string(8188, 'B') + "\r\n");
    char more;
    // The closing "+ok" ends the exchange and is not acknowledged.
    EXPECT_EQ(::recv(m_server, &more, 1, MSG_DONTWAIT), -1);
}

TEST(ServerReplyTest, RepliesReadAsNumbersAndVersions)
{
    struct Decimal {
        const char* text;
        std::int32_t value;
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -7x" gives -7. Text without digits gives 0, and values out of range are clamped to the
    // 32-bit limits.
    for (const Decimal& c : {Decimal{"42", 42}, Decimal{" -7x", -7}, Decimal{"+", 0}, Decimal{"+ok", 0},
                             Decimal{"abc", 0}, Decimal{"", 0}, Decimal{"99999999999", INT_MAX},
                             Decimal{"-99999999999", INT_MIN}})
        EXPECT_EQ(PkReplyDecimal(c.text), c.value) << c.text;
    // The code is the number without its minus sign. A result of 0 therefore also covers replies
    // that carry no number.
    EXPECT_EQ(PkReplyErrorCode("-3"), 3);
    EXPECT_EQ(PkReplyErrorCode("-"), 0);
    EXPECT_EQ(PkReplyErrorCode(""), 0);

    // Versions compare as decimal numbers, not part by part: 12.1 counts as later than 12.002.
    EXPECT_FALSE(PkVersionNo() > PkReplyVersion("12.002"));   // the same version is accepted
    EXPECT_FALSE(PkVersionNo() > PkReplyVersion(" +12.1 and more"));
    EXPECT_TRUE(PkVersionNo() > PkReplyVersion("12.001"));
    EXPECT_EQ(PkReplyVersion("+ok"), 0.0f);
    EXPECT_EQ(PkReplyFirstWord("windows NTLM"), "windows");
    EXPECT_EQ(PkReplyFirstWord("unix"), "unix");
}

TEST(ServerReplyTest, OnlyCommandsWithoutControlBytesThatFitMayBeSent)
{
    EXPECT_TRUE(PkIsSendableCommand("db-open /d/a b.pcb 35 438"));
    EXPECT_TRUE(PkIsSendableCommand("db-open /d/\xe5\x9f\xba.pcb 35 438"));   // multibyte text is fine
    // A line end inside a path would let the rest of the text pass as a second command, so control
    // bytes are refused anywhere in the text.
    for (const char* bad : {"db-open /d/a\r\ndb-unregistall 1", "a\nb", "a\tb", "a\x1b" "b", "a\x7f" "b"})
        EXPECT_FALSE(PkIsSendableCommand(bad)) << bad;
    // Two bytes of the text area are reserved for CR LF, so the longest command is
    // kPkFrameTextBytes - 2 characters.
    EXPECT_TRUE(PkIsSendableCommand(std::string(kPkFrameTextBytes - 2, 'x')));
    EXPECT_FALSE(PkIsSendableCommand(std::string(kPkFrameTextBytes - 1, 'x')));
}

TEST_F(RemoteTest, GreetingSendsTheClientRecord)
{
    PkExtSockClient connection;
    std::uint32_t address = 0;
    ASSERT_TRUE(connection.Connect("127.0.0.1", m_server.Port(), &address));   // a dotted address with a name
    // The address comes back in network byte order, hence htonl on the expected value.
    EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
    ASSERT_EQ(m_server.Clients().size(), 1u);
    const TstDataServer::Client client = m_server.Clients()[0];
    char host[256];
    char user[32];
    ASSERT_EQ(PkGetHostName(host, sizeof host), 0);
    ASSERT_EQ(PkGetUserName(user, sizeof user), 0);
    EXPECT_EQ(client.pid, std::uint32_t(::getpid()));
    EXPECT_NEAR(double(client.time), double(PkGetTime()), 5.0);
    EXPECT_EQ(client.host, host);
    EXPECT_EQ(client.user, user);
    EXPECT_EQ(client.one, 1u);
    EXPECT_EQ(m_server.Texts(), (std::vector<std::string>{"connected"}));

    m_server.ScriptFault("connected", TstDataServer::Fault::kEarlyClose);
    // The same object is connected again; after the failed greeting it must not count as
    // connected, not even through its earlier connection.
    EXPECT_FALSE(connection.Connect(nullptr, m_server.Port(), nullptr));   // no host: this one
    EXPECT_FALSE(connection.IsConnected());
}

TEST_F(RemoteTest, KindOfHostIsTheFirstWordOfTheServersAnswerOrEmpty)
{
    EXPECT_EQ(PkGetKindOfHost("localhost"), "unix");
    m_server.SetKind("windows NTLM");
    EXPECT_EQ(PkGetKindOfHost("localhost"), "windows");
    // The second query ran on its own connection, which carried just the greeting and one
    // question.
    EXPECT_EQ(m_server.Texts(2), (std::vector<std::string>{"connected", "authentication type"}));

    // Binding with port 0 lets the system choose a free port. Once the probe is closed nothing
    // listens there, so a connection to it is refused.
    const int closedPort = [] {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(probe);
        return int(ntohs(address.sin_port));
    }();
    ::setenv("OV_PORTNO", std::to_string(closedPort).c_str(), 1);
    // The changed OV_PORTNO takes effect on the next query, and a failed connection yields an
    // empty kind.
    EXPECT_EQ(PkGetKindOfHost("localhost"), "");
}
