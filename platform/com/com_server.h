// In-process servers: the four entry points a server library exports, and creation of registered classes
// by loading their library.
//
// Creation reads the library path of the class from the registration (com_registration.h), refuses a path
// that is not absolute (so that no library search decides which code runs), loads the library once
// (dlopen) and asks its DllGetClassObject for the class factory. Loaded libraries stay loaded until
// ComFreeUnusedLibraries finds that their DllCanUnloadNow answers kComOk.
#pragma once

#include "platform/com/com_class_factory.h"

#include <cstddef>
#include <string_view>

// The exported entry points of a server library (C linkage, these names).
using ComDllGetClassObjectFn = ComResult (*)(const ComGuid* clsid, const ComGuid* iid, void** object);
using ComDllCanUnloadNowFn = ComResult (*)();
using ComDllRegisterServerFn = ComResult (*)();
using ComDllUnregisterServerFn = ComResult (*)();

// kClassNotRegistered without a registration, kClassDllNotFound when the path is not absolute or the
// library does not load or lacks DllGetClassObject, else what the library answers.
ComResult ComGetClassObject(const ComGuid& clsid, const ComGuid& iid, void** object);
// A new instance of the class, asked for interface iid.
ComResult ComCreateInstance(const ComGuid& clsid, ComUnknown* outer, const ComGuid& iid, void** object);
// The same, the class found by its ProgID (kClassNotRegistered for an unknown ProgID).
ComResult ComCreateInstanceByProgId(std::string_view progId, const ComGuid& iid, void** object);
// Unloads every loaded server library whose DllCanUnloadNow answers kComOk.
void ComFreeUnusedLibraries();
// Server libraries loaded now.
std::size_t ComLoadedServerCount();

// Runs an entry point of the library at path (absolute) without creating anything: for registration
// tools and tests. kClassDllNotFound when it cannot be loaded or lacks the entry point.
ComResult ComCallServerEntry(const char* path, const char* entryName);
