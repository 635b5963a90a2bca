// The values of a .rsc resource text file: strings (text, integer or real by their spelling), lists of
// strings and tables of N columns whose cells are strings or lists. Each value prints itself back in the
// file's syntax, so that a printed entry reads again as the same value:
//
//     name : word               name : "two words"         name : ( a b c )
//     name 3 {                  (a table of 3 columns, its cells row by row; "name {" has 1 column)
//      a b ( c d )
//     }
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class KioRscList;
class KioRscTable;

// Converts a text for printing into dst (dstSize bytes); the length stored with the NUL, or -1 when it
// cannot (the text is then printed as it stands). KMbSjisToEucString has this form.
using KioRscConverter = int (*)(const char* src, char* dst, int dstSize);

enum : int {
    KioRscKindText = 1,
    KioRscKindInteger = 2,
    KioRscKindReal = 3,
    KioRscKindTable = 4,
    KioRscKindList = 5,
};

class KioRscValue {
public:
    virtual ~KioRscValue() = default;

    virtual std::unique_ptr<KioRscValue> Clone() const = 0;
    virtual int Kind() const { return 0; }
    virtual KioRscTable* AsTable() { return nullptr; }
    virtual KioRscList* AsList() { return nullptr; }
    virtual std::int32_t IntValue() const { return 0; }
    virtual const char* StringValue() const { return nullptr; }
    virtual double DoubleValue() const { return 0.0; }
    // Writes the value in the file's syntax; with a name, as a whole entry ending in a line end.
    virtual void Print(std::ostream& out, KioRscConverter converter = nullptr, const char* name = nullptr) const = 0;
};

class KioRscString : public KioRscValue {
public:
    explicit KioRscString(const char* text);   // null allowed
    explicit KioRscString(const KString& text) : KioRscString(text.Text()) {}

    std::unique_ptr<KioRscValue> Clone() const override;
    // 1 text, 2 integer ("-"? digits, or "0x" and hexadecimal digits), 3 real ("-"? digits "." digits,
    // each part optional).
    int Kind() const override;
    // "0x..." in base 16, anything else as a decimal prefix; saturated to 32 bits; 0 without text.
    std::int32_t IntValue() const override;
    const char* StringValue() const override { return m_hasText ? m_text.c_str() : nullptr; }
    double DoubleValue() const override;
    void Print(std::ostream& out, KioRscConverter converter = nullptr, const char* name = nullptr) const override;

private:
    std::string m_text;
    bool m_hasText;
};

class KioRscList : public KioRscValue {
public:
    KioRscList() = default;
    KioRscList(const KioRscList& other);
    KioRscList& operator=(const KioRscList&) = delete;

    std::unique_ptr<KioRscValue> Clone() const override;
    int Kind() const override { return KioRscKindList; }
    KioRscList* AsList() override { return this; }
    void Print(std::ostream& out, KioRscConverter converter = nullptr, const char* name = nullptr) const override;

    int Count() const { return static_cast<int>(m_items.size()); }
    // Item i, or null.
    KioRscString* At(int i) const;
    // Appends a string value holding a copy of text; 1, or 0 when it cannot be made.
    int Append(const char* text);

private:
    std::vector<std::unique_ptr<KioRscString>> m_items;
};

class KioRscTable : public KioRscValue {
public:
    explicit KioRscTable(unsigned columns);   // 0 is taken as 1
    KioRscTable(const KioRscTable& other);
    KioRscTable& operator=(const KioRscTable&) = delete;

    std::unique_ptr<KioRscValue> Clone() const override;
    int Kind() const override { return KioRscKindTable; }
    KioRscTable* AsTable() override { return this; }
    void Print(std::ostream& out, KioRscConverter converter = nullptr, const char* name = nullptr) const override;

    unsigned Columns() const { return m_columns; }
    unsigned Rows() const { return m_rows; }
    // The cell, or null when outside or empty.
    KioRscValue* At(unsigned row, unsigned column) const;
    // Stores value (a string or a list; null leaves the cell empty), growing the rows; 0 for a column
    // not below Columns(), for a table value, or when the table cannot hold the row.
    int SetAt(std::unique_ptr<KioRscValue> value, unsigned row, unsigned column);
    // Every cell replaced by a clone of the other table's, with its column count.
    void Assign(const KioRscTable& other);

private:
    unsigned m_columns;
    unsigned m_rows = 0;
    // Cells in row order; only as many as the last cell set needs, so that the memory follows the cells
    // actually held, whatever column count a file declares.
    std::vector<std::unique_ptr<KioRscValue>> m_cells;
};

// 1 when the first n bytes of text are hexadecimal digits.
int KioRscIsHexDigits(const char* text, int n);
