// Loading server libraries by their registered absolute path and creating classes through their factories.
#include "platform/com/com_server.h"

#include "platform/com/com_registration.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

// Turns a class identifier into a live object by way of a shared library.
// ComCreateInstanceByProgId resolves a name and hands over to ComCreateInstance, which gets a
// factory from ComGetClassObject, which in turn finds the library through loadServer. The list
// behind loadedServers is the shared state: loadServer adds to it and ComFreeUnusedLibraries
// removes from it, with no lock around either.
struct LoadedServer {
    std::string path;
    void* handle;
};

// Used from the UI thread only, as every creation is.
std::vector<LoadedServer>& loadedServers()
{
    static std::vector<LoadedServer> servers;
    return servers;
}

void* loadServer(const std::string& path)
{
    // The empty test comes first because front() on an empty string is undefined.
    if (path.empty() || path.front() != '/')
        return nullptr;
    for (const LoadedServer& server : loadedServers()) {
        if (server.path == path)
            return server.handle;
    }
    // RTLD_NOW makes a library with unresolved functions fail here instead of in a later call;
    // RTLD_LOCAL keeps its symbols from resolving references in libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "ComGetClassObject: cannot load %s: %s\n", path.c_str(), dlerror());
        return nullptr;
    }
    // Only successful loads are recorded, so a path that failed is tried again on the next
    // request.
    loadedServers().push_back({path, handle});
    return handle;
}

} // namespace

ComResult ComGetClassObject(const ComGuid& clsid, const ComGuid& iid, void** object)
{
    if (!object)
        return kComPointer;
    *object = nullptr;
    const std::optional<std::string> path = ComInprocServerPath(clsid);
    if (!path)
        return kClassNotRegistered;
    void* handle = loadServer(*path);
    if (!handle)
        return kClassDllNotFound;
    auto getClassObject = reinterpret_cast<ComDllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return kClassDllNotFound;
    return getClassObject(&clsid, &iid, object);
}

ComResult ComCreateInstance(const ComGuid& clsid, ComUnknown* outer, const ComGuid& iid, void** object)
{
    if (!object)
        return kComPointer;
    *object = nullptr;
    void* factoryPointer = nullptr;
    const ComResult result = ComGetClassObject(clsid, kIidClassFactory, &factoryPointer);
    if (ComFailed(result))
        return result;
    auto* factory = static_cast<ComClassFactory*>(factoryPointer);
    const ComResult created = factory->CreateInstance(outer, iid, object);
    // Gives back the reference ComGetClassObject handed out, whether or not the creation
    // succeeded.
    factory->Release();
    return created;
}

ComResult ComCreateInstanceByProgId(std::string_view progId, const ComGuid& iid, void** object)
{
    const std::optional<ComGuid> clsid = ComClassIdFromProgId(progId);
    if (!clsid) {
        // ComCreateInstance has not run its null check on this path, so object may still be null.
        if (object)
            *object = nullptr;
        return kClassNotRegistered;
    }
    return ComCreateInstance(*clsid, nullptr, iid, object);
}

void ComFreeUnusedLibraries()
{
    std::vector<LoadedServer>& servers = loadedServers();
    for (auto it = servers.begin(); it != servers.end();) {
        auto canUnload = reinterpret_cast<ComDllCanUnloadNowFn>(dlsym(it->handle, "DllCanUnloadNow"));
        if (canUnload && canUnload() == kComOk) {
            dlclose(it->handle);
            // erase returns the element after the removed one, so only the other branch advances.
            it = servers.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t ComLoadedServerCount()
{
    return loadedServers().size();
}

ComResult ComCallServerEntry(const char* path, const char* entryName)
{
    // Null is tested before the call because building a std::string from a null pointer is
    // undefined. The library stays in the list after the entry point returns.
    void* handle = path ? loadServer(path) : nullptr;
    if (!handle)
        return kClassDllNotFound;
    auto entry = reinterpret_cast<ComResult (*)()>(dlsym(handle, entryName));
    return entry ? entry() : kClassDllNotFound;
}
