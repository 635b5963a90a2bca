// Private files of the viewer core: the temporary files it makes for itself (the error-log files, the
// working copy of the plotter resource, the long-output file of a viewer context). They are created under
// a fresh name that no file had (mkstemp), and every later opening of such a path refuses to follow a
// symbolic link and refuses a file that is not a regular file of the process's user, so that nothing
// planted under a temporary name is ever truncated or written through.
#pragma once

#include <cstdio>
#include <string>

// A new empty file directory/prefixXXXXXX (the directory: $TMPDIR, else "/tmp"), opened for reading and
// writing in binary mode; its path in *path. Null (path empty) when it cannot be made.
std::FILE* KioCreatePrivateFile(const char* prefix, std::string* path);

// Opens an existing private file for reading and writing, emptied when `truncate` is set. Null for a
// missing path, a symbolic link, something else than a regular file, or a file of another user.
std::FILE* KioOpenPrivateFile(const char* path, bool truncate);
