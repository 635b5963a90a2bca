// The text that tells why a design could not be opened: every distinct message number of the error stack,
// newest first, each message text formatted with the file name (a file-system path, written in the code set
// of the messages), one a line. A line is cut at 255 bytes and
// the whole text at 4095 (the sizes of the design system's message buffers), so that a long path cannot
// make the text unbounded.
#pragma once

#include <string>

std::string KhbvOpenFailureText(const char* file);
