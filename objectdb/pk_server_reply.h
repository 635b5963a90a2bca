// Replies of the data server as pure functions over bytes: the check of a received frame and the
// conventions by which a reply text is read. Everything here takes bytes from the wire, so every length
// is checked before use; the fuzz target feeds arbitrary replies through it.
//
// Framed message, both directions (numbers big-endian):
//   offset 0  size 4  N: the number of bytes that follow; at most 12284 (the text area of the buffer)
//   offset 4  size N  text; a command ends with CR LF, counted in N, and no zero is sent. A reply is
//                     accepted when byte N-2 is a CR: the text is cut there (and at a zero byte before it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kPkFrameLengthBytes = 4;
inline constexpr std::size_t kPkFrameTextBytes = 12284;

// Whether a received length N fits the text area; a larger frame is refused before anything is read.
inline bool PkFrameLengthFits(std::uint32_t n) { return n <= kPkFrameTextBytes; }
// The reply text of the N received text bytes, or nullopt when byte N-2 is not a carriage return.
std::optional<std::string> PkFrameReplyText(const char* text, std::size_t n);

// A "+" reply is success, anything else failure.
inline bool PkReplyIsPlus(std::string_view reply) { return !reply.empty() && reply[0] == '+'; }
// The reply read as a decimal number as the runtime's atoi reads it (0 when it is none); out-of-range
// values saturate instead of being undefined.
std::int32_t PkReplyDecimal(std::string_view reply);
// The number right after the sign of a "-" reply: the server's error code.
inline std::int32_t PkReplyErrorCode(std::string_view reply)
{
    return reply.empty() ? 0 : PkReplyDecimal(reply.substr(1));
}
// The reply read as a floating-point number as "%f" reads it (0 when it is none).
float PkReplyVersion(std::string_view reply);
// The reply up to its first blank.
inline std::string_view PkReplyFirstWord(std::string_view reply) { return reply.substr(0, reply.find(' ')); }
// Whether a command text may be sent as it stands: no control byte (which could end or split the
// command's line) and room for the line end in the text area.
bool PkIsSendableCommand(std::string_view command);
