// Registration entries of classes and type libraries in the current user's classes root.
#include "platform/com/com_registration.h"

#include "platform/registry/reg_key.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace {

const std::string kClassesRoot = "Software\\Classes";

// The sub-path is appended as it stands, so a backslash in it opens a deeper key: "CLSID\{X}"
// becomes "Software\Classes\CLSID\{X}".
std::string classesPath(std::string_view sub)
{
    return kClassesRoot + "\\" + std::string(sub);
}

// The empty value name stands for the key's default value, which lookUp reads back with the same
// empty name.
bool setDefault(const std::string& path, const std::string& text)
{
    return RegSetValue(RegHive::CurrentUser, path, "", RegValue::String(text));
}

bool setNamed(const std::string& path, std::string_view name, const std::string& text)
{
    return RegSetValue(RegHive::CurrentUser, path, name, RegValue::String(text));
}

// Plain decimal without padding, so 1 and 0 give "1.0". The text serves as a key name as well as a
// value, and registering, removing and looking up a type library find the same key only because
// all of them build it here.
std::string versionText(int major, int minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

// The default or named value of a key in the user's hive, where registration writes.
std::optional<std::string> lookUp(const std::string& path, std::string_view name)
{
    const std::optional<RegKey> key = RegKey::Open(RegHive::CurrentUser, path);
    const std::optional<RegValue> value = key ? key->QueryValue(name) : std::nullopt;
    // A DWORD value is treated like a missing one, since callers expect text.
    if (value && value->kind != RegKind::Dword)
        return value->text;
    return std::nullopt;
}

} // namespace

// Each write runs only while the earlier ones succeeded. After a failure the rest is skipped but
// what was already written stays, so false can mean a partly registered class; ComUnregisterClass
// is the way to remove it.
bool ComRegisterClass(const ComClassRegistration& r)
{
    const std::string key = classesPath("CLSID\\" + ComGuidToString(r.clsid));
    bool ok = setDefault(key, r.typeName);
    ok = ok && setDefault(key + "\\InprocServer32", r.serverPath);
    ok = ok && setNamed(key + "\\InprocServer32", "ThreadingModel", r.threadingModel);
    // The link is written in both directions: the class key names the program identifier, and the
    // identifier's own key names the class. ComClassIdFromProgId follows the second one.
    if (!r.progId.empty()) {
        ok = ok && setDefault(key + "\\ProgID", r.progId);
        ok = ok && setDefault(classesPath(r.progId), r.typeName);
        ok = ok && setDefault(classesPath(r.progId) + "\\CLSID", ComGuidToString(r.clsid));
        if (r.insertable)
            ok = ok && setDefault(classesPath(r.progId) + "\\Insertable", "");
    }
    if (r.control)
        ok = ok && setDefault(key + "\\Control", "");
    if (r.insertable)
        ok = ok && setDefault(key + "\\Insertable", "");
    if (r.miscStatus != 0) {
        ok = ok && setDefault(key + "\\MiscStatus", "0");
        ok = ok && setDefault(key + "\\MiscStatus\\1", std::to_string(r.miscStatus));
    }
    if (r.toolboxBitmap != 0)
        ok = ok && setDefault(key + "\\ToolboxBitmap32", r.serverPath + ", " + std::to_string(r.toolboxBitmap));
    // The version is that of the type library, not of the class, so it is written only together
    // with the library's identifier.
    if (r.typeLib) {
        ok = ok && setDefault(key + "\\TypeLib", ComGuidToString(*r.typeLib));
        ok = ok && setDefault(key + "\\Version", versionText(r.typeLibMajor, r.typeLibMinor));
    }
    return ok;
}

// The answer tells only whether the class key was removed; what happens to the program identifier
// does not change it.
bool ComUnregisterClass(const ComGuid& clsid, std::string_view progId)
{
    const std::string clsidText = ComGuidToString(clsid);
    const bool removed = RegDeleteKey(RegHive::CurrentUser, classesPath("CLSID\\" + clsidText));
    // The program identifier goes only while it still names this class: another class may have taken it.
    if (!progId.empty()) {
        const std::string progIdPath = classesPath(progId);
        const std::optional<RegKey> key = RegKey::Open(RegHive::CurrentUser, progIdPath + "\\CLSID");
        const std::optional<RegValue> value = key ? key->QueryValue("") : std::nullopt;
        // A comparison of text is enough because ComRegisterClass wrote the value with the same
        // ComGuidToString.
        if (value && value->kind != RegKind::Dword && value->text == clsidText)
            RegDeleteKey(RegHive::CurrentUser, progIdPath);
    }
    return removed;
}

bool ComRegisterTypeLib(const ComTypeLibRegistration& r)
{
    const std::string library = classesPath("TypeLib\\" + ComGuidToString(r.libid));
    const std::string version = library + "\\" + versionText(r.major, r.minor);
    bool ok = setDefault(version, r.name);
    ok = ok && setDefault(version + "\\0\\linux", r.path);
    ok = ok && setDefault(version + "\\FLAGS", std::to_string(r.flags));
    ok = ok && setDefault(version + "\\HELPDIR", r.helpDir);
    // Once ok is false the loop still runs through the interfaces but writes nothing more.
    for (const ComInterfaceRegistration& iface : r.interfaces) {
        const std::string key = classesPath("Interface\\" + ComGuidToString(iface.iid));
        ok = ok && setDefault(key, iface.name);
        ok = ok && setDefault(key + "\\TypeLib", ComGuidToString(r.libid));
        ok = ok && setNamed(key + "\\TypeLib", "Version", versionText(r.major, r.minor));
    }
    return ok;
}

bool ComUnregisterTypeLib(const ComGuid& libid, int major, int minor, const std::vector<ComGuid>& interfaces)
{
    const std::string library = classesPath("TypeLib\\" + ComGuidToString(libid));
    const bool removed = RegDeleteKey(RegHive::CurrentUser, library + "\\" + versionText(major, minor));
    // Opened after the version's key is deleted, so that version no longer counts. With 1.0 and
    // 1.1 registered, removing 1.0 leaves the subkey "1.1" and the library key stays; removing 1.1
    // as well empties it and it goes too.
    const std::optional<RegKey> rest = RegKey::Open(RegHive::CurrentUser, library);
    if (rest && rest->SubKeyNames().empty())
        RegDeleteKey(RegHive::CurrentUser, library);
    for (const ComGuid& iid : interfaces)
        RegDeleteKey(RegHive::CurrentUser, classesPath("Interface\\" + ComGuidToString(iid)));
    return removed;
}

std::optional<ComGuid> ComClassIdFromProgId(std::string_view progId)
{
    // An empty identifier would otherwise build a path with an empty key name in the middle.
    if (progId.empty())
        return std::nullopt;
    const std::optional<std::string> text = lookUp(classesPath(progId) + "\\CLSID", "");
    return text ? ComGuidFromString(*text) : std::nullopt;
}

std::optional<std::string> ComInprocServerPath(const ComGuid& clsid)
{
    return lookUp(classesPath("CLSID\\" + ComGuidToString(clsid) + "\\InprocServer32"), "");
}

// Only the exact version is found: a request for 1.0 does not fall back to a registered 1.1. The
// path must stay the same as the one ComRegisterTypeLib writes.
std::optional<std::string> ComTypeLibPath(const ComGuid& libid, int major, int minor)
{
    return lookUp(classesPath("TypeLib\\" + ComGuidToString(libid) + "\\" + versionText(major, minor) + "\\0\\linux"), "");
}

std::optional<std::string> ComClassesValue(std::string_view keyPath, std::string_view valueName)
{
    return lookUp(classesPath(keyPath), valueName);
}

// Pass the address of a function or static object inside the wanted library. The loader may know
// the file by a relative name, which realpath resolves against the current directory at the time
// of the call, following symbolic links. If the file can no longer be found there, the answer is
// empty.
std::string ComModulePathOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string();
}
