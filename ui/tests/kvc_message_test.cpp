// Peer progress messages: the big-endian encoding byte for byte, and sending through a socketpair.
#include "pattern/kpat_vertex.h"
#include "testing/be_bytes.h"
#include "ui/k_set_width_or_length.h"
#include "ui/kvc_message.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A counted text as the encoding writes it.
BeBytes& Counted(BeBytes& b, const std::string& text)
{
    // The length takes four bytes and no zero follows the text: "bc" becomes 00 00 00 02 62 63.
    b.U32(static_cast<std::uint32_t>(text.size()));
    for (char c : text)
        b.U8(static_cast<std::uint8_t>(c));
    return b;
}

// Returns just the bytes written. A message that does not fit in 2048 bytes gives an empty vector,
// since Encode then returns 0.
std::vector<std::uint8_t> Encoded(const KvcMessage& m, std::uint32_t* status = nullptr)
{
    std::vector<std::uint8_t> buffer(2048);
    std::uint32_t own = 1;
    const int n = m.Encode(buffer.data(), static_cast<int>(buffer.size()), status != nullptr ? status : &own);
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

KvcMessage Progress()
{
    KvcSource source;
    source.text.Assign("hbv");
    source.number = 7;
    KvcValue first;
    first.kind = 2;
    first.texts[0].Assign("a");
    first.texts[1].Assign("bc");
    // A value of kind 2 writes two texts, so this third one must not turn up in the encoding.
    first.texts[2].Assign("unused");
    KvcPair pair;
    pair.first.Assign("p");
    pair.number = -1;
    KvcValue none;
    KvcMessage m;
    // The closing 5 is the length of the data announced to follow; it is counted in the message
    // size but is not written in the body.
    m.Set(source, first, pair, 3, "free", "CamSendProgress", none, KvcPair(), 5);
    return m;
}

// The leading byte of the message and that of each value is one more than the type or kind: type 0
// gives 1, kind 2 gives 3. A pair is two counted texts and a number.
TEST(KvcMessageTest, TypeZeroLayout)
{
    const KvcMessage m = Progress();
    BeBytes body;
    body.U8(1);
    Counted(body, "hbv").I32(7);
    body.U8(3);
    Counted(body, "a");
    Counted(body, "bc");
    Counted(body, "p");
    Counted(body, "").I32(-1).I32(3);
    Counted(body, "free");
    Counted(body, "CamSendProgress");
    body.U8(1);   // a value of kind 0 is the single byte 1
    Counted(body, "");
    Counted(body, "").I32(0);
    Counted(body, "");
    const std::vector<std::uint8_t>& b = body.Bytes();
    BeBytes expected;
    // The first word counts the body and the announced data, the second the body alone. Here the
    // body has 85 bytes, so the words are 90 and 85; neither counts the eight bytes of the words
    // themselves.
    expected.U32(static_cast<std::uint32_t>(b.size() + 5)).U32(static_cast<std::uint32_t>(b.size()));
    std::vector<std::uint8_t> all = expected.Bytes();
    all.insert(all.end(), b.begin(), b.end());
    EXPECT_EQ(Encoded(m), all);
    EXPECT_EQ(m.BodyLength(), static_cast<int>(b.size()));
    EXPECT_EQ(m.Size(), static_cast<int>(b.size()) + 5);
}

// This type leaves out the source, the first value, the first pair and the number that type 0
// carries, and adds the status before the last text. No data is announced, so both leading words
// are 36.
TEST(KvcMessageTest, TypeTwoEndsWithStatusAndText3)
{
    KvcMessage m;
    m.type = 2;
    m.status.kind = 3;
    m.status.text.Assign("done");
    m.text3.Assign("z");
    BeBytes body;
    body.U8(3);
    Counted(body, "");
    Counted(body, "");
    body.U8(1);
    Counted(body, "");
    Counted(body, "").I32(0);
    body.U8(4);
    Counted(body, "done");
    Counted(body, "z");
    BeBytes all;
    all.U32(static_cast<std::uint32_t>(body.Bytes().size())).U32(static_cast<std::uint32_t>(body.Bytes().size()));
    std::vector<std::uint8_t> expected = all.Bytes();
    expected.insert(expected.end(), body.Bytes().begin(), body.Bytes().end());
    EXPECT_EQ(Encoded(m), expected);

    // Too large for the buffer: nothing is written and the status says so.
    std::uint8_t small[16] = {};
    // The low bit starts out set, so the check below shows that Encode clears it when 44 bytes do
    // not fit in 16.
    std::uint32_t status = 1;
    EXPECT_EQ(m.Encode(small, sizeof small, &status), 0);
    EXPECT_EQ(status & 1u, 0u);
    EXPECT_EQ(small[0], 0);
}

std::vector<std::uint8_t> ReadAll(int fd)
{
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[4096];
    ssize_t n;
    // The loop ends only when the other end is closed or a read fails, so the sender's descriptor
    // must be closed before the thread is joined.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    return out;
}

TEST(KvcChannelTest, SendsMessageThenDataThroughASocketpair)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // A small send buffer and a non-blocking socket make the sender wait for the reader at times.
    int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    std::vector<std::uint8_t> received;
    // The reader runs alongside Send because the data is far larger than the send buffer; without
    // it Send could not finish. The main thread leaves the received bytes alone until the join.
    std::thread reader([&] { received = ReadAll(fds[1]); });

    KvcMessage m = Progress();
    std::vector<std::uint8_t> data(200000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    m.dataLength = static_cast<std::int32_t>(data.size());
    KvcChannel channel(fds[0], KvcChannel::kConnected);
    // The upper bits are there to show that success sets the low bit and leaves the rest of the
    // word as it was.
    std::uint32_t status = 0xABCD0000u;
    channel.Send(m, data.data(), &status);
    EXPECT_EQ(status, 0xABCD0001u);
    ::close(fds[0]);
    reader.join();
    ::close(fds[1]);

    // Encoded after the data length was set, so the first word is 85 + 200000 = 200085, the same
    // as in the message sent.
    std::vector<std::uint8_t> expected = Encoded(m);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(received, expected);
}

// Three ways for Send to fail, each leaving the low status bit clear: no connection, announced
// data without a pointer, and a peer that has closed its end.
TEST(KvcChannelTest, Refusals)
{
    KvcMessage m;
    std::uint32_t status = 0;
    KvcChannel closed(-1, 0);
    closed.Send(m, nullptr, &status);
    EXPECT_EQ(status & 1u, 0u);

    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    KvcChannel channel(fds[0], KvcChannel::kConnected);
    m.dataLength = 4;
    channel.Send(m, nullptr, &status);   // data announced but not given
    EXPECT_EQ(status & 1u, 0u);
    // With no data announced, the next failure can come only from the closed peer.
    m.dataLength = 0;
    ::close(fds[1]);
    channel.Send(m, nullptr, &status);   // the peer went away
    EXPECT_EQ(status & 1u, 0u);
    EXPECT_EQ(channel.State(), KvcChannel::kClosedByPeer);
    ::close(fds[0]);
}

// With 0x00080000 in the flag word the value goes to x, with 0x0800 to width; the other of the two
// must keep its old value.
TEST(KSetWidthOrLengthTest, FlagWordChoosesTheWord)
{
    KpatVertex fillet{0x00080000, 1, 2, 3};
    KSetWidthOrLength(&fillet, 99);
    EXPECT_EQ(fillet.x, 99);
    EXPECT_EQ(fillet.width, 3);
    KpatVertex point{0x0800, 1, 2, 3};
    KSetWidthOrLength(&point, -5);
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.width, -5);
}

}  // namespace
