// A board database with every class of the technology, part and package families and every mark of a
// layout (tech_builder.h, part_builder.h, mark_builder.h), and, when `old` is given, older images of the
// classes that read older formats: areas of versions 1099 and 703, a dimension of 809 (line flags 0x0F),
// part terminals of 814 and 1099, a function and a function terminal of 1099, whose identifiers it fills.
// Used by the round-trip, old-version and damaged-database tests and as a seed of the layout fuzz target.
#pragma once

#include "testing/layout/mark_builder.h"
#include "testing/layout/part_builder.h"
#include "testing/layout/tech_builder.h"

#include <cstdint>
#include <string>

class PkClassTable;

// The identifiers of the objects rewritten as older versions.
struct TstOldFamilyImages {
    std::int32_t area1099 = -1;
    std::int32_t area703 = -1;
    std::int32_t dimension809 = -1;
    std::int32_t partTerm814 = -1;
    std::int32_t partTerm1099 = -1;
    std::int32_t function1099 = -1;
    std::int32_t funcTerm1099 = -1;
};

// The outline of the area stored as version 703.
inline constexpr KgeoBoxRep TstOldAreaOutline{100, 200, 900, 700};

bool TstWriteFamiliesBoard(const std::string& path, PkClassTable* classes, TstOldFamilyImages* old = nullptr);
