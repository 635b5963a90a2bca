// The library directory: see khbv_library_dir.h.
#include "viewer/core/khbv_library_dir.h"

#include <dlfcn.h>

std::string KhbvLibraryDirectory()
{
    Dl_info info{};
    // The function's own address makes dladdr name the file this code was loaded from.
    if (dladdr(reinterpret_cast<void*>(&KhbvLibraryDirectory), &info) == 0 || info.dli_fname == nullptr)
        return ".";
    const std::string file(info.dli_fname);
    const std::size_t slash = file.find_last_of('/');
    // "/a/b.so" gives "/a", "/b.so" gives "/", and "b.so" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

std::string KhbvResourceDirectory()
{
    return KhbvLibraryDirectory() + "/hbvrsc";
}
