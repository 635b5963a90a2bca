// KgeoFontTable: the process-wide table that maps the font numbers of texts to font files and opens a
// shared font handle for each on first use. Thirteen numbers are built in; user fonts (numbers 1001 to
// 1999, registered from userfont.rsc by KgeoUserFontTable) are added at start-up or on demand. Numbers
// above 1000 fall into the categories of their number minus 1000:
//   up to 99   single-byte font, read into memory, JIS encoding
//   100..199   Japanese two-byte font, read per glyph, Shift-JIS codes
//   200..299   Korean two-byte font, rows of 96 (mode 8)
//   300..399   Chinese two-byte font, rows of 96 (mode 9)
//   400 and up no font
// Font files are found under $MT6_PROJECT_ROOT/local/ksys, else $KLOCALROOT/ksys. Rows are only ever
// added and handles stay open for the life of the process.
//
// Threads: Font may be called from any number of threads at once (the bands of a redraw measure and draw
// texts in the table's fonts): a row's handle is opened once, under the table's lock, and published to
// readers that then take no lock. Register is unlocked: rows are registered at start-up or from the
// message-loop thread, never while other threads look rows up.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/k_string.h"
#include "geometry/kgeo_font.h"

class KgeoFontTable {
public:
    static constexpr int kMaxNumber = 1999;

    static KgeoFontTable& Instance();

    // Adds a row with a copy of the path: 1, or 0 when the number (as 16 bits) is above 1999 or taken.
    int Register(const char* path, int number);
    // The handle of the row with this number, opened on first use (once, whichever threads ask at the
    // same time); null when no row has the number or its category has no font.
    KgeoFont* Font(int number);
    // The number of the first row whose file base name is the name, with or without its extension;
    // -1 when none or for a null name.
    int NumberOf(const char* name) const;
    // The row's base name up to its first "."; null when no row has the number or the name is empty.
    std::unique_ptr<KString> NameOf(int number) const;
    bool Contains(int number) const { return Find(number) != nullptr; }   // 16-bit comparison
    int RowCount() const { return static_cast<int>(m_rows.size()); }

private:
    KgeoFontTable();
    struct Row {
        Row(std::int16_t n, const char* p) : number(n), path(p) {}
        const std::int16_t number;
        const KString path;
        std::unique_ptr<KgeoFont> owned;          // set once, under m_opening
        std::atomic<KgeoFont*> font{nullptr};     // owned.get(), stored after the handle is open
    };
    const Row* Find(int number) const;
    KgeoFont* Open(Row& row);

    // Each row on the heap: it never moves once added (its atomic handle could not be moved), so a row
    // found before a registration is still the same row after it; a look-up walks a plain array of them,
    // which every measured text does.
    std::vector<std::unique_ptr<Row>> m_rows;
    std::mutex m_opening;   // held while a row's handle is opened
};

// Builds $MT6_PROJECT_ROOT + "/local/ksys" + relativePath and tries to open it; failing that (or without
// the variable), $KLOCALROOT + "/ksys" + relativePath. fullPath receives the last path built, also when
// nothing opened (empty when neither variable is set). Answers 1 when a file opened.
int KgeoFindFontFile(const char* relativePath, KString* fullPath);
// 0 when bit 15 is set; 1 for 0 (the device's default font) and for a number the table holds.
int KgeoIsKnownFontNumber(int number);
