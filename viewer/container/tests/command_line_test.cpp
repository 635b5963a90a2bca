// The command-line scanner and the scan for units and the design.
#include "viewer/container/vc_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every token of a line, with the rest the scanner answered after each ("-" for none).
std::vector<std::string> tokens(std::string line)
{
    std::vector<std::string> out;
    char* rest = line.data();
    while (rest) {
        char* token = nullptr;
        rest = ViewerNextToken(rest, &token);
        if (!token)
            break;
        out.push_back(std::string(token) + "|" + (rest ? rest : "-"));
    }
    return out;
}

} // namespace

TEST(ViewerNextToken, SplitsQuotesDoubleByteCharactersAndBackslashes)
{
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    } cases[] = {
        {"  a.pcb  b.pcb", {"a.pcb| b.pcb", "b.pcb|-"}},
        {"\"C:\\My Data\\a.pcb\"", {"C:\\My Data\\a.pcb|-"}},
        // A closing quote need not be followed by white space; a quote inside a word is a character.
        {"\"a b\"c d\"e", {"a b|c d\"e", "c|d\"e", "d\"e|-"}},
        // An unclosed quote runs to the end of the line.
        {"\"open ended", {"open ended|-"}},
        {"\"", {}},
        {"", {}},
        {" \t\r\n", {}},
        // An empty quoted token, then the next one.
        {"\"\" a.pcb", {"| a.pcb", "a.pcb|-"}},
        // A trailing terminator leaves no rest.
        {"a ", {"a|-"}},
        // Shift-JIS lead bytes carry their trail byte: 0x95 0x5C ("table") ends in a backslash, and a trail
        // byte equal to a double quote does not close a quoted token.
        {"D\x95\x5C b", {"D\x95\x5C|b", "b|-"}},
        {"\"x\x95\" y\" z", {"x\x95\" y| z", "z|-"}},
        {"x\\ y z", {"x\\ y|z", "z|-"}},
        // A half-width katakana (0xB1) takes the blank after it as its trail byte.
        {"\xB1 x y", {"\xB1 x|y", "y|-"}},
        // A lead byte at the very end: the token runs to the end.
        {"ab\x95", {"ab\x95|-"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.line), c.expected) << c.line;
}

TEST(ViewerScanCommandLine, UnitsAndTheDesign)
{
    struct Case {
        const char* line;
        std::vector<int> units;
        const char* design;
    } cases[] = {
        {"-p:unit inch a.pcb", {2}, "a.pcb"},
        {"-P:UNIT MM b.pnl", {1}, "b.pnl"},
        {"-p:unit cm a.pcb", {}, "a.pcb"},          // the value is consumed and ignored
        {"a.pcb -p:unit micron", {4}, "a.pcb"},
        {"-p:unit mm -p:unit mil", {1, 3}, ""},
        {"-p:unit", {}, "-p:unit"},                 // no rest after it: an ordinary token
        {"-p:unit   ", {}, ""},                      // a rest of blanks: the option, with no value
        {"a.pcb b.pcb", {}, "a.pcb"},
        {"\"\" a.pcb", {}, "a.pcb"},
        {"\"C:\\My Data\\a.pcb\"", {}, "C:\\My Data\\a.pcb"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        const ViewerCommandLine scanned = ViewerScanCommandLine(c.line);
        EXPECT_EQ(scanned.units, c.units) << c.line;
        EXPECT_EQ(scanned.design, c.design) << c.line;
    }
}

TEST(ViewerScanArguments, EachArgumentIsOneTokenWhateverItsBytes)
{
    // "/b/あ" ends in the three UTF-8 bytes E3 81 82: read as one line, the last byte would carry the blank
    // (or closing quote) after it into the file name.
    struct Case {
        std::vector<std::string> args;
        std::vector<int> units;
        std::string design;
    } cases[] = {
        {{"-p:unit", "mm", "/home/me/My Boards/a.pcb"}, {1}, "/home/me/My Boards/a.pcb"},
        {{"/b/\xE3\x81\x82", "-p:unit", "inch"}, {2}, "/b/\xE3\x81\x82"},
        {{"/my dir/\xE3\x81\x82", "b.pcb"}, {}, "/my dir/\xE3\x81\x82"},
        {{"a\"b.pcb"}, {}, "a\"b.pcb"},
        {{"-P:UNIT", "cm", "", "a.pcb"}, {}, "a.pcb"},   // the value is consumed and ignored; "" is no design
        {{"-p:unit"}, {}, "-p:unit"},                     // nothing after it: an ordinary argument
    };
    for (Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("viewer")};
        for (std::string& arg : c.args)
            argv.push_back(arg.data());
        const ViewerCommandLine scanned = ViewerScanArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(scanned.units, c.units) << c.design;
        EXPECT_EQ(scanned.design, c.design);
    }
}

TEST(ViewerFullDesignPath, RelativePathsGainTheCurrentDirectoryOthersAreKept)
{
    const struct {
        const char* design;
        const char* full;
    } cases[] = {
        {"demo/designs/demo_panel.pnl", "/home/me/demo/designs/demo_panel.pnl"},
        {"./a.pcb", "/home/me/a.pcb"},
        {"../b \xC3\xA4/a.pnl", "/home/b \xC3\xA4/a.pnl"},
        {"dir/a:b.pcb", "/home/me/dir/a:b.pcb"},   // a colon after a slash names no host
        {"/abs/a.pcb", "/abs/a.pcb"},
        {"srv:/export/a.pcb", "srv:/export/a.pcb"},
        {"srv:a.pcb", "srv:a.pcb"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerFullDesignPath(c.design, "/home/me"), c.full) << c.design;
    EXPECT_EQ(ViewerFullDesignPath("a.pcb", ""), "a.pcb") << "no current directory known";
}
