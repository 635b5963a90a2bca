// The font-number table: built-in rows, registration, look-up by number and by file name, and opening a
// row's font with the handle settings of its category.
#include "geometry/kgeo_font_table.h"

#include <cstdio>
#include <cstring>

#include "foundation/k_config.h"

namespace {

constexpr struct {
    std::int16_t number;
    const char* path;
} kBuiltInFonts[] = {
    {1, "/font/eng/kafont.vec"},    {2, "/font/eng/_kafont.vec"},   {3, "/font/eng/kafont0.vec"},
    {4, "/font/eng/_kafont0.vec"},  {5, "/font/eng/sysfont.vec"},   {6, "/font/eng/_sysfont.vec"},
    {7, "/font/eng/kpafont0.vec"},  {8, "/font/eng/_kpafont0.vec"}, {9, "/font/eng/kquenlo.vec"},
    {10, "/font/eng/_kquenlo.vec"}, {100, "/font/jpn/kkfont.vec"},  {200, "/font/kor/khangul.vec"},
    {300, "/font/chn/kchinese.vec"},
};

constexpr int kUserFontOffset = 1000;

// The handle settings of a font number's category; false for numbers that have no font.
bool categoryOf(int number, int* inMemory, int* encoding)
{
    const int reduced = number > kUserFontOffset ? number - kUserFontOffset : number;
    *inMemory = 0;
    if (reduced <= 99) {
        *inMemory = 1;
        *encoding = 1;
    } else if (reduced <= 199) {
        *encoding = 2;
    } else if (reduced <= 299) {
        *encoding = 8;
    } else if (reduced <= 399) {
        *encoding = 9;
    } else {
        return false;
    }
    return true;
}

const char* baseNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash)
        slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

int opensForReading(const KString& path)
{
    std::FILE* file = path.Length() > 0 ? std::fopen(path.Text(), "rb") : nullptr;
    if (!file)
        return 0;
    std::fclose(file);
    return 1;
}

}  // namespace

KgeoFontTable::KgeoFontTable()
{
    for (const auto& f : kBuiltInFonts)
        m_rows.push_back(std::make_unique<Row>(f.number, f.path));
}

KgeoFontTable& KgeoFontTable::Instance()
{
    static KgeoFontTable* table = new KgeoFontTable;   // lives to the end of the process
    return *table;
}

const KgeoFontTable::Row* KgeoFontTable::Find(int number) const
{
    const std::int16_t key = static_cast<std::int16_t>(number);
    for (const std::unique_ptr<Row>& row : m_rows) {
        if (row->number == key)
            return row.get();
    }
    return nullptr;
}

int KgeoFontTable::Register(const char* path, int number)
{
    const std::uint16_t n = static_cast<std::uint16_t>(number);
    if (n > kMaxNumber || Find(n))
        return 0;
    m_rows.push_back(std::make_unique<Row>(static_cast<std::int16_t>(n), path));
    return 1;
}

KgeoFont* KgeoFontTable::Font(int number)
{
    Row* row = const_cast<Row*>(Find(number));
    if (!row)
        return nullptr;
    // Acquire: a handle seen here was opened whole before it was stored.
    if (KgeoFont* font = row->font.load(std::memory_order_acquire))
        return font;
    return Open(*row);
}

// Opens the row's handle unless another thread did while this one waited for the lock. The lock also keeps
// two rows from being opened at once: opening a handle changes the process's unlocked list of loaded fonts
// (kgeo_font.h).
KgeoFont* KgeoFontTable::Open(Row& row)
{
    int inMemory = 0, encoding = 0;
    if (!categoryOf(row.number, &inMemory, &encoding))
        return nullptr;
    const std::lock_guard<std::mutex> opening(m_opening);
    if (!row.owned) {
        KString resolved;
        KgeoFindFontFile(row.path.Text(), &resolved);   // a missing file still gets a handle
        row.owned = std::make_unique<KgeoFont>(resolved.Text(), inMemory, encoding);
        row.font.store(row.owned.get(), std::memory_order_release);
    }
    return row.owned.get();
}

int KgeoFontTable::NumberOf(const char* name) const
{
    if (!name)
        return -1;
    const std::size_t length = std::strlen(name);
    for (const std::unique_ptr<Row>& row : m_rows) {
        if (!row->path.Text())
            continue;
        const char* base = baseNameOf(row->path.Text());
        if (std::strncmp(base, name, length) == 0 && (base[length] == '\0' || base[length] == '.'))
            return row->number;
    }
    return -1;
}

std::unique_ptr<KString> KgeoFontTable::NameOf(int number) const
{
    const Row* row = Find(number);
    if (!row || !row->path.Text())
        return nullptr;
    const char* base = baseNameOf(row->path.Text());
    const std::size_t length = std::strcspn(base, ".");
    if (length == 0)
        return nullptr;
    return std::make_unique<KString>(base, static_cast<int>(length));
}

int KgeoFindFontFile(const char* relativePath, KString* fullPath)
{
    KString path;
    int found = 0;
    if (const char* project = KGetConfigVar("MT6_PROJECT_ROOT")) {
        path = KString(project, "/local/ksys");
        path.Append(relativePath);
        found = opensForReading(path);
    }
    if (!found) {
        if (const char* local = KGetConfigVar("KLOCALROOT")) {
            path = KString(local, "/ksys");
            path.Append(relativePath);
            found = opensForReading(path);
        }
    }
    if (fullPath)
        *fullPath = path;
    return found;
}

int KgeoIsKnownFontNumber(int number)
{
    if (number & 0x8000)
        return 0;
    if ((number & 0xffff) == 0)
        return 1;
    return KgeoFontTable::Instance().Contains(number) ? 1 : 0;
}
