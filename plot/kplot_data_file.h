// KplotDataFile: one design file of a plot, as the plot core's owner lists them for the text macros:
// the board (kind 1), the panel (2), a child board of the panel (3), a child panel (4) or a board of a
// child panel (5), with its full and relative paths and the child numbers (for kind 5 the panel's and the
// board's).
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <vector>

struct KplotDataFile {
    int kind = 0;
    KString fullPath;
    KString relativePath;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
};

using KplotDataFiles = std::vector<KplotDataFile>;
