// Font handles: opening, sharing and releasing font data, and each thread's glyph buffer.
#include "geometry/kgeo_font.h"

#include <cstring>
#include <mutex>

#include "foundation/k_config.h"
#include "foundation/k_path_search.h"
#include "geometry/kgeo_outline_font_data.h"

namespace {

// Shares one set of font data among the handles that open the same resolved path. Opening searches
// a process-wide chain and loads data on a miss; the last handle on a path deletes its data, and
// the last handle of all deletes the chain. Glyph requests go to the data under one lock and leave
// their result in the calling thread's buffer, to be read through GlyphBuffer before that thread
// asks again.
int g_handleCount = 0;
KChain* g_loadedFonts = nullptr;   // created by the first handle, deleted with the last
// Each thread reads glyphs into its own buffer; the font data (a file read on demand, shared by every
// handle of one path) is read by one thread at a time.
alignas(4) thread_local unsigned char g_glyphBuffer[KgeoVectorFontData::kGlyphBufferSize];
std::mutex g_glyphReading;

constexpr int kReadable = 4;

}  // namespace

KgeoFont::KgeoFont(const char* name, int inMemory, int encoding) : m_inMemory(inMemory), m_encoding(encoding)
{
    // The chain must exist before Open runs, since Open appends new data to it.
    if (g_handleCount++ == 0)
        g_loadedFonts = new KChain;
    if (name && *name)
        Open(name);
}

KgeoFont::~KgeoFont()
{
    // The data goes first because deleting it unlinks it from the chain, which must still exist.
    Drop();
    if (--g_handleCount == 0) {
        delete g_loadedFonts;
        g_loadedFonts = nullptr;
    }
}

void KgeoFont::Drop()
{
    if (m_data && --m_data->referenceCount == 0)
        delete m_data;   // unlinks it from the chain
    m_data = nullptr;
}

KgeoVectorFontData* KgeoFont::FindLoaded(const char* path)
{
    if (!g_loadedFonts || !path)
        return nullptr;
    for (KChainIterator it(*g_loadedFonts); it.Current(); it.Step()) {
        auto* data = static_cast<KgeoVectorFontData*>(it.Current());
        // The comparison is exact, so two spellings of one file's path are loaded separately.
        const char* loaded = data->Path().Text();
        if (loaded && std::strcmp(loaded, path) == 0)
            return data;
    }
    return nullptr;
}

int KgeoFont::Open(const char* name)
{
    if (!name || !*name)
        return -1;
    KString found;
    KFindFileInPath(found, KGetConfigVar("KFONT_PATH"), name);
    // A name not found along the search path is used as given.
    const KString path(found.Length() > 0 ? found.Text() : name);
    KgeoVectorFontData* data = FindLoaded(path.Text());
    // Looking up before dropping lets a handle reopen its current font without deleting and
    // reloading the data.
    if (data != m_data)
        Drop();
    if (!data) {
        // The suffixed path only selects the class; both constructors receive the path without
        // ".vf1".
        const KString outlineFirst(path.Text(), ".vf1");
        if (KFileAccessible(outlineFirst.Text(), kReadable))
            data = new KgeoOutlineFontData(path.Text(), m_inMemory, m_encoding);
        else
            data = new KgeoVectorFontData(path.Text(), m_inMemory, m_encoding);
        g_loadedFonts->Append(data);
    }
    // Reopening the same data skips this, so one handle is never counted twice.
    if (data != m_data) {
        m_data = data;
        ++data->referenceCount;
    }
    return static_cast<int>(data->FormatFlags());
}

int KgeoFont::Glyph(int code)
{
    if (!m_data)
        return 0;
    const std::lock_guard<std::mutex> reading(g_glyphReading);
    return m_data->Glyph(code, g_glyphBuffer);
}

int KgeoFont::GlyphInMode(int code, int mode)
{
    if (!m_data)
        return 0;
    const std::lock_guard<std::mutex> reading(g_glyphReading);
    return m_data->GlyphInMode(code, g_glyphBuffer, mode);
}

int KgeoFont::PackedGlyph(int code, int* advance)
{
    // The advance is cleared so that a caller can add it without testing the result.
    if (!m_data) {
        *advance = 0;
        return 0;
    }
    const std::lock_guard<std::mutex> reading(g_glyphReading);
    return m_data->PackedGlyph(code, advance, g_glyphBuffer);
}

const unsigned char* KgeoFont::GlyphBuffer()
{
    return g_glyphBuffer;
}

std::uint32_t KgeoFont::FormatFlags() const
{
    return m_data ? m_data->FormatFlags() & ~KgeoVectorFontData::kKindMask : 0;
}

std::uint32_t KgeoFont::Kind() const { return m_data ? m_data->Kind() : 0; }
std::int32_t KgeoFont::FixedAdvance() const { return m_data ? m_data->DesignWidth() : 0; }
std::int32_t KgeoFont::HeaderMetric24() const { return m_data ? m_data->DesignHeight() : 0; }
std::int32_t KgeoFont::HeaderMetric28() const { return m_data ? m_data->BaselineOffset() : 0; }
int KgeoFont::EncodingMode() const
{
    if (!m_data)
        return -1;
    const std::lock_guard<std::mutex> reading(g_glyphReading);   // GlyphInMode switches it for a moment
    return m_data->EncodingMode();
}
