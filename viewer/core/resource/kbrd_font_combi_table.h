// KbrdFontCombiTable: the vector-font combinations of the user environment (vecfonttbl.rsc), each a font
// for single-byte and a font for double-byte characters, and the font names of font numbers. The file is
// looked for in the user-environment places (kio_plotter_resource.h); its table "vectorFontTable" has a
// row per combination (row r is combination r + 1): column 0 the single-byte font, column 1 the double-byte
// font, each a font name (registered from the user fonts when the font table does not know it), a font
// number, or "-" for none. Without a file the table is the built-in one: combinations 1 to 10 are the fonts
// 1 to 10 with the double-byte font of the system language (100 kkfont, 200 khangul, 300 kchinese).
// A table lives for one query sequence; only font registrations outlive it (in the process font table).
#pragma once

#include "foundation/k_string.h"
#include "viewer/core/resource/kbrd_rsc_reader.h"

#include <memory>
#include <vector>

struct KbrdFontCombiEntry {
    std::int16_t singleByteNumber = -1;
    KString singleByteName;
    std::int16_t doubleByteNumber = -1;
    KString doubleByteName;
};

class KbrdFontCombiTable : public KbrdRscReader {
public:
    KbrdFontCombiTable();
    ~KbrdFontCombiTable() override;

    // Font names by number, from the process font table; null for numbers outside the kind's range (single
    // byte: 1 to 99 and 1001 to 1099; double byte: 100 and up) or unknown. A name stays valid until the next
    // name query on this table.
    const char* SingleByteFontName(int number);
    const char* DoubleByteFontName(int number);
    const char* FontName(int number);

    std::uint16_t EntryCount() const { return static_cast<std::uint16_t>(entries_.size()); }
    const KbrdFontCombiEntry& EntryAt(int index) const { return entries_.at(static_cast<std::size_t>(index)); }

    // The number and name of one cell (a name, a number or "-"); see the file comment.
    static void CellToFont(const KioRscValue* cell, std::int16_t* number, KString* name);

private:
    void Load();
    void BuildDefault();

    std::unique_ptr<KString> lastName_;
    std::vector<KbrdFontCombiEntry> entries_;
};
