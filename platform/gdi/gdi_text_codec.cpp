// Byte strings to code points through iconv; one converter per character set, opened on first use.
#include "platform/gdi/gdi_text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

// Turns byte strings into code points. GdiDecodeText picks one of two long-lived converters by
// charset, and Decode feeds the text through that converter's iconv descriptor piece by piece,
// Append gathering the output.
class Converter {
public:
    explicit Converter(const char* from) : cd_(iconv_open("UTF-32LE", from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    // The destructor closes the descriptor, so a copy would close it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::u32string Decode(const char* text, std::size_t length)
    {
        std::u32string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {   // no converter: bytes as Latin-1
            for (std::size_t i = 0; i < length; ++i)
                out.push_back(static_cast<unsigned char>(text[i]));
            return out;
        }
        // The descriptor outlives each call: return it to its initial state, lest an earlier
        // string affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text);
        std::size_t inLeft = length;
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            Append(out, buffer, static_cast<std::size_t>(outPtr - buffer));
            // E2BIG only means the buffer is full (256 bytes, 64 code points): in and inLeft have
            // already advanced, so the loop continues from there.
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out.push_back(U'\uFFFD');   // an unconvertible or cut-off byte: skip it
                ++in;
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    static void Append(std::u32string& out, const char* bytes, std::size_t n)
    {
        for (std::size_t i = 0; i + 4 <= n; i += 4) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes + i);
            // Lowest byte first: 42 30 00 00 (hex) gives U+3042.
            out.push_back(static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<char32_t>(b[3]) << 24));
        }
    }

    iconv_t cd_;
};

}  // namespace

std::u32string GdiDecodeText(const char* text, int length, GdiCharset charset)
{
    if (text == nullptr || length <= 0)
        return {};
    // Both converters are opened by the first call with text, whichever charset it asks for.
    static Converter sjis("CP932");
    static Converter western("CP1252");
    return (charset == GdiCharset::ShiftJis ? sjis : western).Decode(text, static_cast<std::size_t>(length));
}
