// A temporary directory for the font tests, removed with its contents at the end of the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/font_maker.h"

class FontTestDir {
public:
    FontTestDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hbv-fonts-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~FontTestDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    FontTestDir(const FontTestDir&) = delete;
    FontTestDir& operator=(const FontTestDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Writes bytes to a file below the directory and answers its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        const std::string full = m_path + "/" + relative;
        font_maker::WriteFile(full, bytes);
        return full;
    }

private:
    std::string m_path;
};
