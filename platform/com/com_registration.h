// Registration of classes and type libraries, kept in the registry stand-in (platform/registry) under the
// current user's "Software\Classes" (a user registers without any machine-wide rights). Look-ups read the
// user's entries only: the library a class is created from is the one its user registered.
//
// The keys written, with {X} an identifier in braces:
//   CLSID\{clsid}                      default: the type name
//     InprocServer32                   default: absolute path of the library; ThreadingModel
//     ProgID                           default: the ProgID
//     Control, Insertable              present when the class is a control or insertable
//     MiscStatus, MiscStatus\1         default "0"; default: the status bits in decimal
//     ToolboxBitmap32                  default: "<library path>, <bitmap id>"
//     TypeLib, Version                 default: {libid}; default "<major>.<minor>"
//   <ProgID>                           default: the type name;  CLSID: default {clsid}
//   TypeLib\{libid}\<major>.<minor>    default: the library's name; 0\linux: the file holding it;
//                                      FLAGS: the library flags in decimal; HELPDIR: a directory
//   Interface\{iid}                    default: the interface's name; TypeLib: {libid}, Version
#pragma once

#include "platform/com/com_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ComClassRegistration {
    ComGuid clsid;
    std::string progId;          // empty: none
    std::string typeName;
    std::string serverPath;      // absolute
    std::string threadingModel = "Apartment";
    bool control = false;
    bool insertable = false;
    std::uint32_t miscStatus = 0;   // 0: no MiscStatus keys
    int toolboxBitmap = 0;          // 0: none
    std::optional<ComGuid> typeLib;
    int typeLibMajor = 1;
    int typeLibMinor = 0;
};

struct ComInterfaceRegistration {
    ComGuid iid;
    std::string name;
};

struct ComTypeLibRegistration {
    ComGuid libid;
    int major = 1;
    int minor = 0;
    std::string name;
    std::string path;           // the file that serves the type information
    std::string helpDir;
    std::uint32_t flags = 0;    // 2: a control library
    std::vector<ComInterfaceRegistration> interfaces;
};

// Each writer answers false when an entry could not be written (the registry's own warning says why).
bool ComRegisterClass(const ComClassRegistration& registration);
// Removes the class key and the ProgID's key (when progId is not empty). False when the class was not
// registered.
bool ComUnregisterClass(const ComGuid& clsid, std::string_view progId);
bool ComRegisterTypeLib(const ComTypeLibRegistration& registration);
// Removes the version's key (and the library's key when no version is left) and the interfaces' keys.
bool ComUnregisterTypeLib(const ComGuid& libid, int major, int minor, const std::vector<ComGuid>& interfaces);

std::optional<ComGuid> ComClassIdFromProgId(std::string_view progId);
// The library that serves the class, as registered.
std::optional<std::string> ComInprocServerPath(const ComGuid& clsid);
// The file of a registered type library version.
std::optional<std::string> ComTypeLibPath(const ComGuid& libid, int major, int minor);
// The default value of a key under the user's classes root; for tests and hosts.
std::optional<std::string> ComClassesValue(std::string_view keyPath, std::string_view valueName = "");

// The absolute path of the loaded file (library or program) that holds address; empty when unknown.
std::string ComModulePathOf(const void* address);
