// Fuzz target: colour-name files (rgb.rsc) as the Qt binding's colour table reads them. The bytes are
// written to a file under $KLOCALROOT and every name of the file is looked up.
#include "foundation/k_config.h"
#include "toolkit/qt/ktk_map_color_names.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string root = [] {
        char pattern[] = "/tmp/hbv-rgb-fuzz-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/ksys/info");
        setenv("KLOCALROOT", dir.c_str(), 1);
        KResetConfigVarCache();
        return dir;
    }();
    if (std::FILE* f = std::fopen((root + "/ksys/info/rgb.rsc").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    KtkMapColorNames names;
    names.Find("red");
    names.Find(std::string(reinterpret_cast<const char*>(data), size > 64 ? 64 : size).c_str());
    return 0;
}
