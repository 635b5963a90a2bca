// Fuzz target for the text macros: the input is the string of a plotted text (design data), expanded in
// both modes with a plot of every kind of design file.
#include "geometry/kgeo_vector_text.h"
#include "plot/kplot_text_macro.h"

#include <cstdint>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    KplotDataFiles files(5);
    for (int kind = 1; kind <= 5; ++kind) {
        files[kind - 1].kind = kind;
        files[kind - 1].fullPath = "/designs/DIR/board.pcb";
        files[kind - 1].relativePath = "DIR/board.pcb";
        files[kind - 1].first = 2;
        files[kind - 1].second = 3;
    }
    std::tm fixed{};
    fixed.tm_year = 109;
    for (int mode = 0; mode < 2; ++mode) {
        for (const char* device : {"HP-GL", "X-Window", "plotter"}) {
            KgeoVectorText figure;
            figure.SetString(text.c_str());
            KplotTextMacro macro(&figure, mode, device, KPathName("/plots/out.plt"), KPathName("stdout"), mode, 0.5, &files);
            macro.SetTime(fixed);
            macro.Expand();
        }
    }
    return 0;
}
