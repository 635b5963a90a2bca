// The one place where the store reads the runtime registry key of its configuration variables. Configuration
// is looked up in the process environment first (PkGetenv); this is the fallback.
#pragma once

#include <optional>
#include <string>

// The runtime key, under the local-machine root, read only.
inline constexpr const char* kPkRuntimeRegistryKey = "Software\\KORAL\\MT-6400 Runtime\\12.0";

// The text of the value `name` under the runtime key (any value kind, as text); empty when the key or the
// value is missing.
std::optional<std::string> PkReadRuntimeRegistry(const char* name);
