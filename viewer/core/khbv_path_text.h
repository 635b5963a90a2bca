// File-system paths in texts that the user reads (messages, print headers). A path is UTF-8 bytes as the
// file system names files, while every text of the viewer is in the code set of the process: formatting
// the path's bytes straight into a text would show other characters than the file's name.
#pragma once

#include <string>

// The path written in the code set of the process (Shift-JIS or Windows-1252); a character the code set
// cannot write becomes "?". Empty for null.
std::string KhbvPathText(const char* path);
