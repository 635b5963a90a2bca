// The flag pair of the dimension parameter classes (KparaDimension, KparaDimParameter): two 0/1 members
// stored as one u32 word, bit 0 the first flag and bit 1 the second; the other bits are dropped on reading
// and written 0. The layout of format 1100 knows only the first flag on its own: its word is 1 when the
// first flag is on and the second off, else 0. A second flag that is on cannot be stored there, so the
// downgrade check to 1100 reports it (20385, an error).
#pragma once

#include "objectdb/pk_object.h"

#include <cstdint>

inline constexpr std::int32_t KparaFlagPairOldVersion = 1100;

// The stored word of a flag pair for an object of the given stored version.
std::uint32_t KparaFlagPairWord(bool first, bool second, std::int32_t version);
// Reports (20385, error) once when the target version is 1100 and the second flag is on.
void KparaCheckFlagPairDowngrade(const PkDowngradeReport& report, bool second, std::int32_t version);
