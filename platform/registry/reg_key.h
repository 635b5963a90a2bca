// The registry stand-in: a tree of keys holding named values, kept in two INI-style text files (hives).
// The machine hive is read from $HBV_REGISTRY_MACHINE (default /etc/hbviewer/registry.ini), the user hive
// from $HBV_REGISTRY_USER (default $XDG_CONFIG_HOME/hbviewer/registry.ini). Key paths and value kinds are
// those of the Windows registry ("Software\KORAL\MT-6400 Runtime\12.0"; REG_SZ, REG_EXPAND_SZ, DWORD), and
// key and value names match without regard to ASCII case, as there. File format: reg_hive_file.h.
//
// Reading takes a snapshot: RegKey::Open parses the hive file and keeps the key's values and subkey names.
// Writing is a read-modify-write of the whole file, replaced atomically under a lock file; a hive file with
// damaged lines is never rewritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class RegHive { LocalMachine, CurrentUser };

// The numbers are the Windows type codes, so that stored or logged kinds read the same.
enum class RegKind : std::uint32_t { String = 1, ExpandString = 2, Dword = 4 };

struct RegValue {
    RegKind kind = RegKind::String;
    std::string text;           // String and ExpandString (an ExpandString is stored unexpanded)
    std::uint32_t dword = 0;    // Dword

    static RegValue String(std::string text) { return {RegKind::String, std::move(text), 0}; }
    static RegValue ExpandString(std::string text) { return {RegKind::ExpandString, std::move(text), 0}; }
    static RegValue Dword(std::uint32_t value) { return {RegKind::Dword, {}, value}; }
    bool operator==(const RegValue&) const = default;
};

class RegKey {
public:
    // The key at path ("A\B\C"; empty for the hive's root) in its current state; nullopt when the hive file
    // is missing or unreadable or holds no such key.
    static std::optional<RegKey> Open(RegHive hive, std::string_view path);

    // The value called name ("" for the key's default value); nullopt when absent.
    std::optional<RegValue> QueryValue(std::string_view name) const;
    // Names of the key's values and of its direct subkeys, in file order.
    std::vector<std::string> ValueNames() const;
    const std::vector<std::string>& SubKeyNames() const { return subKeys_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::vector<std::pair<std::string, RegValue>> values_;
    std::vector<std::string> subKeys_;
};

// Writers. Each returns true when the change was written; false when there was nothing to delete, and
// (with a warning on stderr) for a name or text the file
// form cannot hold (line breaks, NULs, a value name with "=" or one that is "@"), a damaged hive file, or a
// file that cannot be written. RegSetValue creates the key and the hive file when needed.
bool RegSetValue(RegHive hive, std::string_view path, std::string_view name, const RegValue& value);
bool RegDeleteValue(RegHive hive, std::string_view path, std::string_view name);
// Removes the key and every key below it.
bool RegDeleteKey(RegHive hive, std::string_view path);

// The file that holds a hive, from the environment as described above.
std::string RegHiveFilePath(RegHive hive);
