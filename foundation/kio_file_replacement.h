// KioFileReplacement: a file written in full beside its target and only then put in the target's place,
// so that a write that fails leaves the old file as it was and a reader never sees half a file. The new
// file is created exclusively (never an existing name, never through a link) in the target's folder, so
// that the final rename stays within one file system; it is synced to the disk before the rename, which
// replaces whatever name is at the target (a link itself, not the file it points to). It serves writers
// that write by path (a database builder, a picture writer); KioReplaceFile (kio_replace_file.h) writes
// bytes held in memory through it, after following a link to the file it names.
//
// States: open (the new file exists, under NewPath) -> committed (renamed over the target) or, when the
// object goes without a successful Commit, removed. Not open when the new file could not be created, or
// when the target is there and is neither a regular file nor a link (a folder, a device, a pipe).
#pragma once

#include <string>
#include <sys/types.h>

class KioFileReplacement {
public:
    // Creates the new file, which Commit gives `newFileMode` (less the umask); an existing regular target
    // passes its own group and its read, write and execute bits on to it instead (setuid, setgid and sticky
    // are not passed on).
    KioFileReplacement(const std::string& target, mode_t newFileMode);
    ~KioFileReplacement();
    KioFileReplacement(const KioFileReplacement&) = delete;
    KioFileReplacement& operator=(const KioFileReplacement&) = delete;

    bool IsOpen() const { return !m_newPath.empty(); }
    // Where to write the contents; empty when not open.
    const std::string& NewPath() const { return m_newPath; }
    // Renames the new file over the target; false (and the new file still to be removed) when not open or
    // when the rename fails.
    bool Commit();
    // Why the new file could not be made or put in place, in words such as "cannot make a new file in
    // FOLDER: Permission denied"; empty while nothing has failed (a failed write of the contents is the
    // writer's to tell).
    const std::string& Failure() const { return m_failure; }

private:
    std::string m_target;
    std::string m_newPath;   // empty once committed, or when it could not be created
    mode_t m_mode = 0;       // the permissions the new file takes at Commit
    gid_t m_group = static_cast<gid_t>(-1);   // the old file's group, or -1 when there was none
    std::string m_failure;
};

// Writes the target through write(newPath) and puts the new file in its place when write answers true;
// when it does not, *failure (where given) takes the replacement's Failure.
template <class Write>
bool KioReplaceFileThrough(const std::string& target, mode_t newFileMode, Write write, std::string* failure = nullptr)
{
    KioFileReplacement file(target, newFileMode);
    const bool written = file.IsOpen() && write(file.NewPath()) && file.Commit();
    if (!written && failure != nullptr)
        *failure = file.Failure();
    return written;
}
