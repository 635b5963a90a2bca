// KgeoUserFontTable: the user-defined fonts of userfont.rsc, registered into the font-number table. The
// file is looked for as $MT6_PROJECT_ROOT/local/ksys/info/userfont.rsc, else
// $KLOCALROOT/ksys/info/userfont.rsc; it holds a table "UserFontDefinition" of two columns:
//
//   column 0   font number (an integer), or "-" for none
//   column 1   font name (a text, integer or real value taken as its text); the font file is
//              "/font/user/" + name + ".vec" under the font root
//
// A name is a file name, not a path: one holding "/" or "\" is refused (reported as a missing font), so
// that a resource file cannot make the viewer open files outside the font directory.
// A KgeoUserFontTable is short-lived: constructed empty, loaded, used for registration, closed.
#pragma once

#include <memory>

#include "foundation/k_arrays.h"
#include "foundation/kio_rsc_file.h"

class KgeoUserFontTable {
public:
    enum RegisterMode { kAllRows = 0, kByName = 1, kByNumber = 2 };

    KgeoUserFontTable() = default;
    KgeoUserFontTable(const KgeoUserFontTable&) = delete;
    KgeoUserFontTable& operator=(const KgeoUserFontTable&) = delete;
    ~KgeoUserFontTable() { Close(); }

    // Closes what it held, then finds the table in the project's file, else in the local one: 1 when found.
    int Load();
    void Close();

    // 1 for the text "-" (no value); 0 for a value that is not a text, integer or real; else 2 with the
    // value's text copied out.
    static int StringValue(const KioRscValue* value, KString* text);
    // 0 without a table, for a row out of range, or when column 0 is not an integer; else the number, and
    // 1 with the font file path when column 1 gives a usable name (0 without one).
    int RowPath(int row, int* number, KString* path) const;
    // As RowPath, with the name itself.
    int RowName(int row, int* number, KString* name) const;
    // Registers the fonts of all rows (mode 0), of the row with the name (1) or the number (2) whose files
    // are found. Mode 0 answers 1; modes 1 and 2 stop at the first font registered and answer 1 for it.
    int Register(int mode, const char* name, int number);
    int RegisterByName(const char* name) { return Register(kByName, name, 0); }
    int RegisterByNumber(int number) { return Register(kByNumber, nullptr, number); }
    // The start-up registration: every row's font whose file is found is registered; the others are
    // listed in the missing lists. Answers 1 when every font was found (also when there is no table),
    // else 0. The table is closed afterwards.
    int RegisterAll(int* missingCount, KShortArray* missingNumbers, KStringArray* missingNames);

private:
    bool OpenAndFind(const char* root, const char* below);
    int RowNumber(int row, int* number) const;    // 2 for an integer, 1 for "-", 0 otherwise

    std::unique_ptr<KioRscFile> m_file;
    std::unique_ptr<KioRscValue> m_value;
    KioRscTable* m_table = nullptr;               // view of m_value
};
