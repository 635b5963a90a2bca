// Fuzz target: the parameter file beside a design. The bytes are read as the parameter file of a design
// whose display layers are WIR1 and the documentation side of SILK; whatever the bytes, reading must
// neither crash nor hang and colours must stay in 0 to 151. A file not read whole must be kept: no write
// goes over it and its bytes stay. A file read whole is written, and what is written must read back whole
// as the same settings and groups.
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_rsc_io.h"

#include "testing/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void AddLayers(KhbvDisplayDB& database)
{
    database.LayerListA().FindOrAdd("WIR1", 0);
    database.LayerListA().FindOrAdd("SILK", 1);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TstTempDir dir;
    const std::string design = dir.File("board.pcb");
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(design + ".hbvp", std::ios::binary) << input;
    KhbvDisplayDB first;
    AddLayers(first);
    const int whole = KhbvRscIO(first, design.c_str(), 1).Read();
    for (int i = 0; i < first.LayerListA().Count(); ++i) {
        const int colour = first.LayerListA().At(i)->Colour();
        if (colour < 0 || colour > 151)
            std::abort();
    }
    if (whole != 1) {
        if (KhbvRscIO(first, design.c_str(), 1).Write() != 0 || ReadBytes(design + ".hbvp") != input)
            std::abort();
        return 0;
    }
    const std::string written = KhbvRscIO(first, design.c_str(), 1).Text();
    if (KhbvRscIO(first, design.c_str(), 1).Write() != 1)
        std::abort();
    KhbvDisplayDB second;
    AddLayers(second);
    if (KhbvRscIO(second, design.c_str(), 1).Read() != 1 || KhbvRscIO(second, design.c_str(), 1).Text() != written)
        std::abort();
    return 0;
}
