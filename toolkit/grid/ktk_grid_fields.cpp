// Writing and reading the fields of clipboard text and CSV files.
#include "toolkit/grid/ktk_grid_fields.h"

#include <algorithm>

namespace {

// Wraps the text in quotes and doubles each quote inside it, as KtkReadField expects. dropReturns
// removes every carriage return; joinReturnLineFeed removes only one that stands directly before a
// line feed.
void appendQuoted(std::string& out, std::string_view text, bool dropReturns, bool joinReturnLineFeed)
{
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && (dropReturns || (joinReturnLineFeed && i + 1 < text.size() && text[i + 1] == '\n')))
            continue;
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void KtkAppendClipboardField(std::string& out, std::string_view text)
{
    // A quote further inside the text needs no quoting, because KtkReadField treats a quote as an
    // opening one only at the start of a field. Text with line feeds loses all its carriage
    // returns, while a return without any line feed in the text is kept inside the quotes.
    const bool lineFeeds = text.find('\n') != std::string_view::npos;
    if (lineFeeds || text.find_first_of("\t\r") != std::string_view::npos || (!text.empty() && text[0] == '"'))
        appendQuoted(out, text, lineFeeds, false);
    else
        out += text;
}

// Stricter than the clipboard form: a quote anywhere makes the field quoted. Only the pair of
// return and line feed is shortened to a line feed; a lone return stays.
void KtkAppendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\n\r\"") != std::string_view::npos)
        appendQuoted(out, text, false, true);
    else
        out += text;
}

// Reads one field from pos and leaves pos after the separator or line feed that ended it, so
// repeated calls walk through the text. A missing closing quote makes the field run to the end of
// the text.
KtkField KtkReadField(std::string_view text, std::size_t& pos, char separator)
{
    KtkField field;
    if (pos < text.size() && text[pos] == '"') {
        field.quoted = true;
        ++pos;
        while (pos < text.size()) {
            if (text[pos] == '"') {
                // Two quotes in a row stand for one quote in the field and do not close it.
                if (pos + 1 < text.size() && text[pos + 1] == '"') {
                    field.text += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            field.text += text[pos++];
        }
    }
    // The rest of the field (all of an unquoted one; what follows the closing quote of a quoted one).
    while (pos < text.size() && text[pos] != separator && text[pos] != '\n')
        field.text += text[pos++];
    if (pos >= text.size()) {
        field.end = KtkFieldEnd::TextEnd;
    } else {
        field.end = text[pos] == '\n' ? KtkFieldEnd::LineEnd : KtkFieldEnd::Separator;
        ++pos;
    }
    return field;
}

// With a line feed in the field, every carriage return goes. Otherwise only a last return of an
// unquoted field goes, which is what a return and line feed pair leaves behind, because
// KtkReadField ends lines at the line feed alone.
std::string KtkPastedText(const KtkField& field)
{
    std::string text = field.text;
    if (text.find('\n') != std::string::npos)
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    else if (!field.quoted && !text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// Turns each return and line feed pair into a line feed and keeps returns that stand alone.
std::string KtkTextModeLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// Counts lines and the largest number of fields in one line. A line feed at the very end adds no
// extra line, because the loop stops once pos reaches the end.
KtkBlockShape KtkMeasureBlock(std::string_view text, char separator)
{
    KtkBlockShape shape;
    std::size_t pos = 0;
    int fields = 0;
    while (pos < text.size()) {
        const KtkField field = KtkReadField(text, pos, separator);
        ++fields;
        if (field.end != KtkFieldEnd::Separator) {
            ++shape.lines;
            shape.widest = std::max(shape.widest, fields);
            fields = 0;
        }
    }
    // KtkReadField never returns the empty field after a final separator, so it is added here: a,
    // separator, b, separator gives 2 fields in the loop and 3 in the result.
    if (fields > 0) {   // a line ended by a separator at the very end
        ++shape.lines;
        shape.widest = std::max(shape.widest, fields + 1);
    }
    return shape;
}
