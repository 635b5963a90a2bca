// KtkFont: the specification text and the metric questions the platform answers.
#include "toolkit/ktk_font.h"

#include "toolkit/ktk_platform.h"

#include <cstdlib>
#include <cstring>

// Keeps a cleaned private copy of the font's description and uses it as the key for each question
// to the platform's fonts. No metric is stored here, so the size, ascent and handle calls each ask
// the platform again.
KtkFont::KtkFont(const char* spec)
{
    const char* source = spec ? spec : "";
    // Cleaning only removes characters, so the source length plus the terminator is enough.
    spec_ = static_cast<char*>(std::malloc(std::strlen(source) + 1));
    char* out = spec_;
    bool dropping = false;
    for (const char* p = source; *p; ++p) {
        // The skip leaves dropping set, so a whole run of blanks after a tab goes: a tab, two
        // blanks and "b c" become a tab and "b c", the later blank being kept.
        if (*p == ' ' && dropping)
            continue;
        dropping = *p == '\t';
        *out++ = *p;
    }
    *out = '\0';
}

KtkFont::~KtkFont() { std::free(spec_); }

void KtkFont::GetCharSize(KgeoPoint& size) const { KtkGetPlatformFonts()->GetCharSize(spec_, size); }

void KtkFont::GetTextSize(const char* text, KgeoPoint& size) const
{
    KtkGetPlatformFonts()->GetTextSize(spec_, text ? text : "", size);
}

int KtkFont::GetAscent() const { return KtkGetPlatformFonts()->GetAscent(spec_); }

const GdiFont* KtkFont::GetFontHandle() const { return KtkGetPlatformFonts()->GetFont(spec_); }
