// Fuzz target for the readers of the plotter set-up: the input stands as every file of a local root at
// once (plotEnv.ple, the model, colour, pen and palette files its plotters name by default, and the GDI
// ones); a manager is built from them, every plotter's tables are read and everything is written back.
#include "foundation/k_config.h"
#include "plot/manager/kplm_color_table.h"
#include "plot/manager/kplm_manager.h"
#include "plot/manager/kplm_palette_table.h"
#include "plot/manager/kplm_pen_table.h"
#include "plot/manager/kplm_plotter.h"
#include "plot/manager/kplm_system.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class NoPrinters : public KplmPrinterSource {
public:
    int List(std::vector<KplmPrinterInfo>&) override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char pattern[] = "/tmp/hbv_fuzz_plm_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 0;
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/ksys/etc");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"plotEnv.ple", "Kdefault.plc", "Kdefault.plp", "Kdefault.plt", "GDIcolor.plc", "GDIpen.plp",
                             "GDIpalette.plt", "HPGL2standardA1.plm", "m.plm"})
        std::ofstream(root + "/ksys/etc/" + name, std::ios::binary) << bytes;
    setenv("KLOCALROOT", root.c_str(), 1);
    KResetConfigVarCache();
    {
        KplmManagerServices services;
        services.printers = std::make_unique<NoPrinters>();
        KplmManager manager(std::move(services));
        std::ostringstream out;
        manager.WritePlotEnv(out);
        for (int i = 0; i < manager.PlotterCount() && i < 8; ++i) {
            manager.Plotter(i)->WriteEnvEntry(out);
            manager.Model(i)->Write(out);
            manager.ColorTable(i)->Write(out);
            manager.PenTable(i)->Write(out);
            manager.Palette(i)->Write(out);
        }
    }
    std::filesystem::remove_all(root);
    return 0;
}
