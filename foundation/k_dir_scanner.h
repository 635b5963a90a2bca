// KDirScanner: lists the entries of a directory, "." and ".." included, optionally only those of one kind
// (directories, plain files, or hidden and special files: names starting with "." and anything that is
// neither a directory nor a regular file). Entries come in the order the file system gives them.
//
// States: constructed (no search) -> Start (search open, first entry read) -> Next ... -> Close or
// destruction.
#pragma once

#include "foundation/k_path_name.h"

#include <cstdint>
#include <memory>

enum : std::uint16_t {
    KDirEntryValid = 1,
    KDirEntryDirectory = 2,
    KDirEntryFile = 4,
    KDirEntryHidden = 8,   // hidden, system or temporary: here dot names and special files
};

// Kinds asked of KDirScanner::Next.
enum : int {
    KDirAny = 0,
    KDirDirectories = 1,
    KDirFiles = 2,
    KDirHidden = 3,
};

struct KDirEntry {
    std::uint16_t flags = 0;
    KPathName name;

    bool IsDirectory() const { return (flags & KDirEntryDirectory) != 0; }
};

class KDirScanner {
public:
    // The directory is made absolute at once; no search is open.
    explicit KDirScanner(const char* directory);
    KDirScanner(const KDirScanner&) = delete;
    KDirScanner& operator=(const KDirScanner&) = delete;
    ~KDirScanner();

    // Opens the search when none is open and reads its first entry; 1 when a search is open.
    int Start();
    // The next entry of a kind (KDirAny, KDirDirectories, KDirFiles, KDirHidden); null at the end or
    // without an open search.
    const KDirEntry* Next(int kind = KDirAny);
    void Close();

    const KPathName& Directory() const { return m_directory; }
    const KPathName& AbsoluteDirectory() const { return m_absolute; }

private:
    void ReadEntry();
    bool IsKind(int kind) const;

    struct Search;   // the open directory stream of the system

    bool m_started = false;
    KPathName m_directory;
    KPathName m_absolute;
    std::unique_ptr<Search> m_search;
    KDirEntry m_entry;
};
