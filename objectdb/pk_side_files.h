// The side files beside a database path: directory part + "." + base name + suffix, where the directory
// part runs up to and including the last "/" (or, without one, the last backslash). ".bk" backup, ".sv"
// save, ".lk" lock: a lock or save file marks the database as in use by another process.
#pragma once

#include <string>

struct PkSplitPathResult {
    std::string directory;   // with its trailing separator, empty when none
    std::string baseName;
};

PkSplitPathResult PkSplitPath(const char* path);
std::string PkSideFileName(const char* path, const char* suffix);
inline std::string PkBackupFileName(const char* path) { return PkSideFileName(path, ".bk"); }
inline std::string PkSaveFileName(const char* path) { return PkSideFileName(path, ".sv"); }
inline std::string PkLockFileName(const char* path) { return PkSideFileName(path, ".lk"); }
// False when `refuse` is set or the path's lock or save file exists.
bool PkIsPathFree(const char* path, bool refuse);
