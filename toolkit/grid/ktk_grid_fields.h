// The text forms in which a grid exchanges blocks of cells: tab-separated clipboard text and
// comma-separated files. Both write a field plainly unless it needs quoting, and then inside double quotes
// with every double quote doubled; both read a field that begins with a double quote to its closing quote,
// a doubled quote standing for one and line feeds inside belonging to the field.
//
// Clipboard text: rows end with "\r\n"; a field is quoted when it holds a tab, a line feed or a carriage
// return or begins with a double quote (so that every text reads back as it was), and the carriage returns
// of a text with line feeds are left out. Read back, a carriage return just before the end of a field is
// not part of it.
// CSV files: rows end with "\r\n"; a field is quoted when it holds a comma, a line feed, a carriage return or
// a double quote, and a carriage return followed by a line feed becomes one line feed (a bare carriage
// return is kept). Read back, every carriage return and line feed pair becomes one line feed first, as a
// text-mode read does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends a clipboard field (without its separator).
void KtkAppendClipboardField(std::string& out, std::string_view text);
// Appends a CSV field (without its separator).
void KtkAppendCsvField(std::string& out, std::string_view text);

enum class KtkFieldEnd { Separator, LineEnd, TextEnd };

struct KtkField {
    std::string text;       // unquoted
    bool quoted = false;
    KtkFieldEnd end = KtkFieldEnd::TextEnd;
};

// Reads the field at pos, up to the separator or a line feed that ends it (which pos then passes).
KtkField KtkReadField(std::string_view text, std::size_t& pos, char separator);
// A clipboard field as it is pasted: the carriage returns of a text with line feeds dropped, and a carriage
// return just before the end of a field that is not quoted (a line ended by "\r\n").
std::string KtkPastedText(const KtkField& field);
// Every "\r\n" made "\n".
std::string KtkTextModeLines(std::string_view text);

// The number of lines of a block (a final line feed starts no line) and the most fields in one line.
struct KtkBlockShape {
    int lines = 0;
    int widest = 0;
};
KtkBlockShape KtkMeasureBlock(std::string_view text, char separator);
