// PkExtPathMake: a database path text split into the data server's host name and the path name that
// server opens, after the redirection of KDEFAULT_SERVER. The form is decided on the text as given:
//
//   type 0  drive path     C:\dir\file      one colon, second character, after an ASCII letter
//   type 1  node path      node:path        one colon anywhere else: host = node, path = the whole text
//   type 2  node and drive node:C:\dir\file host = node, path = the drive path, drive letter upper-cased
//   type 3  local path     no colon         host = this host, path = the absolute canonical path
//
// A text starting with two backslashes names a share: host = its first component. Network drive letters
// do not exist here, so a drive path is a local path like any other.
#pragma once

#include "objectdb/pk_string.h"

class PkExtPathMake {
public:
    explicit PkExtPathMake(const char* path);

    // Applies KDEFAULT_SERVER to servName.
    void Regulate();

    PkString servName{PkMemHeap::GetProcHeap()};
    PkString pathName{PkMemHeap::GetProcHeap()};
};

int GetPathType(const char* path);
bool MyPathIsUNC(const char* path);
// The long form of header + tail: every existing component resolved, the missing rest kept as written.
PkString ToRealName(const char* header, const char* tail);
// Whether the data server's locator resolves path names: K_NOLOCATOR unset or exactly "true". Read once.
bool PkLocatorEnabled();
// The same rule for a given value (null: unset).
bool PkLocatorEnabledBy(const char* value);
