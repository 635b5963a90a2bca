// One hive file in memory: its lines in order, so that comments and layout survive a rewrite.
//
//   ; comment (also "#"), blank lines
//   [Software\KORAL\MT-6400 Runtime\12.0]      a key, by its path below the hive's root
//   KLANG = sz:japanese                          REG_SZ: the text after "sz:" to the end of the line
//   KSYSROOT = expand_sz:%HOME%/mt6400           REG_EXPAND_SZ, stored unexpanded
//   Count = dword:0x10                           DWORD, decimal or 0x-hexadecimal, at most 0xFFFFFFFF
//   @ = sz:text                                  "@" names the key's default value
//
// A value line before any key, a line without "=", an unknown kind or a bad number is damage: it is
// skipped when reading and stops any rewrite of the file. Files larger than kMaxHiveBytes are refused.
#pragma once

#include "platform/registry/reg_key.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class RegHiveFile {
public:
    static constexpr std::size_t kMaxHiveBytes = 16u << 20;

    enum class LineType { Other, Key, Value, Damaged };
    struct Line {
        LineType type = LineType::Other;
        std::string raw;            // the line as it stands in the file, without its line end
        std::string keyPath;        // Key lines: the canonical path; Value lines: the path of their key
        std::string name;           // Value lines ("" for "@")
        RegValue value;
    };

    void Parse(std::string_view text, const std::string& fileName);
    std::string Serialize() const;
    bool IsDamaged() const { return damaged_; }
    const std::vector<Line>& Lines() const { return lines_; }

    // Editing; the key path must be canonical (CanonicalKeyPath).
    void SetValue(const std::string& keyPath, std::string_view name, const RegValue& value);
    bool DeleteValue(const std::string& keyPath, std::string_view name);
    bool DeleteKey(const std::string& keyPath);

    // "A\\B\\" and "\\A\\\\B" both become "A\\B"; case is kept.
    static std::string CanonicalKeyPath(std::string_view path);
    // ASCII case-insensitive equality of names and paths.
    static bool NamesEqual(std::string_view a, std::string_view b);
    // The ASCII lower-case form of a name, equal for two names exactly when NamesEqual holds.
    static std::string FoldedName(std::string_view name);
    // True when path is key or lies below it.
    static bool IsAtOrBelow(std::string_view path, std::string_view key);
    static std::string FormatValueLine(std::string_view name, const RegValue& value);

private:
    Line parseLine(std::string_view raw, const std::string& currentKey);

    std::vector<Line> lines_;
    bool damaged_ = false;
};
