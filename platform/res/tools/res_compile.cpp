// hbv_res_compile: turns a string table in our text form into a C++ source file that defines the
// table's resource module (platform/res/res_module.h). Run at build time by hbv_string_table().
//
// Text form (UTF-8):
//   # comment                 blank lines and lines starting with "#" are ignored
//   language japanese         first line that is not a comment: "japanese" or "english"
//   20002 "Already exist."    a message number (decimal, 0-4294967295) and its text in double quotes;
//                             escapes \n \t \\ \" \xHH; nothing but blanks may follow the closing quote
// Japanese texts are converted to Shift-JIS (code page 932), English ones to Windows-1252, the process
// code sets of the two languages. Usage: hbv_res_compile <table.txt> <out.cpp> <module name> [<table.txt>...];
// further tables of the same language merge into the module (a number given twice is refused).
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Table {
    std::string language;                       // "japanese" or "english"
    std::map<std::uint32_t, std::string> texts;  // converted bytes by id
};

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text between the quotes of `rest` (which starts at the opening quote), escapes resolved.
std::string parseQuoted(const std::string& rest)
{
    if (rest.empty() || rest[0] != '"')
        throw TableError("text must be in double quotes");
    std::string text;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] != '\\') {
            text += rest[i];
            continue;
        }
        if (++i >= rest.size())
            break;
        switch (rest[i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'x': {
            const int high = i + 1 < rest.size() ? hexDigit(rest[i + 1]) : -1;
            const int low = i + 2 < rest.size() ? hexDigit(rest[i + 2]) : -1;
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                throw TableError("\\x needs two hexadecimal digits and may not give 0");
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            throw TableError(std::string("unknown escape \\") + rest[i]);
        }
    }
    if (i >= rest.size())
        throw TableError("unterminated text");
    if (!trimmed(rest.substr(i + 1)).empty())
        throw TableError("unexpected characters after the text");
    return text;
}

std::string convert(const std::string& utf8, const char* codeSet)
{
    iconv_t cd = iconv_open(codeSet, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw TableError(std::string("iconv cannot convert to ") + codeSet);
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        throw TableError(std::string("text cannot be written in ") + codeSet);
    out.resize(out.size() - outLeft);
    return out;
}

void parseLine(const std::string& line, Table& table)
{
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#')
        return;
    if (table.language.empty()) {
        if (text != "language japanese" && text != "language english")
            throw TableError("the first line must be \"language japanese\" or \"language english\"");
        table.language = text.substr(9);
        return;
    }
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 10)
        throw TableError("a line must start with a message number");
    const unsigned long long id = std::strtoull(text.substr(0, digits).c_str(), nullptr, 10);
    if (id > 0xFFFFFFFFull)
        throw TableError("message number out of range");
    const std::string body = parseQuoted(trimmed(text.substr(digits)));
    const char* codeSet = table.language == "japanese" ? "CP932" : "CP1252";
    if (!table.texts.emplace(static_cast<std::uint32_t>(id), convert(body, codeSet)).second)
        throw TableError("message number " + std::to_string(id) + " given twice");
}

// Every byte that is not plain printable ASCII is written as a three-digit octal escape, which cannot
// run into the character after it.
std::string cLiteral(const std::string& bytes)
{
    std::string literal = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            literal += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            literal += escape;
        }
    }
    return literal + "\"";
}

std::string identifierFor(const std::string& name)
{
    std::string id;
    for (const char c : name)
        id += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return id;
}

std::string generate(const Table& table, const std::string& input, const std::string& module)
{
    const std::string symbol = "ResModule_" + identifierFor(module);
    std::ostringstream out;
    out << "// Generated by hbv_res_compile from " << input << "; edit the table, not this file.\n"
        << "#include \"platform/res/res_module.h\"\n\n";
    if (!table.texts.empty()) {
        out << "namespace {\nconst ResString kStrings[] = {\n";
        for (const auto& [id, text] : table.texts)
            out << "    {" << id << "u, " << cLiteral(text) << "},\n";
        out << "};\n} // namespace\n\n";
    }
    const std::string strings = table.texts.empty() ? "nullptr, 0" : "kStrings, sizeof kStrings / sizeof kStrings[0]";
    out << "ResModule& " << symbol << "();\n\n"
        << "ResModule& " << symbol << "()\n{\n"
        << "    static ResModule module(" << cLiteral(module) << ", ResLanguage::"
        << (table.language == "japanese" ? "Japanese" : "English") << ", " << strings << ");\n"
        << "    return module;\n}\n\n"
        << "namespace {\n// Registers the module by name when the program or library is loaded.\n"
        << "[[maybe_unused]] const ResModule& registeredAtLoad = " << symbol << "();\n} // namespace\n";
    return out.str();
}

// Reads one table file into `table`; false (after the message) when it is malformed.
bool readTable(const char* path, Table& table)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read: %s\n", path, std::strerror(errno));
        return false;
    }
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            parseLine(line, table);
        }
        if (table.language.empty())
            throw TableError("no \"language\" line");
    } catch (const TableError& error) {
        std::fprintf(stderr, "%s:%d: %s\n", path, number, error.what());
        return false;
    }
    return true;
}

} // namespace

// Further tables after the module name are merged into the first: same language, no number twice.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <table.txt> <out.cpp> <module name> [<more tables>...]\n", argv[0]);
        return 2;
    }
    Table table;
    if (!readTable(argv[1], table))
        return 1;
    for (int i = 4; i < argc; ++i) {
        Table more;
        if (!readTable(argv[i], more))
            return 1;
        if (more.language != table.language) {
            std::fprintf(stderr, "%s: language %s differs from %s\n", argv[i], more.language.c_str(), table.language.c_str());
            return 1;
        }
        for (const auto& [id, text] : more.texts) {
            if (!table.texts.emplace(id, text).second) {
                std::fprintf(stderr, "%s: message number %u given twice\n", argv[i], static_cast<unsigned>(id));
                return 1;
            }
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << generate(table, argv[1], argv[3]);
    return out.good() ? 0 : 1;
}
