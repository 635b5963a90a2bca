// Fuzz target: the parameter file beside a design. The bytes are read as the parameter file of a design
// whose display layers are WIR1 and the documentation side of SILK; whatever the bytes, reading must
// neither crash nor hang, colours must stay in 0 to 151, and what is then written must read back as the
// same settings and groups.
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_rsc_io.h"

#include "testing/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void AddLayers(KhbvDisplayDB& database)
{
    database.LayerListA().FindOrAdd("WIR1", 0);
    database.LayerListA().FindOrAdd("SILK", 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TstTempDir dir;
    const std::string design = dir.File("board.pcb");
    std::ofstream(design + ".hbvp", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                            static_cast<std::streamsize>(size));
    KhbvDisplayDB first;
    AddLayers(first);
    KhbvRscIO(first, design.c_str(), 1).Read();
    for (int i = 0; i < first.LayerListA().Count(); ++i) {
        const int colour = first.LayerListA().At(i)->Colour();
        if (colour < 0 || colour > 151)
            std::abort();
    }
    const std::string written = KhbvRscIO(first, design.c_str(), 1).Text();
    if (KhbvRscIO(first, design.c_str(), 1).Write() != 1)
        std::abort();
    KhbvDisplayDB second;
    AddLayers(second);
    KhbvRscIO(second, design.c_str(), 1).Read();
    if (KhbvRscIO(second, design.c_str(), 1).Text() != written)
        std::abort();
    return 0;
}
