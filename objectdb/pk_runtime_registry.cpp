// Runtime registry look-up of the store. No registry backend is linked yet, so no value is found and
// PkGetenv answers from the environment alone.
#include "objectdb/pk_runtime_registry.h"

std::optional<std::string> PkReadRuntimeRegistry(const char*)
{
    return std::nullopt;
}
