// Outside oracles of the grid's text forms: Python's csv module and Perl's Text::CSV_XS, run as child
// processes over files. Fields cross the process boundary hex-encoded ("x" and the bytes' hex digits), so
// that any byte, empty fields included, arrives unchanged.
#pragma once

#include "testing/command_output.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

// The system's Python (Debian's python3-minimal), not a shim in the PATH that may take seconds to start.
inline std::string Python()
{
    return std::ifstream("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

inline std::string HexOf(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "x";
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Rows of hex-encoded fields, one row a line, fields separated by blanks.
inline Rows RowsOfHex(const std::string& output)
{
    Rows rows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        rows.emplace_back();
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            std::string text;
            for (std::size_t i = 1; i + 1 < field.size(); i += 2)
                text += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
            rows.back().push_back(text);
        }
    }
    return rows;
}

inline std::string HexLines(const Rows& rows)
{
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (i ? " " : "") + HexOf(row[i]);
        out += "\n";
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows Python's csv module reads from a file, in a dialect ("excel", "excel-tab"), strictly.
inline Rows PythonReads(const std::string& path, const char* dialect)
{
    const std::string script = "import csv,sys\n"
                               "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                               "    for row in csv.reader(f, dialect=sys.argv[2], strict=True):\n"
                               "        print(' '.join('x' + field.encode('latin-1').hex() for field in row))\n";
    WriteFile(path + ".py", script);
    return RowsOfHex(TstCommandOutput(Python() + " '" + path + ".py' '" + path + "' " + dialect));
}

// Python's csv module writes the rows (given hex-encoded in a file) as a CSV file.
inline void PythonWrites(const std::string& path, const Rows& rows)
{
    WriteFile(path + ".hex", HexLines(rows));
    const std::string script = "import csv,sys\n"
                               "rows = [[bytes.fromhex(f[1:]).decode('latin-1') for f in line.split()]\n"
                               "        for line in open(sys.argv[1] + '.hex')]\n"
                               "with open(sys.argv[1], 'w', newline='', encoding='latin-1') as f:\n"
                               "    csv.writer(f).writerows(rows)\n";
    WriteFile(path + ".py", script);
    TstCommandOutput(Python() + " '" + path + ".py' '" + path + "'");
}

// The rows Perl's Text::CSV_XS reads from a file (binary fields allowed).
inline Rows PerlReads(const std::string& path)
{
    const std::string script = "use Text::CSV_XS; my $csv = Text::CSV_XS->new({binary => 1, strict => 1});\n"
                               "open(my $f, '<:raw', $ARGV[0]) or die;\n"
                               "while (my $row = $csv->getline($f)) {\n"
                               "  print join(' ', map { 'x' . unpack('H*', $_) } @$row), \"\\n\"; }\n"
                               "$csv->eof or die $csv->error_diag;\n";
    WriteFile(path + ".pl", script);
    return RowsOfHex(TstCommandOutput("perl '" + path + ".pl' '" + path + "'"));
}

inline void PerlWrites(const std::string& path, const Rows& rows)
{
    WriteFile(path + ".hex", HexLines(rows));
    const std::string script = "use Text::CSV_XS; my $csv = Text::CSV_XS->new({binary => 1, eol => \"\\r\\n\"});\n"
                               "open(my $in, '<', $ARGV[0] . '.hex') or die; open(my $out, '>:raw', $ARGV[0]) or die;\n"
                               "while (my $line = <$in>) { chomp $line;\n"
                               "  $csv->print($out, [map { pack('H*', substr($_, 1)) } split(/ /, $line)]); }\n";
    WriteFile(path + ".pl", script);
    TstCommandOutput("perl '" + path + ".pl' '" + path + "'");
}
