// The settings file of the viewer: see khbv_settings_file.h.
#include "viewer/core/khbv_settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

// Turns the settings into a fixed nine-byte image and back, and moves that image through plain
// descriptor calls. Loading starts from the image of the present values, so bytes the file lacks
// decode to what was there before. One path check serves loading, saving and the path built beside
// the program.
constexpr std::size_t kSize = 9;

std::array<std::uint8_t, kSize> Image(const KhbvSettings& s)
{
    std::array<std::uint8_t, kSize> bytes{};
    // Shifting the unsigned form gives the same bytes for negative values: -2 is stored as fe ff
    // ff ff.
    const auto option = static_cast<std::uint32_t>(s.optionValue);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(s.displayFlags >> (8 * i));
        bytes[static_cast<std::size_t>(5 + i)] = static_cast<std::uint8_t>(option >> (8 * i));
    }
    bytes[4] = s.pinNumberPlacement;
    return bytes;
}

std::uint32_t Word(const std::array<std::uint8_t, kSize>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Widened before the shift, since a byte of 0x80 or more moved up by 24 would reach the sign
    // bit of an int.
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

bool Fits(const std::string& path)
{
    return !path.empty() && path.size() <= KhbvSettings::kMaxPath;
}

}  // namespace

bool KhbvSettings::Load(const std::string& path)
{
    if (!Fits(path))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::array<std::uint8_t, kSize> bytes = Image(*this);
    std::size_t got = 0;
    // One read may deliver fewer bytes than asked for, so the loop goes on behind those already
    // taken.
    while (got < kSize) {
        const ssize_t n = ::read(fd, bytes.data() + got, kSize - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    displayFlags = Word(bytes, 0);
    pinNumberPlacement = bytes[4];
    optionValue = static_cast<std::int32_t>(Word(bytes, 5));
    return true;
}

bool KhbvSettings::Save(const std::string& path) const
{
    if (!Fits(path))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const std::array<std::uint8_t, kSize> bytes = Image(*this);
    const bool written = ::write(fd, bytes.data(), kSize) == static_cast<ssize_t>(kSize);
    // The close comes first in the expression so that the descriptor is released even after a
    // short write.
    return ::close(fd) == 0 && written;
}

std::string KhbvSettingsFilePath()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty())
        return "";
    const std::string path = (program.parent_path() / "_hbviewer_.ini").string();
    return Fits(path) ? path : "";
}
