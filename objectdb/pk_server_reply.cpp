// Replies of the data server: see pk_server_reply.h.
#include "objectdb/pk_server_reply.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t SkipBlanks(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

}  // namespace

std::optional<std::string> PkFrameReplyText(const char* text, std::size_t n)
{
    // The lower bound is tested first, because n - 2 would wrap around for n below 2.
    if (n < 2 || n > kPkFrameTextBytes || text[n - 2] != '\r')
        return std::nullopt;
    // The original handed the text on as a zero-terminated string: a zero byte ends it early.
    const void* zero = std::memchr(text, '\0', n - 2);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : n - 2;
    return std::string(text, length);
}

std::int32_t PkReplyDecimal(std::string_view reply)
{
    std::size_t at = SkipBlanks(reply);
    bool negative = false;
    // One sign at most is taken: "+-5" stops at the minus and reads as 0.
    if (at < reply.size() && (reply[at] == '+' || reply[at] == '-'))
        negative = reply[at++] == '-';
    std::int64_t value = 0;
    // The limit is 2147483648, one above the largest result, so that -2147483648 can still be
    // reached. Clamping after each digit also keeps the 64-bit product from overflowing. Without a
    // sign, "2147483648" becomes 2147483647.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; at < reply.size() && reply[at] >= '0' && reply[at] <= '9'; ++at) {
        value = value * 10 + (reply[at] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value >= kLimit ? kLimit - 1 : value);
}

float PkReplyVersion(std::string_view reply)
{
    std::size_t at = SkipBlanks(reply);
    // from_chars accepts a minus but no plus, so the plus is stepped over here; "+1.5 x" gives
    // 1.5.
    if (at < reply.size() && reply[at] == '+')
        ++at;
    float value = 0;
    const char* first = reply.data() + at;
    const auto [end, error] = std::from_chars(first, reply.data() + reply.size(), value);
    return error == std::errc() && end != first ? value : 0.0f;
}

bool PkIsSendableCommand(std::string_view command)
{
    // The two extra bytes are the CR LF that SendMess appends.
    if (command.size() + 2 > kPkFrameTextBytes)
        return false;
    for (const char c : command) {
        // As a signed char, a byte from 0x80 up would be negative and be refused as a control
        // byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}
