// The settings file of the viewer: the display switches a user sets while a host runs and two values of
// the options dialog, kept for the next run in "_hbviewer_.ini" beside the host program. Every viewer
// context reads it when it is made and writes it when it goes; nothing else touches it.
//
// Nine bytes, little-endian, no header:
//   0  4  display flags: bit 0 cursor position, 1 grid, 2 scale, 3 origin, 4 pin numbers, 5 pin reference
//         points, 6 padstack reference points
//   4  1  placement code of pin-number texts
//   5  4  option value of the options dialog
//
// A shorter file fills only the bytes it has (the rest of each field keeps its value); writing does not
// truncate, so bytes after the ninth stay. A path longer than the 260 characters the design system allowed
// is neither read nor written.
#pragma once

#include <cstdint>
#include <string>

struct KhbvSettings {
    static constexpr std::size_t kMaxPath = 260;

    std::uint32_t displayFlags = 127;   // every switch on
    std::uint8_t pinNumberPlacement = 8;
    std::int32_t optionValue = 0;

    // Overlays the file's bytes on the values; false (values unchanged) when it cannot be read.
    bool Load(const std::string& path);
    // Writes the nine bytes at the start of the file, made with read and write permission when new; false
    // when it cannot be written.
    bool Save(const std::string& path) const;
};

// The settings file beside the running program; empty when the program's directory cannot be told or the
// path would be longer than KhbvSettings::kMaxPath.
std::string KhbvSettingsFilePath();
