// viewer_register: registers a server library (the control library) for the current user, or with -u
// removes its registration, by calling its own entry point. The library is named by path; it is loaded by
// its absolute path.
//
//   viewer_register [-u] LIBRARY
#include "platform/com/com_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>

int main(int argc, char** argv)
{
    const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    if (argc != 2 && !unregister) {
        std::fprintf(stderr, "usage: viewer_register [-u] LIBRARY\n");
        return 2;
    }
    const char* library = argv[argc - 1];
    char absolute[PATH_MAX];
    if (!realpath(library, absolute)) {
        std::fprintf(stderr, "viewer_register: %s: no such library\n", library);
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const ComResult result = ComCallServerEntry(absolute, entry);
    if (ComFailed(result)) {
        std::fprintf(stderr, "viewer_register: %s of %s failed (0x%08X)\n", entry, absolute,
                     static_cast<unsigned>(result));
        return 1;
    }
    return 0;
}
