// KtkMapFonts: the Qt binding's fonts. A font is asked for by its "family/size/style" text: the family up
// to the first "/", the size (a cell height in pixels) up to the next "/", then the style word (any case):
// "normal", "italic", "bold" or "bolditalic"; another word gives the regular face. The raster engine's
// font (platform/gdi, fontconfig and FreeType) draws and measures it; each text is made once and kept
// until the session's clean-up. Metrics need no window: a session without any window still measures.
#pragma once

#include "toolkit/ktk_platform_fonts.h"

#include <memory>
#include <string>
#include <unordered_map>

class GdiFont;
struct GdiFontSpec;

// The parts of a font text; false when the text does not read as "family/size/style".
struct KtkMapFontText {
    std::string family;
    int size = 0;
    int weight = 0;       // 400 regular, 700 bold, 0 for an unknown style word
    bool italic = false;
};
bool KtkMapParseFontText(const char* spec, KtkMapFontText& out);

// A text's size as DrawText with DT_CALCRECT measures it: the widest line by the number of lines (line
// ends "\n", "\r\n" or "\r"); at least one line high.
KgeoPoint KtkMapMeasureText(const GdiFont& font, const char* text, int length);

class KtkMapFonts : public KtkPlatformFonts {
public:
    KtkMapFonts();
    ~KtkMapFonts() override;

    const char* GetDefaultFontSpec() override;
    void GetCharSize(const char* spec, KgeoPoint& size) override;
    void GetTextSize(const char* spec, const char* text, KgeoPoint& size) override;
    int GetAscent(const char* spec) override;
    const GdiFont* GetFont(const char* spec) override;

    // Forgets every font (the session's clean-up).
    void Clear();
    int GetCachedCount() const { return static_cast<int>(cache_.size()); }

private:
    std::unordered_map<std::string, std::unique_ptr<GdiFont>> cache_;
};

// The average character width of a font: the advance of "x".
int KtkMapAverageCharWidth(const GdiFont& font);

// The session's text measuring (KtkMeasureText): with text, its size as KtkMapMeasureText gives it, a
// negative length meaning the whole text; with withPrefix each "&" marks the next character as a mnemonic
// and is not measured ("&&" is one "&"). Without text, (length + 1) average characters wide and one line
// high. A null font measures with the session's default font; (0, 0) when no font can be had.
KgeoPoint KtkMapMeasureTextBox(const char* text, const char* fontSpec, int length, bool withPrefix = false);
