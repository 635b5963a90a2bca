// The directory scanner (k_dir_scanner.h), on opendir/readdir. An entry's kind comes from stat (a link
// counts as what it points to; a dangling link as a special file).
#include "foundation/k_dir_scanner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// Walks a directory stream with one entry of read-ahead: Start opens the stream and reads the
// first entry, and Next hands that one out before reading more. Both fill the same m_entry, so a
// returned pointer shows the new contents after the following Next, and Close clears its flags.
// Search owns the stream and closes it when destroyed.
struct KDirScanner::Search {
    explicit Search(DIR* opened) : dir(opened) {}
    ~Search() { closedir(dir); }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    DIR* dir;
};

KDirScanner::KDirScanner(const char* directory) : m_directory(directory), m_absolute(directory)
{
    m_absolute.MakeAbsolute();
}

KDirScanner::~KDirScanner()
{
    Close();
}

int KDirScanner::Start()
{
    // A search already open is kept at its current position; Close is needed before starting over.
    if (m_search == nullptr) {
        const char* path = m_absolute.Length() > 0 ? m_absolute.Text() : "/";
        DIR* opened = opendir(path);
        if (opened == nullptr)
            return 0;
        m_search = std::make_unique<Search>(opened);
        m_started = false;
        ReadEntry();
    }
    return 1;
}

void KDirScanner::ReadEntry()
{
    const dirent* d = readdir(m_search->dir);
    if (d == nullptr) {
        m_entry.flags = 0;
        return;
    }
    m_entry.name = d->d_name;
    struct stat st {};
    const int dirFd = dirfd(m_search->dir);
    // The name is resolved against the open directory, so the working directory does not matter.
    const bool known = fstatat(dirFd, d->d_name, &st, 0) == 0;
    std::uint16_t flags = KDirEntryValid;
    // Directories are tested first, so ".git" as a directory counts as a directory, while a
    // regular ".profile" is hidden and "a.txt" a file.
    if (known && S_ISDIR(st.st_mode))
        flags |= KDirEntryDirectory;
    else if (!known || !S_ISREG(st.st_mode) || d->d_name[0] == '.')
        flags |= KDirEntryHidden;
    else
        flags |= KDirEntryFile;
    m_entry.flags = flags;
}

bool KDirScanner::IsKind(int kind) const
{
    switch (kind) {
    case KDirDirectories:
        return (m_entry.flags & KDirEntryDirectory) != 0;
    case KDirFiles:
        return (m_entry.flags & KDirEntryFile) != 0;
    case KDirHidden:
        return (m_entry.flags & KDirEntryHidden) != 0;
    // KDirAny and unknown kinds accept every entry.
    default:
        return true;
    }
}

const KDirEntry* KDirScanner::Next(int kind)
{
    if (m_search == nullptr)
        return nullptr;
    // The first call skips this read, or the entry read by Start would be lost.
    if (m_started)
        ReadEntry();
    m_started = true;
    while ((m_entry.flags & KDirEntryValid) != 0 && !IsKind(kind))
        ReadEntry();
    return (m_entry.flags & KDirEntryValid) != 0 ? &m_entry : nullptr;
}

void KDirScanner::Close()
{
    m_search.reset();
    m_entry.flags = 0;
}
