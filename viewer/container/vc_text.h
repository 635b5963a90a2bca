// Texts at the program's Qt boundary. Inside, texts are Unicode strings of the object model (what the
// control sends and takes) or bytes of a code page (names matched against a wildcard, file paths, file
// contents, resource texts); Qt shows them as QString.
#pragma once

#include "platform/com/com_string.h"

#include <QString>

#include <string>

QString ViewerQString(const ComChar* text);
// The bytes of text in codePage (a character the code page lacks becomes "?").
std::string ViewerBytes(const QString& text, int codePage);
QString ViewerFromBytes(const std::string& bytes, int codePage);
