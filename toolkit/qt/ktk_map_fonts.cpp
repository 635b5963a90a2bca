// Font texts, the font cache on the raster engine's fonts, and their metrics.
#include "toolkit/qt/ktk_map_fonts.h"

#include "foundation/k_config.h"
#include "foundation/k_mb_code_set.h"
#include "platform/gdi/gdi_font.h"
#include "toolkit/ktk_platform.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The pixel sizes the raster engine makes (see GdiFontSpec).
constexpr int kMinPixelHeight = 1;
constexpr int kMaxPixelHeight = 1000;

// "ＭＳ ゴシック" in Shift-JIS: the default font of a Japanese session.
constexpr const char kJapaneseDefault[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e/12/Normal";
// This text goes through KtkMapParseFontText like a caller's, so it must keep the
// "family/size/style" form.
constexpr const char kDefault[] = "Lucida Console/12/Normal";

}  // namespace

// Splits at the first two slashes: "Courier/14/BoldItalic" gives family Courier, size 14, weight
// 700 and italic. The style may be missing: "Courier/14" is accepted with weight 0. The result is
// reset first, so a refused text leaves default values.
bool KtkMapParseFontText(const char* spec, KtkMapFontText& out)
{
    out = KtkMapFontText();
    if (!spec)
        return false;
    // In Shift-JIS the second byte of a character is 0x40 or above, so a byte search for "/"
    // (0x2F) cannot stop inside one.
    const char* firstSlash = std::strchr(spec, '/');
    if (!firstSlash || firstSlash == spec)
        return false;
    out.family.assign(spec, firstSlash);
    const char* sizeText = firstSlash + 1;
    const char* secondSlash = std::strchr(sizeText, '/');
    const std::string size = secondSlash ? std::string(sizeText, secondSlash) : std::string(sizeText);
    // A size that is not a number reads as 0; GetFont brings it into range later.
    out.size = std::atoi(size.c_str());
    const std::string style = secondSlash ? std::string(secondSlash + 1) : std::string();
    // Only the first word counts; what follows a space or tab is ignored.
    const std::string word = style.substr(0, style.find_first_of(" \t"));
    if (strcasecmp(word.c_str(), "normal") == 0) {
        out.weight = 400;
    } else if (strcasecmp(word.c_str(), "italic") == 0) {
        out.weight = 400;
        out.italic = true;
    } else if (strcasecmp(word.c_str(), "bold") == 0) {
        out.weight = 700;
    } else if (strcasecmp(word.c_str(), "bolditalic") == 0) {
        out.weight = 700;
        out.italic = true;
    }
    return true;
}

int KtkMapAverageCharWidth(const GdiFont& font) { return font.TextWidth("x", 1); }

KgeoPoint KtkMapMeasureText(const GdiFont& font, const char* text, int length)
{
    int widest = 0;
    int lines = 1;
    int start = 0;
    // The loop also runs for i == length, which closes the last line. "ab\r\ncde" (length 7)
    // measures "ab" at i = 2, skips the "\n", and measures "cde" at i = 7: two lines. A line end
    // at the very end adds an empty line.
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\n' && text[i] != '\r')
            continue;
        const int width = font.TextWidth(text + start, i - start);
        widest = width > widest ? width : widest;
        if (i < length) {
            if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
                ++i;
            ++lines;
        }
        start = i + 1;
    }
    return {widest, lines * font.Height()};
}

KtkMapFonts::KtkMapFonts() = default;
KtkMapFonts::~KtkMapFonts() = default;

const char* KtkMapFonts::GetDefaultFontSpec()
{
    // The Japanese font needs both the Shift-JIS code set and KLANG either unset or "japanese" in
    // any case.
    if (KGetMbCodeSet() != KMbCodeSetSjis)
        return kDefault;
    const char* language = KGetConfigVar("KLANG");
    return language && strcasecmp(language, "japanese") != 0 ? kDefault : kJapaneseDefault;
}

// The cache owns the font; the pointer handed out stays valid until Clear or the end of this
// object.
const GdiFont* KtkMapFonts::GetFont(const char* spec)
{
    // A std::string cannot be made from null, so null gets a key too; the parse below refuses it.
    const std::string key = spec ? spec : "";
    auto found = cache_.find(key);
    if (found != cache_.end())
        return found->second.get();
    KtkMapFontText text;
    std::unique_ptr<GdiFont> font;
    if (KtkMapParseFontText(spec, text)) {
        GdiFontSpec gdi;
        gdi.family = text.family;
        // Size 0 becomes 1 and size 5000 becomes 1000. Two texts that end at the same size are
        // still cached separately, as the key is the whole text.
        gdi.pixelHeight = text.size < kMinPixelHeight ? kMinPixelHeight : text.size > kMaxPixelHeight ? kMaxPixelHeight : text.size;
        // The unknown style's weight of 0 falls below 700 and so gives the regular face.
        gdi.bold = text.weight >= 700;
        gdi.italic = text.italic;
        gdi.charset = KGetMbCodeSet() == KMbCodeSetSjis ? GdiCharset::ShiftJis : GdiCharset::SingleByte;
        font = GdiFont::Create(gdi);
    }
    // A text that makes no font is kept too (as null), so it is not searched again.
    return cache_.emplace(key, std::move(font)).first->second.get();
}

void KtkMapFonts::GetCharSize(const char* spec, KgeoPoint& size)
{
    const GdiFont* font = GetFont(spec);
    size = font ? KgeoPoint{KtkMapAverageCharWidth(*font), font->Height()} : KgeoPoint{0, 0};
}

void KtkMapFonts::GetTextSize(const char* spec, const char* text, KgeoPoint& size)
{
    const GdiFont* font = GetFont(spec);
    size = font && text ? KtkMapMeasureText(*font, text, static_cast<int>(std::strlen(text))) : KgeoPoint{0, 0};
}

int KtkMapFonts::GetAscent(const char* spec)
{
    const GdiFont* font = GetFont(spec);
    // -1 means that no font could be had, which a caller can tell from a real ascent.
    return font ? font->Ascent() : -1;
}

// Destroys the fonts, so pointers from GetFont must not be used after this.
void KtkMapFonts::Clear() { cache_.clear(); }

KgeoPoint KtkMapMeasureTextBox(const char* text, const char* fontSpec, int length, bool withPrefix)
{
    KtkPlatformFonts* fonts = KtkGetPlatformFonts();
    const GdiFont* font = fonts->GetFont(fontSpec ? fontSpec : fonts->GetDefaultFontSpec());
    if (!font)
        return {0, 0};
    // With length 9 and an "x" 7 pixels wide the box is 70 pixels wide.
    if (!text)
        return {(length + 1) * KtkMapAverageCharWidth(*font), font->Height()};
    std::string shown(text, static_cast<std::size_t>(length < 0 ? static_cast<int>(std::strlen(text)) : length));
    if (withPrefix) {
        std::string stripped;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // "&File" becomes "File" and "a&&b" becomes "a&b", since the character after the mark
            // is copied without being looked at. A single "&" at the very end marks nothing and is
            // measured.
            if (shown[i] == '&' && i + 1 < shown.size())
                ++i;     // the marked character (or the second "&") stays
            stripped += shown[i];
        }
        shown = stripped;
    }
    return KtkMapMeasureText(*font, shown.c_str(), static_cast<int>(shown.size()));
}
