/*
 * Turns a typed message into big-endian bytes and sends them over a socket, followed by the
 * caller's data block. Encode asks BodyLength for the size first, checks it once against the
 * buffer, and then writes without further checks through a cursor that each helper advances.
 * BodyLength and Encode must therefore agree field by field. Success travels in bit 0 of the
 * caller's status word: Send sets it, and a failing step clears it, which stops the steps after
 * it.
 */
#include "ui/kvc_message.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace {

// Most significant byte first whatever the host's byte order: 0x01020304 is written as 1, 2, 3, 4.
void PutBe32(std::uint8_t** cursor, std::uint32_t value)
{
    std::uint8_t* p = *cursor;
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
    *cursor += 4;
}

void PutByte(std::uint8_t** cursor, int value)
{
    *(*cursor)++ = static_cast<std::uint8_t>(value);
}

int CountedLength(const KString& text)
{
    return 4 + text.Length();
}

int ValueLength(const KvcValue& value)
{
    int n = 1;
    for (int i = 0; i < value.UsedTexts(); ++i)
        n += CountedLength(value.texts[i]);
    return n;
}

// The 12 is two 4-byte text lengths plus the 4-byte number, matching what PutPair writes.
int PairLength(const KvcPair& pair)
{
    return 12 + pair.first.Length() + pair.second.Length();
}

void PutValue(std::uint8_t** cursor, const KvcValue& value)
{
    PutByte(cursor, value.kind + 1);
    for (int i = 0; i < value.UsedTexts(); ++i)
        KvcEncodeBytes(cursor, value.texts[i]);
}

void PutPair(std::uint8_t** cursor, const KvcPair& pair)
{
    KvcEncodeBytes(cursor, pair.first);
    KvcEncodeBytes(cursor, pair.second);
    PutBe32(cursor, static_cast<std::uint32_t>(pair.number));
}

}  // namespace

// Both ValueLength and PutValue take their count from here, which keeps the measured and the
// written size equal. An unlisted kind uses no texts.
int KvcValue::UsedTexts() const
{
    switch (kind) {
    case 1:
    case 5: return 1;
    case 2:
    case 6:
    case 7: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 0;
    }
}

void KvcEncodeBytes(std::uint8_t** cursor, const KString& text)
{
    PutBe32(cursor, static_cast<std::uint32_t>(text.Length()));
    std::memcpy(*cursor, text.Text(), static_cast<std::size_t>(text.Length()));
    *cursor += text.Length();
}

void KvcMessage::Set(const KvcSource& source_, const KvcValue& firstValue_, const KvcPair& firstPair_,
                     std::int32_t number_, const char* text1_, const char* text2_, const KvcValue& secondValue_,
                     const KvcPair& secondPair_, std::int32_t dataLength_)
{
    // Set makes a type 0 message and leaves status alone, because Encode writes status for type 2
    // only.
    type = 0;
    source = source_;
    firstValue = firstValue_;
    firstPair = firstPair_;
    number = number_;
    text1.Assign(text1_);
    text2.Assign(text2_);
    text3.Assign("");
    secondValue = secondValue_;
    secondPair = secondPair_;
    dataLength = dataLength_;
}

// Must mirror Encode exactly. The 8 covers the source's text length and number, and the final 4
// the message number. A default type 0 message with empty texts comes to 51 bytes: 1 + 8 + 1 + 12
// + 4, then 8 for texts 1 and 2, 1 + 12 for the second value and pair, and 4 for text 3.
std::int32_t KvcMessage::BodyLength() const
{
    int n = 1;
    if (type == 0 || type == 1)
        n += 8 + source.text.Length() + ValueLength(firstValue) + PairLength(firstPair) + 4;
    n += CountedLength(text1) + CountedLength(text2);
    n += ValueLength(secondValue) + PairLength(secondPair);
    // The 5 is the kind byte plus the text's 4-byte length; other kinds write the kind byte alone.
    if (type == 2)
        n += status.kind >= 1 && status.kind <= 4 ? 5 + status.text.Length() : 1;
    return n + CountedLength(text3);
}

int KvcMessage::Encode(std::uint8_t* buffer, int bufferSize, std::uint32_t* statusWord) const
{
    const int body = BodyLength();
    // The one bounds check, made before the first write. With a 1024-byte buffer the body can be
    // at most 1016 bytes, since the header takes 8.
    if (buffer == nullptr || kHeaderSize + body > bufferSize) {
        *statusWord &= ~1u;
        return 0;
    }
    std::uint8_t* cursor = buffer;
    // The total counts the data block, which is not in this buffer and which Send passes on
    // afterwards.
    PutBe32(&cursor, static_cast<std::uint32_t>(body + dataLength));
    PutBe32(&cursor, static_cast<std::uint32_t>(body));
    PutByte(&cursor, type + 1);
    if (type == 0 || type == 1) {
        KvcEncodeBytes(&cursor, source.text);
        PutBe32(&cursor, static_cast<std::uint32_t>(source.number));
        PutValue(&cursor, firstValue);
        PutPair(&cursor, firstPair);
        PutBe32(&cursor, static_cast<std::uint32_t>(number));
    }
    KvcEncodeBytes(&cursor, text1);
    KvcEncodeBytes(&cursor, text2);
    PutValue(&cursor, secondValue);
    PutPair(&cursor, secondPair);
    if (type == 2) {
        PutByte(&cursor, status.kind + 1);
        if (status.kind >= 1 && status.kind <= 4)
            KvcEncodeBytes(&cursor, status.text);
    }
    KvcEncodeBytes(&cursor, text3);
    return static_cast<int>(cursor - buffer);
}

KvcChannel::KvcChannel(int socket, std::int32_t state) : socket_(socket), state_(state)
{
    KFdZero(&writeSet_);
    // Only descriptors from 0 to 1023 enter the set. SendAll tests the upper limit again before it
    // waits.
    if (socket >= 0 && socket < 1024)
        KFdAdd(socket, &writeSet_);
}

void KvcChannel::Send(const KvcMessage& message, const void* data, std::uint32_t* status)
{
    *status = (*status & ~0xFFFFu) | 1u;
    // A message with dataLength 0 may come with null data. A default channel has state 0, so it is
    // refused here.
    if (state_ != kConnected || (message.dataLength > 0 && data == nullptr)) {
        *status &= ~1u;
        return;
    }
    std::uint8_t buffer[kBufferSize];
    const int length = message.Encode(buffer, kBufferSize, status);
    if ((*status & 1u) == 0)
        return;
    SendAll(buffer, static_cast<std::size_t>(length), status);
    // The data goes out only after the whole encoded message did, as the header has already
    // announced its length.
    if ((*status & 1u) != 0 && message.dataLength > 0)
        SendAll(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(message.dataLength), status);
}

// Loops because send may take only part of the bytes; the pointer and count then move on by what
// was taken. An interrupted call is simply repeated.
void KvcChannel::SendAll(const std::uint8_t* bytes, std::size_t count, std::uint32_t* status)
{
    while (count > 0 && (*status & 1u) != 0) {
        // MSG_NOSIGNAL: a peer that went away is a failed send, not a signal that ends the process.
        const ssize_t sent = ::send(socket_, bytes, count, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            count -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
            // A copy is passed because select overwrites the set it is given, and writeSet_ is
            // needed again for the next wait.
            KFdSet ready = writeSet_;
            if (socket_ >= 1024 || KSelect(socket_ + 1, nullptr, &ready, nullptr, nullptr) < 0)
                *status &= ~1u;
            continue;
        }
        // The new state makes later Sends fail at their first check, without touching the socket.
        // Other errors fail this send but leave the channel connected.
        if (sent < 0 && (errno == ECONNRESET || errno == ENOTCONN || errno == EPIPE))
            state_ = kClosedByPeer;
        *status &= ~1u;
    }
}
