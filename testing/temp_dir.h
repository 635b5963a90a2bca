// TstTempDir: a fresh directory (mkdtemp) for the files of one test, removed with everything in it when
// the object goes. Tests never touch files they did not make. TstReadFile reads such a file back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TstTempDir {
public:
    TstTempDir();
    ~TstTempDir();
    TstTempDir(const TstTempDir&) = delete;
    TstTempDir& operator=(const TstTempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of a file in the directory.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The bytes of a file; empty when it cannot be read.
std::vector<std::uint8_t> TstReadFile(const std::string& path);
