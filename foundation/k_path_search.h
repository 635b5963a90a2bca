// Files along search paths, access tests, the "$NAME" reference in a path, and temporary files.
// Search lists are ";"-separated directories, spelled as the user wrote them (empty entries are skipped).
// The static buffers are process-wide and unlocked: used from the UI thread only.
#pragma once

#include "foundation/k_string.h"

// 1 when the access test of path in mode succeeds (0 existence, 2 write, 4 read, 6 both); 0 for null.
int KFileAccessible(const char* path, int mode);

// The first directory of list holding a file called name, into out; 1 when found, else 0 (out empty).
int KFindDirInPathList(const char* name, const char* list, KString& out);
// The path of name in the first directory of list that holds it: result is that directory (wantDirectory)
// or the directory joined with name; empty when no directory holds it, or when mode is not 0 and the
// access test of the path in mode fails.
void KSearchPathList(const char* name, KString& result, const char* list, int mode, bool wantDirectory);
void KFindFileInPath(KString& result, const char* list, const char* name);
void KFindFileInPathMode(KString& result, const char* list, const char* name, int mode);

// A copy of text with its first "$NAME" reference (a single-byte "$" up to the next separator) replaced by
// the configuration variable NAME (nothing when unset), in a static buffer of 1024 bytes that the next call
// overwrites. Null for null text, and when the result would not fit the buffer.
const char* KExpandPathVariable(const char* text);

// Creates a new empty file (mode 0600) called directory + "/" + prefix + number and returns its name in a
// static buffer that the next call overwrites. The directory is $TMPDIR, else the directory argument, else
// $TMP, else "."; numbers count up from 2 (again from 2 when the prefix is longer than the last one) and
// stay below 600000. The file is made with O_CREAT | O_EXCL, so an existing file (or a link planted under
// the name) is never opened. Null when no name is free, the directory cannot be written, or the name
// would not fit in 1024 bytes. The caller owns the file and removes it.
const char* KMakeTempFileName(const char* directory, const char* prefix);
