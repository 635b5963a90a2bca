// Runtime registry look-up of the store, through the registry stand-in (the machine hive, read only).
#include "objectdb/pk_runtime_registry.h"

#include "platform/registry/reg_key.h"

std::optional<std::string> PkReadRuntimeRegistry(const char* name)
{
    const std::optional<RegKey> key = RegKey::Open(RegHive::LocalMachine, kPkRuntimeRegistryKey);
    if (!key)
        return std::nullopt;
    const std::optional<RegValue> value = key->QueryValue(name);
    if (!value)
        return std::nullopt;
    // A DWORD has no text of its own: it reads as its decimal number. Other kinds are taken unexpanded.
    return value->kind == RegKind::Dword ? std::to_string(value->dword) : value->text;
}
