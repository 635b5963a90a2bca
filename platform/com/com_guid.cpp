// Identifiers as text: the registry keeps class, interface and type-library identifiers in the braced form.
#include "platform/com/com_types.h"

#include "platform/base/base_hex.h"

#include <cstdio>

namespace {

// Reads count hexadecimal digits at text[at]; false when one is not a digit.
bool readHex(std::string_view text, std::size_t at, int count, std::uint32_t& value)
{
    // The text is indexed without a length check, so the caller must first make sure that at +
    // count lies within it. On failure value keeps the digits read so far.
    value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexDigitValue(text[at + i]);
        if (digit < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
        // Eight digits fill the 32 bits exactly.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

} // namespace

std::string ComGuidToString(const ComGuid& guid)
{
    // The braced form takes 38 characters and the terminator, 39 in all.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.data1, guid.data2,
                  guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4],
                  guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

std::optional<ComGuid> ComGuidFromString(std::string_view text)
{
    // Braces are removed only as a pair; text with a single brace keeps it and fails the length
    // test below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    ComGuid guid;
    std::uint32_t value = 0;
    if (!readHex(text, 0, 8, guid.data1))
        return std::nullopt;
    if (!readHex(text, 9, 4, value))
        return std::nullopt;
    guid.data2 = static_cast<std::uint16_t>(value);
    if (!readHex(text, 14, 4, value))
        return std::nullopt;
    guid.data3 = static_cast<std::uint16_t>(value);
    // The start of each byte's two digits; the step from 21 to 24 skips the dash at 23.
    static constexpr std::size_t kBytePositions[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, kBytePositions[i], 2, value))
            return std::nullopt;
        guid.data4[i] = static_cast<std::uint8_t>(value);
    }
    return guid;
}
