// Colour names: KgrLookupColorName resolves a name through the platform palette (its colour names and
// entries) and, when the palette cannot take the colour, through the text file "$KLOCALROOT/ksys/info/
// rgb.rsc", which lists one colour a line:
//
//   <red> <green> <blue> <name>      three decimal values 0..255 separated by blanks, commas or tabs, then
//                                    the name up to a comma or the line end; blanks and double quotes
//                                    around the name are dropped.
//
// The format reads the lines of the X11 colour list (/etc/X11/rgb.txt) as they stand. A line without the
// three values or the name (a comment, an empty line) or longer than 255 characters is passed over;
// names compare in any case of the letters A to Z, whatever the locale, and the first line of a name wins.
#pragma once

#include <string>

// 1 and the 16-bit components when the name is known, else 0 (components 0).
int KgrLookupColorName(const char* name, int* r, int* g, int* b);

// One line of rgb.rsc: true with the 8-bit components and the name when the line holds a colour.
bool KgrParseRgbLine(const std::string& line, int* r, int* g, int* b, std::string* name);

// While one lives on a thread, the names looked up there read rgb.rsc once, at the first lookup that needs it:
// a colour set resolves some 150 names, and each would otherwise read the whole file again to see whether it
// changed (2 ms for a window's colours). Batches nest; a list rewritten while the outermost lives is seen by the
// first lookup after it ends, or sooner once another thread or a lookup of another list has parsed again.
class KgrColorNameBatch {
public:
    KgrColorNameBatch();
    ~KgrColorNameBatch();
    KgrColorNameBatch(const KgrColorNameBatch&) = delete;
    KgrColorNameBatch& operator=(const KgrColorNameBatch&) = delete;
};

// The colour of a name in an rgb.rsc file: 1 and 16-bit components, or 0 (no readable regular file at path,
// no such name). A FIFO or a device at path is not opened: neither waits for a writer nor reads without end.
int KgrLookupRgbFile(const char* path, const char* name, int* r, int* g, int* b);
