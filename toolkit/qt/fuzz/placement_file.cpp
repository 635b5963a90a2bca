// Fuzz target: the panel placement file (.ktksepinfo) as the placement store loads it and saves over it.
// The bytes are written into $HOME; loading, one lookup per entry and a save must neither crash nor hang.
#include "foundation/k_config.h"
#include "toolkit/qt/ktk_map_separate_info.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string home = [] {
        char pattern[] = "/tmp/hbv-sepinfo-fuzz-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        setenv("HOME", dir.c_str(), 1);
        KResetConfigVarCache();
        return dir;
    }();
    if (std::FILE* f = std::fopen((home + "/.ktksepinfo").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    KtkSeparateInfo store;
    store.Load();
    for (KtkSeparateElm* e = store.First(); e; e = static_cast<KtkSeparateElm*>(e->GetNext()))
        store.Find(e->name.Text());
    store.Save();
    return 0;
}
