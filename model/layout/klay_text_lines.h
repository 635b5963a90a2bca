// KlayReadTextLine: the line reader of the layout model's own small text files (propdefs.rsc,
// dbconfig.rsc): one line without its line end, cut to a maximum length (the rest of a longer line is
// dropped, so it never spills into the next line); nothing at the end of the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

std::optional<std::string> KlayReadTextLine(std::FILE* file, std::size_t maxLength);
