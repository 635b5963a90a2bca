// Texts at the program's Qt boundary. Inside, texts are Unicode strings of the object model (what the
// control sends and takes) or bytes of a code page (names matched against a wildcard, file contents,
// resource texts); Qt shows them as QString. File paths are bytes of the file system (UTF-8), whatever
// the code page.
#pragma once

#include "platform/com/com_string.h"

#include <QString>
#include <QUrl>

#include <string>

QString ViewerQString(const ComChar* text);
// The bytes of text in codePage (a character the code page lacks becomes "?").
std::string ViewerBytes(const QString& text, int codePage);
QString ViewerFromBytes(const std::string& bytes, int codePage);
// A file-system path and back, exact for every byte string (bytes that are not UTF-8 travel as lone
// surrogates, as the control takes them).
QString ViewerPathQString(const std::string& bytes);
std::string ViewerPathBytes(const QString& path);
// The file a file URL names, as such a path (empty for a URL of another kind), and the file URL of a
// path. A file URL carries a name's bytes percent-encoded: decoded here byte by byte, since Qt's own
// conversion turns bytes that are not UTF-8 into replacement characters and so names another file.
QString ViewerPathFromUrl(const QUrl& url);
QUrl ViewerUrlFromPath(const std::string& absolutePath);
