// The vector-font combination table: see kbrd_font_combi_table.h.
#include "viewer/core/resource/kbrd_font_combi_table.h"

#include "foundation/k_mb_code_set.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_user_font_table.h"
#include "viewer/core/resource/kio_plotter_resource.h"

namespace {

// Builds a list of font pairs from a resource table, or from the built-in fonts when loading
// leaves no entries, and turns font numbers into names through the process font table. The
// constructor does all the loading and nothing changes the entries afterwards. Index 0 is a
// placeholder, so combination n sits at index n. The name queries share lastName_, which owns the
// text behind the pointer they return.
constexpr const char* kTableName = "vectorFontTable";
constexpr int kBuiltInCombinations = 10;
constexpr const char* kBuiltInFonts[kBuiltInCombinations] = {
    "kafont", "_kafont", "kafont0", "_kafont0", "sysfont", "_sysfont", "kpafont0", "_kpafont0", "kquenlo", "_kquenlo"};

}  // namespace

KbrdFontCombiTable::KbrdFontCombiTable()
{
    Load();
    // A table that is found but has no rows still creates slot 0, so the built-in list is not used
    // in that case.
    if (entries_.empty())
        BuildDefault();
}

KbrdFontCombiTable::~KbrdFontCombiTable()
{
    Close();
}

// The first place whose file holds the table wins; a place without the file or without the table is
// passed over. A root that is not set is passed over too (it would name a file at the file system's top).
void KbrdFontCombiTable::Load()
{
    // Declared outside the loop because table, set by the same lookup, is still read after the
    // file is closed.
    std::unique_ptr<KioRscValue> value;
    const KioRscTable* table = nullptr;
    for (const KioUserEnvPlace& place : kKioUserEnvPlaces) {
        const KString path = KioUserEnvPath(place, "vecfonttbl.rsc");
        if (path.Length() == 0)
            continue;
        Open(path.Text());
        table = LookupTable(kTableName, &value);
        Close();
        if (table != nullptr)
            break;
    }
    // The limit keeps the entry count, rows plus slot 0, within the 16 bits of EntryCount: 65534
    // rows give 65535 entries, one more row would wrap to 0.
    if (table == nullptr || table->Rows() >= 0xFFFF)
        return;
    entries_.resize(table->Rows() + 1);
    for (unsigned r = 0; r < table->Rows(); ++r) {
        KbrdFontCombiEntry& entry = entries_[r + 1];
        CellToFont(table->At(r, 0), &entry.singleByteNumber, &entry.singleByteName);
        CellToFont(table->At(r, 1), &entry.doubleByteNumber, &entry.doubleByteName);
    }
}

void KbrdFontCombiTable::BuildDefault()
{
    const int language = KGetSystemLanguage();
    const std::int16_t doubleNumber = language == 3 ? 300 : language == 2 ? 200 : 100;
    const char* doubleName = language == 3 ? "kchinese" : language == 2 ? "khangul" : "kkfont";
    entries_.resize(kBuiltInCombinations + 1);
    // Slot 0 gets the number 0 here, while a loaded table leaves it at the -1 of a fresh entry.
    entries_[0].singleByteNumber = 0;
    entries_[0].doubleByteNumber = 0;
    for (int i = 1; i <= kBuiltInCombinations; ++i) {
        entries_[i].singleByteNumber = static_cast<std::int16_t>(i);
        entries_[i].singleByteName = kBuiltInFonts[i - 1];
        entries_[i].doubleByteNumber = doubleNumber;
        entries_[i].doubleByteName = doubleName;
    }
}

void KbrdFontCombiTable::CellToFont(const KioRscValue* cell, std::int16_t* number, KString* name)
{
    // Number and name stay as the caller set them, which for a fresh entry means -1 and an empty
    // name.
    if (cell == nullptr || KbrdIsDashValue(cell))
        return;
    KgeoFontTable& fonts = KgeoFontTable::Instance();
    const int kind = cell->Kind();
    if (kind == KioRscKindText || kind == KioRscKindReal) {
        const char* text = cell->StringValue();
        int found = fonts.NumberOf(text);
        // The user fonts are loaded only for a name the font table lacks. If registering fails,
        // the negative number is stored together with the name.
        if (found < 0) {
            KgeoUserFontTable user;
            user.Load();
            if (user.RegisterByName(text))
                found = fonts.NumberOf(text);
        }
        *number = static_cast<std::int16_t>(found);
        *name = text;
    } else if (kind == KioRscKindInteger) {
        // Narrowed before the lookup, so the number looked up is the same one that is stored.
        const auto n = static_cast<std::int16_t>(cell->IntValue());
        std::unique_ptr<KString> known = fonts.NameOf(n);
        if (known == nullptr || known->Length() == 0) {
            KgeoUserFontTable user;
            user.Load();
            if (user.RegisterByNumber(n))
                known = fonts.NameOf(n);
        }
        *number = n;
        *name = known != nullptr ? known->Text() : "";
    }
}

const char* KbrdFontCombiTable::SingleByteFontName(int number)
{
    const auto n = static_cast<std::int16_t>(number);
    if (n < 1 || (n >= 100 && n <= 1000) || n > 1099)
        return nullptr;
    return FontName(number);
}

const char* KbrdFontCombiTable::DoubleByteFontName(int number)
{
    return static_cast<std::int16_t>(number) < 100 ? nullptr : FontName(number);
}

const char* KbrdFontCombiTable::FontName(int number)
{
    lastName_ = KgeoFontTable::Instance().NameOf(number);
    return lastName_ != nullptr ? lastName_->Text() : nullptr;
}
