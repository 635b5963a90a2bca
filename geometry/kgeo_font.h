// KgeoFont: the shared handle through which text layout and drawing ask a font for glyphs. Each distinct
// font path is loaded once (a stroke font, or an outline font when the path with ".vf1" appended is a
// readable file) and shared by every handle that opens it; the data is deleted with its last handle.
// Glyphs are delivered into the calling thread's buffer, valid until that thread's next glyph request; the
// data is read (its encoding switched for one glyph) by one thread at a time. Opening and dropping handles
// is unlocked (the chain of loaded fonts, the handle count, the data's handles): one thread at a time,
// never dropping a font another thread reads. Glyph reading touches none of that, so the font table may
// open a font while other threads draw texts, its opens serialised by its own lock.
#pragma once

#include <cstdint>

#include "geometry/kgeo_vector_font_data.h"

class KgeoFont {
public:
    // Stores the in-memory flag and encoding mode used for new font data; a non-empty name is opened.
    KgeoFont(const char* name, int inMemory, int encoding);
    ~KgeoFont();
    KgeoFont(const KgeoFont&) = delete;
    KgeoFont& operator=(const KgeoFont&) = delete;

    // Resolves the name along KFONT_PATH and opens or shares its font data. Answers the data's format
    // flags (a font whose file fails to load still gets data of kind 0), or -1 without a name.
    int Open(const char* name);
    // The loaded font data whose path equals the text exactly, or null.
    static KgeoVectorFontData* FindLoaded(const char* path);

    // The glyph into the thread's buffer: stroke points (2 bytes each) or outline words (4 bytes each);
    // 0 or less when the font has no glyph for the code.
    int Glyph(int code);
    // The glyph as the data reads it in encoding `mode`, its own mode set back after: switched and set back
    // under the reading lock, so that handles of the same data on other threads read in the data's own mode.
    int GlyphInMode(int code, int mode);
    int PackedGlyph(int code, int* advance);
    static const unsigned char* GlyphBuffer();

    std::uint32_t FormatFlags() const;     // the data's flags with the kind bits cleared; 0 without data
    std::uint32_t Kind() const;            // 1 single-byte, 2 two-byte, 3 outline; 0 without data
    std::int32_t FixedAdvance() const;     // design width
    std::int32_t HeaderMetric24() const;   // design height
    std::int32_t HeaderMetric28() const;   // baseline offset
    int EncodingMode() const;              // -1 without data
    KgeoVectorFontData* Data() const { return m_data; }

private:
    void Drop();

    int m_inMemory;
    int m_encoding;
    KgeoVectorFontData* m_data = nullptr;
};
