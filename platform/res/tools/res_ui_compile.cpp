// hbv_res_ui_compile: turns a table of tool bars, bitmaps, icons and dialog templates in our text form into
// a C++ source that defines the tables and registers them under their module's name (platform/res/res_ui.h).
// Run at build time by hbv_ui_resources().
//
// Text form (UTF-8; words are separated by blanks, texts are in double quotes with the escapes of the
// string tables: \n \t \\ \" \xHH):
//   # comment                                 blank lines and lines starting with "#" are ignored
//   language japanese | english               first line that is not a comment; sets the texts' code set
//   toolbar ID WIDTH HEIGHT COMMAND...        a tool bar: button size, then commands (0 for a separator)
//   bitmap ID FILE                            a BMP file (path relative to the table), kept as its bytes
//   icon ID FILE                              the same for an icon picture
//   dialog ID WIDTH HEIGHT FONTSIZE "FONT" "CAPTION"
//     KIND ID X Y WIDTH HEIGHT "TEXT"         controls, one a line; KIND is static, edit, button,
//     ...                                     defbutton, radio, listbox or icon
//   end                                       closes the dialog
// An id given twice for one kind of resource, a bad number, an unreadable file or a control outside a
// dialog is refused, and so fails the build. Usage: hbv_res_ui_compile <table.txt> <out.cpp> <module name>
#include "platform/base/base_hex.h"
#include "platform/res/tools/res_tool_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One control line of a dialog, checked and converted by parseLine; generate writes the controls
// in the order of the table.
struct Control {
    std::string kind;
    // -1 to 65535; unlike the id of a resource it may be -1 and may repeat.
    long id = 0;
    long x = 0, y = 0, width = 0, height = 0;
    // Already in the table's code set, no longer UTF-8, like the font and caption of a Dialog.
    std::string text;
};

struct Dialog {
    long width = 0, height = 0, fontSize = 0;
    std::string font;
    std::string caption;
    // Empty when the dialog is stored, then filled through Tables::open by the lines up to "end".
    std::vector<Control> controls;
};

struct ToolBar {
    long width = 0, height = 0;
    std::vector<long> commands;
};

// What has been read so far and the state of the reader: language and open decide how parseLine
// takes the next line. The maps keep their ids ascending, so the output does not depend on the
// order of the resources in the table.
struct Tables {
    // Empty until the language line has been read, which is how parseLine knows that it still
    // waits for it.
    std::string language;
    // Empty or ending in '/', so that a file name can be appended as it is.
    std::string directory;
    std::map<std::uint32_t, ToolBar> toolBars;
    std::map<std::uint32_t, std::string> bitmaps;   // file bytes
    std::map<std::uint32_t, std::string> icons;
    std::map<std::uint32_t, Dialog> dialogs;
    Dialog* open = nullptr;                           // the dialog whose controls are being read
};

// Splits a line into words; a quoted text is one word, its escapes resolved, marked by a leading '"'.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A quote opens a text only at the start of a word; inside a bare word it is an ordinary
        // character.
        if (line[i] != '"') {
            const std::size_t end = line.find_first_of(" \t\r", i);
            out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? line.size() : end;
            continue;
        }
        // The mark lets text() tell a quoted 12 from a bare one, and keeps an empty text from
        // being an empty word.
        std::string text = "\"";
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] != '\\') {
                text += line[i];
                continue;
            }
            // A backslash at the end of the line leaves the loop with i at the end, which the test
            // below reports as unterminated.
            if (++i >= line.size())
                break;
            switch (line[i]) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case '\\': text += '\\'; break;
            case '"': text += '"'; break;
            // Gives one byte, before the conversion from UTF-8: \xC3 is 12 * 16 + 3 = 195, and
            // only \xC3\xA9 together make an "é" that convert accepts. Zero is refused because it
            // would end a C string early.
            case 'x': {
                const int high = i + 1 < line.size() ? HexDigitValue(line[i + 1]) : -1;
                const int low = i + 2 < line.size() ? HexDigitValue(line[i + 2]) : -1;
                if (high < 0 || low < 0 || (high == 0 && low == 0))
                    throw TableError("\\x needs two hexadecimal digits and may not give 0");
                text += static_cast<char>(high * 16 + low);
                // Moves to the second digit; the loop's own ++i then steps past it.
                i += 2;
                break;
            }
            default: throw TableError(std::string("unknown escape \\") + line[i]);
            }
        }
        if (i >= line.size())
            throw TableError("unterminated text");
        ++i;
        out.push_back(text);
    }
    return out;
}

// The whole word must be a decimal number from low to high: "12a" stops at the 'a', and "65536"
// fails a limit of 65535.
long number(const std::string& word, long low, long high)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it otherwise, so a value left by an earlier
    // call would refuse a good number.
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    // For an empty word *end is '\0' as well, so it needs its own test.
    if (word.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        throw TableError("bad number \"" + word + "\"");
    return value;
}

// Drops the mark that words() puts before a quoted text, so "" gives an empty text.
std::string text(const std::string& word)
{
    if (word.empty() || word[0] != '"')
        throw TableError("a text must be in double quotes");
    return word.substr(1);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TableError("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Relies on emplace leaving an existing entry alone and telling so in second. The cast loses
// nothing because the callers have limited id to 0 to 65535.
template <typename Map, typename Value>
void addOnce(Map& map, long id, Value value, const char* what)
{
    if (!map.emplace(static_cast<std::uint32_t>(id), std::move(value)).second)
        throw TableError(std::string(what) + " " + std::to_string(id) + " given twice");
}

// Takes one line by the state in tables: first the language, then controls while a dialog is open,
// otherwise a new resource. The order of these tests matters, since "icon" is a control inside a
// dialog and a resource outside one.
void parseLine(const std::string& line, Tables& tables)
{
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#')
        return;
    // Texts are converted as they are read, so the code set must be known before the first
    // resource.
    if (tables.language.empty()) {
        if (w.size() != 2 || w[0] != "language" || (w[1] != "japanese" && w[1] != "english"))
            throw TableError("the first line must be \"language japanese\" or \"language english\"");
        tables.language = w[1];
        return;
    }
    const std::string& keyword = w[0];
    if (tables.open) {
        if (keyword == "end") {
            tables.open = nullptr;
            return;
        }
        static const char* const kKinds[] = {"static", "edit", "button", "defbutton", "radio", "listbox", "icon"};
        bool known = false;
        for (const char* kind : kKinds)
            known = known || keyword == kind;
        if (!known || w.size() != 7)
            throw TableError("a control is KIND ID X Y WIDTH HEIGHT \"TEXT\"");
        // Braces evaluate their entries from left to right, so the first bad field of the line is
        // the one reported.
        tables.open->controls.push_back({keyword, number(w[1], -1, 65535), number(w[2], 0, 32767),
                                         number(w[3], 0, 32767), number(w[4], 0, 32767), number(w[5], 0, 32767),
                                         convert(text(w[6]), codeSetFor(tables.language))});
        return;
    }
    if (keyword == "toolbar") {
        if (w.size() < 5)
            throw TableError("toolbar ID WIDTH HEIGHT COMMAND...");
        ToolBar bar{number(w[2], 1, 255), number(w[3], 1, 255), {}};
        for (std::size_t i = 4; i < w.size(); ++i)
            bar.commands.push_back(number(w[i], 0, 65535));
        addOnce(tables.toolBars, number(w[1], 0, 65535), bar, "toolbar");
    } else if (keyword == "bitmap" || keyword == "icon") {
        if (w.size() != 3)
            throw TableError(keyword + " ID FILE");
        // With a table ui/main.txt, the file res/a.bmp is read from ui/res/a.bmp. The name is a
        // bare word; a quoted one would keep its leading mark in the path.
        const std::string bytes = readFile(tables.directory + w[2]);
        addOnce(keyword == "bitmap" ? tables.bitmaps : tables.icons, number(w[1], 0, 65535), bytes, keyword.c_str());
    } else if (keyword == "dialog") {
        if (w.size() != 7)
            throw TableError("dialog ID WIDTH HEIGHT FONTSIZE \"FONT\" \"CAPTION\"");
        Dialog dialog{number(w[2], 1, 32767), number(w[3], 1, 32767), number(w[4], 1, 72),
                      convert(text(w[5]), codeSetFor(tables.language)), convert(text(w[6]), codeSetFor(tables.language)), {}};
        const long id = number(w[1], 0, 65535);
        // Has to come before the operator[] below, which by itself would silently reopen a dialog
        // with the same id.
        addOnce(tables.dialogs, id, dialog, "dialog");
        // Points at the entry in the map, not at the local copy, so that the control lines reach
        // what generate reads. Entries of a std::map stay in place when others are added.
        tables.open = &tables.dialogs[static_cast<std::uint32_t>(id)];
    } else {
        throw TableError("unknown line \"" + keyword + "\"");
    }
}

// Gives the enumerator of ResControlKind for a keyword. Only "icon" can fall through, since
// parseLine admits just the kinds in kKinds; a kind added there needs a line here or it is written
// as Icon.
const char* kindName(const std::string& kind)
{
    if (kind == "static") return "Static";
    if (kind == "edit") return "Edit";
    if (kind == "button") return "Button";
    if (kind == "defbutton") return "DefaultButton";
    if (kind == "radio") return "Radio";
    if (kind == "listbox") return "ListBox";
    return "Icon";
}

// Writes an array for each file, then the table that names these arrays and so must follow them.
// Prefix "Bitmap" and id 5 give kBitmap5 and kBitmaps; generate spells the latter out, so the two
// must agree.
void writeBlobs(std::ostringstream& out, const std::map<std::uint32_t, std::string>& blobs, const char* prefix)
{
    for (const auto& [id, bytes] : blobs) {
        out << "const unsigned char k" << prefix << id << "[] = {";
        // By way of unsigned char and unsigned, byte 0xFF is written as 255, neither as a
        // character nor as a negative number.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ",";
        out << "\n};\n";
    }
    if (!blobs.empty()) {
        out << "const ResBlob k" << prefix << "s[] = {\n";
        for (const auto& [id, bytes] : blobs)
            out << "    {" << id << "u, k" << prefix << id << ", " << bytes.size() << "u},\n";
        out << "};\n";
    }
}

// Builds the source in memory: the arrays, each before the table that names it, then the function
// returning all tables, then the object that registers them. module is stored unchanged as a text
// and, through identifierFor, also names the function.
std::string generate(const Tables& tables, const std::string& input, const std::string& module)
{
    const std::string symbol = "ResUiTables_" + identifierFor(module);
    std::ostringstream out;
    out << "// Generated by hbv_res_ui_compile from " << input << "; edit the table, not this file.\n"
        << "#include \"platform/res/res_ui.h\"\n\nnamespace {\n";
    for (const auto& [id, bar] : tables.toolBars) {
        out << "const std::uint16_t kToolBar" << id << "[] = {";
        for (const long command : bar.commands)
            out << command << ",";
        out << "};\n";
    }
    if (!tables.toolBars.empty()) {
        out << "const ResToolBar kToolBars[] = {\n";
        for (const auto& [id, bar] : tables.toolBars)
            out << "    {" << id << "u, " << bar.width << ", " << bar.height << ", kToolBar" << id << ", "
                << bar.commands.size() << "u},\n";
        out << "};\n";
    }
    writeBlobs(out, tables.bitmaps, "Bitmap");
    writeBlobs(out, tables.icons, "Icon");
    for (const auto& [id, dialog] : tables.dialogs) {
        // An array without elements is not valid C++, so such a dialog gets none; its entry in
        // kDialogs then has nullptr and a count of 0.
        if (dialog.controls.empty())
            continue;
        out << "const ResDialogControl kDialog" << id << "[] = {\n";
        for (const Control& c : dialog.controls)
            out << "    {ResControlKind::" << kindName(c.kind) << ", " << c.id << ", " << c.x << ", " << c.y << ", "
                << c.width << ", " << c.height << ", " << cLiteral(c.text) << "},\n";
        out << "};\n";
    }
    if (!tables.dialogs.empty()) {
        out << "const ResDialog kDialogs[] = {\n";
        for (const auto& [id, d] : tables.dialogs)
            out << "    {" << id << "u, " << d.width << ", " << d.height << ", " << cLiteral(d.font) << ", "
                << d.fontSize << ", " << cLiteral(d.caption) << ", "
                << (d.controls.empty() ? "nullptr" : "kDialog" + std::to_string(id)) << ", " << d.controls.size()
                << "u},\n";
        out << "};\n";
    }
    // Gives pointer and count as two initializers. present must match the condition under which
    // the array was written, or the source would name an array it does not define.
    auto table = [](bool present, const char* name, std::size_t count) {
        return present ? std::string(name) + ", " + std::to_string(count) : std::string("nullptr, 0");
    };
    // The unnamed namespace ends first, so the function has external linkage. Its static is
    // initialized at the latest when the constructor of Registration calls it, and it still exists
    // when the destructor does.
    out << "} // namespace\n\n"
        << "const ResUiTables& " << symbol << "();\n\n"
        << "const ResUiTables& " << symbol << "()\n{\n"
        << "    static const ResUiTables tables{" << cLiteral(module) << ",\n        "
        << table(!tables.toolBars.empty(), "kToolBars", tables.toolBars.size()) << ",\n        "
        << table(!tables.bitmaps.empty(), "kBitmaps", tables.bitmaps.size()) << ",\n        "
        << table(!tables.icons.empty(), "kIcons", tables.icons.size()) << ",\n        "
        << table(!tables.dialogs.empty(), "kDialogs", tables.dialogs.size()) << "};\n"
        << "    return tables;\n}\n\n"
        << "namespace {\n// Registers the tables under their module's name while the program or library is loaded.\n"
        << "struct Registration {\n"
        << "    Registration() { ResRegisterUiTables(&" << symbol << "()); }\n"
        << "    ~Registration() { ResUnregisterUiTables(&" << symbol << "()); }\n"
        << "} registration;\n} // namespace\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <table.txt> <out.cpp> <module name>\n", argv[0]);
        return 2;
    }
    // Binary mode may leave a '\r' at the end of a line, which words() treats as a blank.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    Tables tables;
    const std::string input = argv[1];
    // The slash is kept: "ui/main.txt" gives "ui/", while "main.txt" gives an empty directory and
    // so the current one.
    const std::size_t slash = input.find_last_of('/');
    tables.directory = slash == std::string::npos ? std::string() : input.substr(0, slash + 1);
    std::string line;
    int lineNumber = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            parseLine(line, tables);
        }
        // This and the open dialog show only at the end of the input; they are reported with the
        // number of the last line, 0 for an empty file.
        if (tables.language.empty())
            throw TableError("no \"language\" line");
        if (tables.open)
            throw TableError("a dialog without \"end\"");
    } catch (const TableError& error) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, error.what());
        return 1;
    }
    // Opened only after the whole table has been accepted, so a bad table leaves an earlier output
    // as it was.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << generate(tables, input, argv[3]);
    // A file that could not be opened shows here too, as its stream has been in a failed state
    // since then.
    return out.good() ? 0 : 1;
}
