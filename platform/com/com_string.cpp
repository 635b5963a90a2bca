// Strings of the dispatch interface: allocation in the layout of com_string.h and conversion to and from
// byte strings with iconv, one character at a time where a text holds something the code page lacks.
#include "platform/com/com_string.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

namespace {

constexpr std::uint32_t kMaxUnits = 0x3FFFFFFF;   // the byte length must fit the 32-bit prefix

thread_local int threadCodePage = kComCodePageWestern;

const char* iconvName(int codePage)
{
    switch (codePage) {
    case kComCodePageJapanese: return "CP932";
    case kComCodePageWestern: return "CP1252";
    case kComCodePageUtf8: return "UTF-8";
    default: return nullptr;
    }
}

// One conversion descriptor per call: conversions are short and rare (dispatch arguments and results).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts in[0, size) into out; on an input it cannot convert, skips `skip` input bytes and writes
    // `replacement` (in the target encoding) instead, so that every call ends.
    void run(const char* in, std::size_t size, std::size_t skip, std::string_view replacement, std::string& out)
    {
        char* inPtr = const_cast<char*>(in);
        std::size_t inLeft = size;
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a sequence cut at the end): replace and step over it.
            out.append(replacement);
            const std::size_t step = skip < inLeft ? skip : inLeft;
            inPtr += step;
            inLeft -= step;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
    }

private:
    iconv_t cd_;
};

} // namespace

ComString ComAllocStringLen(const ComChar* text, std::uint32_t length)
{
    if (length > kMaxUnits)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(ComChar);
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(ComChar)));
    if (!block)
        return nullptr;
    const auto prefix = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* units = reinterpret_cast<ComChar*>(block + sizeof(std::uint32_t));
    if (text)
        std::memcpy(units, text, bytes);
    else
        std::memset(units, 0, bytes);
    units[length] = 0;
    return units;
}

ComString ComAllocString(const ComChar* text)
{
    if (!text)
        return nullptr;
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    if (length > kMaxUnits)
        return nullptr;
    return ComAllocStringLen(text, static_cast<std::uint32_t>(length));
}

ComString ComAllocString(std::u16string_view text)
{
    if (text.size() > kMaxUnits)
        return nullptr;
    return ComAllocStringLen(text.empty() ? u"" : text.data(), static_cast<std::uint32_t>(text.size()));
}

void ComFreeString(ComString text)
{
    if (text)
        std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

std::uint32_t ComStringLen(const ComChar* text)
{
    if (!text)
        return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - sizeof(std::uint32_t), sizeof bytes);
    return bytes / sizeof(ComChar);
}

std::u16string_view ComStringView(const ComChar* text)
{
    return text ? std::u16string_view(text, ComStringLen(text)) : std::u16string_view();
}

int ComThreadCodePage()
{
    return threadCodePage;
}

void ComSetThreadCodePage(int codePage)
{
    threadCodePage = codePage;
}

ComString ComStringFromBytes(std::string_view bytes, int codePage)
{
    const char* name = iconvName(codePage);
    if (!name)
        return nullptr;
    Converter converter("UTF-16LE", name);
    if (!converter.ok())
        return nullptr;
    std::string utf16;
    converter.run(bytes.data(), bytes.size(), 1, std::string_view("?\0", 2), utf16);
    std::u16string units(utf16.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                         static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
    return ComAllocString(units);
}

ComString ComStringFromBytes(const char* bytes, int codePage)
{
    return bytes ? ComStringFromBytes(std::string_view(bytes), codePage) : nullptr;
}

std::string ComBytesFromString(const ComChar* text, int codePage)
{
    const char* name = iconvName(codePage);
    const std::u16string_view units = ComStringView(text);
    if (!name || units.empty())
        return {};
    Converter converter(name, "UTF-16LE");
    if (!converter.ok())
        return {};
    std::string in(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        in[2 * i] = static_cast<char>(units[i] & 0xFF);
        in[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    std::string out;
    converter.run(in.data(), in.size(), 2, "?", out);
    return out;
}
