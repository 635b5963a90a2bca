// A private temporary directory for a font fuzz target, made once per process and removed at exit: the
// font readers read files, so each input is written to a file there first.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzTempDir {
public:
    FuzzTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hbv-font-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~FuzzTempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }
    std::string Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const
    {
        const std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::error_code ignored;
        std::filesystem::create_directories(full.parent_path(), ignored);
        std::ofstream(full, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
        return full.string();
    }

private:
    std::string m_path;
};
