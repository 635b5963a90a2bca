// The settings file: its nine bytes, defaults without it, short and long files, paths past the limit.
#include "viewer/core/khbv_settings_file.h"

#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Checks the settings class against raw files as well as against itself. Bytes and Write go
// through the standard streams, so what Save puts on disk is compared without Load, and Load is
// fed contents that Save would not produce. Each test works in its own TstTempDir, so the tests
// share no files.
std::vector<std::uint8_t> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Opening the stream truncates an existing file, so a path can be reused with shorter contents.
// The stream is a temporary, closed at the end of the statement, so the bytes are on file before a
// following Load.
void Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SettingsFile, NineLittleEndianBytesRoundTrip)
{
    const TstTempDir dir;
    const std::string path = dir.File("_hbviewer_.ini");
    KhbvSettings written;
    written.displayFlags = 0x15;
    written.pinNumberPlacement = 5;
    written.optionValue = -2;
    ASSERT_TRUE(written.Save(path));
    // Flags in bytes 0 to 3, placement in byte 4, option in 5 to 8, with no padding after the
    // single byte. -2 is 0xFFFFFFFE, hence FE first.
    EXPECT_EQ(Bytes(path), (std::vector<std::uint8_t>{0x15, 0, 0, 0, 5, 0xFE, 0xFF, 0xFF, 0xFF}));
    KhbvSettings read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.displayFlags, 0x15u);
    EXPECT_EQ(read.pinNumberPlacement, 5);
    EXPECT_EQ(read.optionValue, -2);
}

TEST(SettingsFile, MissingShortAndLongFiles)
{
    const TstTempDir dir;
    KhbvSettings defaults;
    EXPECT_FALSE(defaults.Load(dir.File("missing.ini")));
    EXPECT_EQ(defaults.displayFlags, 127u);   // a first run: every switch on
    EXPECT_EQ(defaults.pinNumberPlacement, 8);
    EXPECT_EQ(defaults.optionValue, 0);

    const struct {
        std::vector<std::uint8_t> file;
        std::uint32_t flags;
        std::uint8_t placement;
        std::int32_t option;
    } cases[] = {
        {{0x03, 0, 0, 0}, 0x03, 8, 0},              // four bytes: only the flags
        {{0x01, 0x01}, 0x0101, 8, 0},               // two: the low bytes of the flags
        {{0, 0, 0, 0, 2, 0x07}, 0, 2, 7},           // the option's first byte
        {{}, 127, 8, 0},                            // empty: nothing changes
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("short.ini");
        Write(path, c.file);
        // A fresh object per case, so fields the file doesn't reach show their defaults. A short
        // file still counts as loaded.
        KhbvSettings settings;
        ASSERT_TRUE(settings.Load(path));
        EXPECT_EQ(settings.displayFlags, c.flags) << c.file.size();
        EXPECT_EQ(settings.pinNumberPlacement, c.placement) << c.file.size();
        EXPECT_EQ(settings.optionValue, c.option) << c.file.size();
    }

    const std::string longer = dir.File("long.ini");
    Write(longer, {9, 9, 9, 9, 9, 9, 9, 9, 9, 0xAA, 0xBB});
    // Save overwrites the first nine bytes and leaves the tail 0xAA, 0xBB in place.
    ASSERT_TRUE(KhbvSettings().Save(longer));
    EXPECT_EQ(Bytes(longer), (std::vector<std::uint8_t>{127, 0, 0, 0, 8, 0, 0, 0, 0, 0xAA, 0xBB}));
}

TEST(SettingsFile, PathsPastTheLimitAreNeitherReadNorWritten)
{
    const TstTempDir dir;
    std::string deep = dir.Path();
    while (deep.size() <= KhbvSettings::kMaxPath)
        deep += "/a-rather-long-folder-name";
    // The folder must exist, or Save would fail for that reason and not for the length.
    std::filesystem::create_directories(deep);
    const std::string path = deep + "/_hbviewer_.ini";
    EXPECT_FALSE(KhbvSettings().Save(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    // Had Load read this file, the flags would be 1 and not 127.
    Write(path, {1, 0, 0, 0});
    KhbvSettings settings;
    EXPECT_FALSE(settings.Load(path));
    EXPECT_EQ(settings.displayFlags, 127u);
    // Beside the running program.
    EXPECT_EQ(std::filesystem::path(KhbvSettingsFilePath()),
              std::filesystem::read_symlink("/proc/self/exe").parent_path() / "_hbviewer_.ini");
}
