// Temporary test directories: see temp_dir.h.
#include "testing/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TstTempDir::TstTempDir()
{
    // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hbv-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
}

TstTempDir::~TstTempDir()
{
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::uint8_t> TstReadFile(const std::string& path)
{
    // If the open fails, the iterator already equals the end, which gives the empty result.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
