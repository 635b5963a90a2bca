// Values of resource text files (kio_rsc_value.h): the kind of a string by its spelling, number
// conversions, copies, table cells and printing.
#include "foundation/kio_rsc_value.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

namespace {

// Printing converts into (or cuts a text to) a buffer of this size, NUL included.
constexpr int kPrintBufferSize = 4096;
// Most cells a table holds; a file that asks for more is refused rather than exhausting memory.
constexpr std::uint64_t kMaxTableCells = std::uint64_t(1) << 24;

// An n of 0 gives true as well, and Kind() relies on it to take "5." as a real. The cast keeps
// bytes above 127 within the range that isdigit is defined for.
bool IsDigits(const char* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(p[i])))
            return false;
    }
    return true;
}

// Digits after an optional "-" ("-" alone counts).
bool IsSignedDigits(const char* p, std::size_t n)
{
    if (n > 0 && p[0] == '-')
        return IsDigits(p + 1, n - 1);
    return IsDigits(p, n);
}

// No sign is taken before the prefix: "-0x1F" is text to Kind(), and IntValue() reads it in base
// 10, stops at the "x" and gives 0.
bool HasHexPrefix(const std::string& text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Where long has 64 bits, 3000000000 arrives whole and is clamped here to 2147483647; where it has
// 32, strtol has clamped it already.
std::int32_t Saturate(long value)
{
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// The text as it goes out: converted when a converter is given, else cut to the print buffer.
std::string PrintedText(const std::string& text, KioRscConverter converter)
{
    if (converter != nullptr) {
        char buffer[kPrintBufferSize];
        if (converter(text.c_str(), buffer, sizeof buffer) >= 0)
            return buffer;
    }
    return text.substr(0, kPrintBufferSize - 1);
}

// Undoes what reading does, where a backslash takes the next byte as it stands: a"b goes out as
// "a\"b" and reads back as a"b.
void PrintQuoted(std::ostream& out, const std::string& text)
{
    out << " \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The test of i + 1 keeps a high byte at the very end from reading past the text; it goes
        // out as a single byte.
        if (static_cast<unsigned char>(c) >= 128 && i + 1 < text.size()) {
            out << c << text[i + 1];   // a two-byte character passes whole, even with "\" or a quote inside
            ++i;
            continue;
        }
        if (c == '\\' || c == '"')
            out << '\\';
        out << c;
    }
    out << '"';
}

} // namespace

// An n of 0 gives 1, so Kind() takes a bare "0x" as an integer, which IntValue() turns into 0. A
// NUL is no digit and ends the loop, so an n past the end of a C string does no harm.
int KioRscIsHexDigits(const char* text, int n)
{
    if (text == nullptr)
        return 0;
    for (int i = 0; i < n; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return 0;
    }
    return 1;
}

// Null and "" leave the same empty m_text; m_hasText keeps them apart, so that StringValue() gives
// the null back and Clone() passes it on.
KioRscString::KioRscString(const char* text) : m_text(text != nullptr ? text : ""), m_hasText(text != nullptr) {}

std::unique_ptr<KioRscValue> KioRscString::Clone() const
{
    return std::make_unique<KioRscString>(StringValue());
}

// Judged anew from the spelling at each call. "-.5" has the whole part "-" and the fraction "5",
// so it is real; "1.2.3" leaves the fraction "2.3", which is no run of digits, so it is text.
int KioRscString::Kind() const
{
    // Decided before the digit tests, which accept zero digits: an empty text would pass as an
    // integer and Print() would write it without quotes, leaving no word to read back.
    if (m_text.empty())
        return KioRscKindText;
    if (HasHexPrefix(m_text))
        return KioRscIsHexDigits(m_text.c_str() + 2, static_cast<int>(m_text.size() - 2)) ? KioRscKindInteger : KioRscKindText;
    const std::size_t point = m_text.find('.');
    if (point == std::string::npos)
        return IsSignedDigits(m_text.data(), m_text.size()) ? KioRscKindInteger : KioRscKindText;
    // An empty part before the point counts as "0"; after it, digits or nothing.
    const bool wholeOk = point == 0 || IsSignedDigits(m_text.data(), point);
    const bool fractionOk = IsDigits(m_text.data() + point + 1, m_text.size() - point - 1);
    return wholeOk && fractionOk ? KioRscKindReal : KioRscKindText;
}

std::int32_t KioRscString::IntValue() const
{
    if (!m_hasText)
        return 0;
    if (HasHexPrefix(m_text))
        return Saturate(std::strtol(m_text.c_str() + 2, nullptr, 16));
    // Base 10 is fixed so that a leading zero does not mean octal: "010" is 10. "12abc" gives 12
    // although its kind is text, and "abc" gives 0.
    return Saturate(std::strtol(m_text.c_str(), nullptr, 10));
}

// atof knows the "0x" prefix too, so "0x1F" gives 31.0 in step with IntValue(); without a leading
// number the result is 0.0.
double KioRscString::DoubleValue() const
{
    return m_hasText ? std::atof(m_text.c_str()) : 0.0;
}

void KioRscString::Print(std::ostream& out, KioRscConverter converter, const char* name) const
{
    if (name != nullptr)
        out << name << " :";
    // Quotes hold blanks, "#" and braces together as one word on reading. The other kinds consist
    // of digits, a sign, a point or a hexadecimal prefix, so they need neither quotes nor the
    // converter.
    if (Kind() == KioRscKindText)
        PrintQuoted(out, PrintedText(m_text, converter));
    else
        out << ' ' << m_text;
    if (name != nullptr)
        out << '\n';
}

// The unique_ptr items rule out a memberwise copy, so each string is made anew from its text; an
// item without text passes null and stays without text.
KioRscList::KioRscList(const KioRscList& other) : KioRscValue()
{
    for (const auto& item : other.m_items)
        Append(item->StringValue());
}

std::unique_ptr<KioRscValue> KioRscList::Clone() const
{
    return std::make_unique<KioRscList>(*this);
}

// The list keeps ownership. Append() may move the vector's block but not the strings, so a pointer
// from here stays good while the list lives.
KioRscString* KioRscList::At(int i) const
{
    return i >= 0 && i < Count() ? m_items[i].get() : nullptr;
}

int KioRscList::Append(const char* text)
{
    auto item = std::unique_ptr<KioRscString>(new (std::nothrow) KioRscString(text));
    if (!item)
        return 0;
    m_items.push_back(std::move(item));
    return 1;
}

void KioRscList::Print(std::ostream& out, KioRscConverter converter, const char* name) const
{
    if (name != nullptr)
        out << name << " :";
    out << " (";
    // Items are printed without a name, so they bring their own leading blank and no line end: the
    // items a and 5 give ( "a" 5 ) on one line.
    for (const auto& item : m_items)
        item->Print(out, converter);
    out << " )";
    if (name != nullptr)
        out << '\n';
}

KioRscTable::KioRscTable(unsigned columns) : m_columns(columns == 0 ? 1 : columns) {}

KioRscTable::KioRscTable(const KioRscTable& other) : KioRscValue(), m_columns(other.m_columns)
{
    Assign(other);
}

std::unique_ptr<KioRscValue> KioRscTable::Clone() const
{
    return std::make_unique<KioRscTable>(*this);
}

KioRscValue* KioRscTable::At(unsigned row, unsigned column) const
{
    if (row >= m_rows || column >= m_columns)
        return nullptr;
    // Computed in 64 bits because row times columns can exceed 32. A place inside the grid may lie
    // beyond m_cells: with 3 columns and (1, 0) the last cell set, 4 cells are held and (1, 2),
    // index 5, gives null.
    const std::uint64_t index = std::uint64_t(row) * m_columns + column;
    return index < m_cells.size() ? m_cells[index].get() : nullptr;
}

// On 0 the table is unchanged, but value has been handed over and is destroyed with the call.
int KioRscTable::SetAt(std::unique_ptr<KioRscValue> value, unsigned row, unsigned column)
{
    if (column >= m_columns || (value && value->Kind() == KioRscKindTable))
        return 0;
    const std::uint64_t index = std::uint64_t(row) * m_columns + column;
    // Tested before the resize, so a huge row costs no memory. With 3 columns the last index
    // accepted is 16777215, row 5592405 column 0; column 1 of that row is refused.
    if (index >= kMaxTableCells)
        return 0;
    if (index >= m_cells.size()) {
        // Moving a unique_ptr cannot throw, so a failed resize leaves m_cells as it was.
        try {
            m_cells.resize(index + 1);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    m_cells[index] = std::move(value);
    // Filling an earlier row later does not lower the count. row + 1 cannot wrap: the index limit
    // and at least one column keep row below 2^24.
    m_rows = std::max(m_rows, row + 1);
    return 1;
}

void KioRscTable::Assign(const KioRscTable& other)
{
    // Without this the clear below would destroy the cells before they are cloned.
    if (&other == this)
        return;
    m_columns = other.m_columns;
    m_rows = other.m_rows;
    m_cells.clear();
    m_cells.reserve(other.m_cells.size());
    // Empty cells are pushed as null so that the cells after them keep their index.
    for (const auto& cell : other.m_cells)
        m_cells.push_back(cell ? cell->Clone() : nullptr);
}

void KioRscTable::Print(std::ostream& out, KioRscConverter converter, const char* name) const
{
    if (name != nullptr)
        out << name << ' ';
    // The column count is written even when it is 1, where the syntax would let it be left out.
    out << m_columns << " {\n";
    for (unsigned row = 0; row < m_rows; ++row) {
        for (unsigned column = 0; column < m_columns; ++column) {
            if (const KioRscValue* cell = At(row, column))   // an empty cell (an unreadable list) is skipped
                cell->Print(out, converter);
        }
        out << '\n';
    }
    out << '}';
    if (name != nullptr)
        out << '\n';
}
