// Texts at the Qt boundary: the toolkit's texts are byte strings in the process code set (Shift-JIS in a
// Japanese session, single bytes read as Latin-1 otherwise); Qt takes Unicode.
#pragma once

#include <QString>

#include <string>

QString KtkMapText(const char* bytes);
QString KtkMapText(const char* bytes, int length);
std::string KtkMapBytes(const QString& text);
