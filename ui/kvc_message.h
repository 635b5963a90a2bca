// KvcMessage: the peer progress message, a typed record that one process of the design system sends to a
// peer over a connected TCP socket, followed by a data block; and KvcChannel, the sending side. The viewer
// core builds one per progress report; nothing in the system connects a channel, so the encoding stands
// as the format a peer reads.
//
// Encoding (every number 32-bit big-endian, every text counted: its length, then its bytes, no zero):
//   header   total length (body + data length), body length  (neither counts these 8 bytes)
//   body     type byte: 1 for type 0, 2 for type 1, 3 for type 2
//            types 0 and 1: source (text, number), first value, first pair (text, text, number), number
//            text 1, text 2, second value, second pair
//            type 2: status
//            text 3
//   value    byte kind + 1, then the texts its kind uses: kind 0 none, 1 and 5 the first, 2, 6 and 7 the
//            first two, 3 the first three, 4 all four
//   status   byte kind + 1, then its text for kinds 1 to 4
// A message whose header and body pass 1024 bytes is not sent.
#pragma once

#include "foundation/k_os_helpers.h"
#include "foundation/k_string.h"

#include <cstdint>

struct KvcSource {
    KString text;
    std::int32_t number = 0;
};

struct KvcValue {
    std::int32_t kind = 0;   // 0..7
    KString texts[4];
    // How many of the texts the kind uses.
    int UsedTexts() const;
};

struct KvcPair {
    KString first;
    KString second;
    std::int32_t number = 0;
};

struct KvcStatus {
    std::int32_t kind = 0;   // 0..4
    KString text;
};

class KvcMessage {
public:
    static constexpr int kHeaderSize = 8;

    KvcMessage() = default;

    // Type 0 with copies of every part; text 3 empty.
    void Set(const KvcSource& source, const KvcValue& firstValue, const KvcPair& firstPair, std::int32_t number,
             const char* text1, const char* text2, const KvcValue& secondValue, const KvcPair& secondPair,
             std::int32_t dataLength);
    // The body length plus the data length.
    std::int32_t Size() const { return BodyLength() + dataLength; }
    std::int32_t BodyLength() const;
    // Writes header and body; answers their length. When they do not fit, clears bit 0 of status and
    // writes nothing.
    int Encode(std::uint8_t* buffer, int bufferSize, std::uint32_t* status) const;

    std::int32_t type = 0;   // 0, 1 or 2
    KvcSource source;
    KvcValue firstValue;
    KvcPair firstPair;
    std::int32_t number = 0;
    KString text1;
    KString text2;   // the message name
    KString text3;
    KvcValue secondValue;
    KvcPair secondPair;
    KvcStatus status;
    std::int32_t dataLength = 0;
};

// Writes a counted text at the cursor and advances it.
void KvcEncodeBytes(std::uint8_t** cursor, const KString& text);

class KvcChannel {
public:
    enum : std::int32_t { kConnected = 2, kClosedByPeer = 3 };
    static constexpr int kBufferSize = 1024;

    // A channel over a connected socket (the caller keeps owning the descriptor).
    explicit KvcChannel(int socket = -1, std::int32_t state = 0);

    // Sets the status word to 1 (its low 16 bits cleared first) and sends the encoded message, then its
    // data block, completely; bit 0 is cleared on failure (not connected, data announced but not given, a
    // message that does not fit, a failed send).
    void Send(const KvcMessage& message, const void* data, std::uint32_t* status);

    int Socket() const { return socket_; }
    std::int32_t State() const { return state_; }

private:
    void SendAll(const std::uint8_t* bytes, std::size_t count, std::uint32_t* status);

    int socket_;
    std::int32_t state_;
    KFdSet writeSet_;
};
