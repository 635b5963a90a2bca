// The interface description of a type library in IDL, written from the member tables: the library, its
// dispatch interfaces (methods, and properties with read-only ones marked), and its creatable class. The
// text declares the few base types it uses itself (the booleans, strings, variants, the pixel and handle
// types, the root and dispatch interfaces), so that a type-library compiler reads it without any system
// include files. Help strings are written in UTF-8.
#pragma once

#include "platform/com/com_member_table.h"

#include <span>
#include <string>

struct ComCoClassInfo {
    ComGuid clsid;
    const char* name = nullptr;
    const char* helpString = nullptr;
    const ComInterfaceInfo* defaultInterface = nullptr;
    const ComInterfaceInfo* defaultSource = nullptr;   // the event interface
    bool control = false;
};

struct ComLibraryInfo {
    ComGuid libid;
    const char* name = nullptr;
    int major = 1;
    int minor = 0;
    const char* helpFile = nullptr;
    const char* helpString = nullptr;
    bool control = false;
    std::span<const ComInterfaceInfo* const> interfaces;
    ComCoClassInfo coclass;
};

std::string ComWriteIdl(const ComLibraryInfo& library);
