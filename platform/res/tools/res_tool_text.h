// What the two resource compilers share: their error, the escapes and code sets of table texts, and the
// C++ they write.
#pragma once

#include <stdexcept>
#include <string>

// A malformed table; the message says what is wrong and the caller adds the file and line.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The language's code set: Shift-JIS for "japanese", Windows-1252 otherwise.
const char* codeSetFor(const std::string& language);

// UTF-8 text in codeSet; throws TableError where the text cannot be written in it.
std::string convert(const std::string& utf8, const char* codeSet);

// A C++ string literal of the bytes: every byte that is not plain printable ASCII is written as a
// three-digit octal escape, which cannot run into the character after it.
std::string cLiteral(const std::string& bytes);

// The name with every character that may not stand in a C++ identifier replaced by '_'.
std::string identifierFor(const std::string& name);
