// Parsing, editing and writing back the lines of a hive file (format in reg_hive_file.h).
#include "platform/registry/reg_hive_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns hive text into a list of classified lines and back. Parse runs parseLine on each line and
// hands on the path of the latest section header, so a value line carries its key's path and later
// searches need not look back. The editing methods match on these stored paths and names, while
// Serialize writes only the raw text, so an edit must keep raw in step with the parsed fields.
// SetValue does this through FormatValueLine. The editing methods do not look at the damaged mark;
// the caller has to check IsDamaged before writing the result back.
constexpr std::string_view kStringPrefix = "sz:";
constexpr std::string_view kExpandPrefix = "expand_sz:";
constexpr std::string_view kDwordPrefix = "dword:";

// Folds A to Z alone, whatever the locale, so the bytes of UTF-8 characters pass unchanged and
// compare exactly.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The result is a view into the caller's text and lives no longer than it; text made of blanks
// alone gives an empty view.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool parseDword(std::string_view text, std::uint32_t& out)
{
    // strtoull needs a terminated string, which a view does not promise, hence the copy.
    const std::string digits(trimmed(text));
    // strtoull would take a minus sign and wrap the number round, and would turn empty text into
    // 0, so both are refused beforehand.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), &end, 0);
    // Parsing must stop at the terminator, so "12x" fails at the x; 0x100000000 parses in 64 bits
    // but is one too large for a DWORD.
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull)
        return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

// Leaves out untouched on failure. Prefixes match in exact case, and text after a string prefix is
// taken whole, including trailing blanks.
bool parseValue(std::string_view data, RegValue& out)
{
    if (data.starts_with(kStringPrefix)) {
        out = RegValue::String(std::string(data.substr(kStringPrefix.size())));
        return true;
    }
    if (data.starts_with(kExpandPrefix)) {
        out = RegValue::ExpandString(std::string(data.substr(kExpandPrefix.size())));
        return true;
    }
    std::uint32_t number = 0;
    if (data.starts_with(kDwordPrefix) && parseDword(data.substr(kDwordPrefix.size()), number)) {
        out = RegValue::Dword(number);
        return true;
    }
    return false;
}

// The single place where damage in a hive file is reported: once per reading, at its first damaged line.
void reportDamage(const std::string& fileName, int firstLine, int damagedLines)
{
    std::fprintf(stderr, "registry: %s:%d: line not understood (%d such lines); the file will not be rewritten\n",
                 fileName.c_str(), firstLine, damagedLines);
}

} // namespace

bool RegHiveFile::NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string RegHiveFile::FoldedName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = lowerAscii(c);
    return folded;
}

bool RegHiveFile::IsAtOrBelow(std::string_view path, std::string_view key)
{
    if (key.empty())
        return true;
    if (path.size() < key.size() || !NamesEqual(path.substr(0, key.size()), key))
        return false;
    // Without the separator test "AB" would count as below "A"; "A\B" passes because the character
    // after the prefix is a backslash.
    return path.size() == key.size() || path[key.size()] == '\\';
}

std::string RegHiveFile::CanonicalKeyPath(std::string_view path)
{
    std::string result;
    std::size_t start = 0;
    // Empty segments are dropped. For "\A\\B" the starts are 0 (empty), 1 ("A"), 3 (empty) and 4
    // ("B"); the last segment ends at the size, 5, so start becomes 6 and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            if (!result.empty())
                result += '\\';
            result.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

// Must produce what parseLine reads back: Count with 16 becomes "Count = dword:0x00000010", and
// the empty name is written as "@". No line end is added, since Serialize does that.
std::string RegHiveFile::FormatValueLine(std::string_view name, const RegValue& value)
{
    std::string line(name.empty() ? "@" : name);
    line += " = ";
    switch (value.kind) {
    case RegKind::String:
        line += kStringPrefix;
        line += value.text;
        break;
    case RegKind::ExpandString:
        line += kExpandPrefix;
        line += value.text;
        break;
    case RegKind::Dword: {
        char number[16];
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(value.dword));
        line += kDwordPrefix;
        line += number;
        break;
    }
    }
    return line;
}

RegHiveFile::Line RegHiveFile::parseLine(std::string_view raw, const std::string& currentKey)
{
    Line line;
    line.raw = std::string(raw);
    const std::string_view text = trimmed(raw);
    if (text.empty() || text.front() == ';' || text.front() == '#')
        return line;
    // A header "[]" yields the empty path, so value lines after it count as damaged until a header
    // with a name follows.
    if (text.front() == '[' && text.back() == ']') {
        line.type = LineType::Key;
        line.keyPath = CanonicalKeyPath(text.substr(1, text.size() - 2));
        return line;
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos && !currentKey.empty()) {
        const std::string_view name = trimmed(text.substr(0, equals));
        // Cut from raw, not from the trimmed text, so that blanks at the end of a string value
        // survive. Trimming removes no "=", so both searches find the same one.
        const std::string_view data = raw.substr(raw.find('=') + 1);
        std::string_view afterBlanks = data;
        while (!afterBlanks.empty() && (afterBlanks.front() == ' ' || afterBlanks.front() == '\t'))
            afterBlanks.remove_prefix(1);
        if (!name.empty() && parseValue(afterBlanks, line.value)) {
            line.type = LineType::Value;
            line.keyPath = currentKey;
            line.name = name == "@" ? std::string() : std::string(name);
            return line;
        }
    }
    line.type = LineType::Damaged;
    return line;
}

// A value line needs a key above it; the root key "" has no section of its own, so values at the root
// cannot be stored (the system keeps none there).
void RegHiveFile::Parse(std::string_view text, const std::string& fileName)
{
    lines_.clear();
    std::string currentKey;
    int number = 0;
    int firstDamaged = 0;
    int damagedLines = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // With no newline left, end is npos and substr takes the rest, so an unterminated last
        // line is still read, while a final newline adds no empty line.
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        ++number;
        Line line = parseLine(raw, currentKey);
        if (line.type == LineType::Key)
            currentKey = line.keyPath;
        // The counter moves only on damaged lines, because the type is tested first; the first of
        // them sets the reported line number.
        if (line.type == LineType::Damaged && damagedLines++ == 0)
            firstDamaged = number;
        lines_.push_back(std::move(line));
    }
    damaged_ = damagedLines > 0;
    if (damaged_)
        reportDamage(fileName, firstDamaged, damagedLines);
}

// Every line gets "\n", even one that came with "\r\n" or was unterminated at the end of the file.
std::string RegHiveFile::Serialize() const
{
    std::string text;
    for (const Line& line : lines_) {
        text += line.raw;
        text += '\n';
    }
    return text;
}

void RegHiveFile::SetValue(const std::string& keyPath, std::string_view name, const RegValue& value)
{
    // Replace the last line that defines the value (the one readers see), else add the value at the end of
    // the key's last section, else add a new section.
    int lastDefinition = -1;
    int insertAt = -1;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.type == LineType::Key && NamesEqual(line.keyPath, keyPath))
            insertAt = i + 1;
        else if (line.type == LineType::Value && NamesEqual(line.keyPath, keyPath)) {
            // Points just past the latest header or value of the key, so a new value lands before
            // the blank lines or comments that close the section.
            insertAt = i + 1;
            if (NamesEqual(line.name, name))
                lastDefinition = i;
        }
    }
    Line line;
    line.type = LineType::Value;
    line.keyPath = keyPath;
    line.name = std::string(name);
    line.value = value;
    line.raw = FormatValueLine(name, value);
    if (lastDefinition >= 0) {
        // Earlier duplicates stay in the file, still overridden by this last one.
        lines_[static_cast<std::size_t>(lastDefinition)] = std::move(line);
    } else if (insertAt >= 0) {
        lines_.insert(lines_.begin() + insertAt, std::move(line));
    } else {
        // Separates the new section from the text above by one blank line, unless the file is
        // empty or already ends with one.
        if (!lines_.empty() && !lines_.back().raw.empty())
            lines_.push_back(Line{});
        Line key;
        key.type = LineType::Key;
        key.keyPath = keyPath;
        key.raw = "[" + keyPath + "]";
        lines_.push_back(std::move(key));
        lines_.push_back(std::move(line));
    }
}

bool RegHiveFile::DeleteValue(const std::string& keyPath, std::string_view name)
{
    const std::size_t before = lines_.size();
    // Removes every duplicate definition; taking only the last would bring an earlier value back
    // into effect.
    std::erase_if(lines_, [&](const Line& line) {
        return line.type == LineType::Value && NamesEqual(line.keyPath, keyPath) && NamesEqual(line.name, name);
    });
    return lines_.size() != before;
}

bool RegHiveFile::DeleteKey(const std::string& keyPath)
{
    // A section belongs to the deleted tree from its header up to the next header outside the tree.
    std::vector<Line> kept;
    bool inDeletedTree = false;
    bool deleted = false;
    // Comments and blank lines go with their section, and lines before the first header stay.
    // Deleting "A" drops [A] and [A\B] wherever they stand but keeps [AB].
    for (Line& line : lines_) {
        if (line.type == LineType::Key)
            inDeletedTree = IsAtOrBelow(line.keyPath, keyPath);
        if (inDeletedTree)
            deleted = true;
        else
            kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
    return deleted;
}
