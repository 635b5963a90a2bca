// The program's command line: the scanner that splits it into tokens, and the scan that picks out the
// display unit options and the design to open.
//
//   viewer [-p:unit mm|inch|mil|micron]... [design]
//
// Tokens are separated by white space; a token may be written between double quotes to hold blanks. The
// lead byte of a double-byte character (any byte with its high bit set) and a backslash take the byte after
// them into the token unexamined, so a trail byte can never end a token.
#pragma once

#include <string>
#include <vector>

// Scans text (writable, zero-terminated) for its next token: *token receives the token's start (or null
// when there is none), the byte that ended it is overwritten with a zero byte, and the answer is the rest
// of the line after it, or null when nothing follows.
char* ViewerNextToken(char* text, char** token);

// The unit that a "-p:unit" value names: 1 mm, 2 inch, 3 mil, 4 micron (any letter case); 0 for others.
int ViewerUnitFromName(const char* name);

struct ViewerCommandLine {
    std::vector<int> units;   // each unit given, in order (a value that names no unit is not listed)
    std::string design;       // the first ordinary token that is not empty; empty when none
};

ViewerCommandLine ViewerScanCommandLine(const std::string& line);
// The same scan over the program's arguments, each one token as the shell split it (argv[0] is skipped):
// they are never joined into one line and scanned again, since the scanner's lead-byte rule would let a
// UTF-8 byte swallow the blank or quote that ends a file name.
ViewerCommandLine ViewerScanArguments(int argc, char** argv);

// The design as the control is to open it: a path relative to the current directory is completed with that
// directory (as the open dialog and a dropped file name it), since the control resolves the boards a panel
// places against the folder of the path it was given. An absolute path and a "host:path" are kept as given.
std::string ViewerFullDesignPath(const std::string& design, const std::string& currentDirectory);
