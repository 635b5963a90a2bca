// Fuzz target: the board-family resource files of the user environment. The bytes become board.rsc,
// library.rsc and vecfonttbl.rsc in the first user place, and the viewer reads them as it does when a
// context starts: the board settings, the library lists, the vector-font combinations. Whatever the bytes,
// the settings must stay in their ranges and the readers must neither crash nor hang.
#include "viewer/core/resource/kbrd_font_combi_table.h"
#include "viewer/core/resource/kbrd_resource.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HbvTestEnvironment environment;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"board.rsc", "library.rsc", "vecfonttbl.rsc"})
        environment.WriteUserFile(0, name, text);
    KbrdResource resource;
    resource.ReadBoardRsc();
    const auto within = [](double v, double low, double high) { return v >= low && v <= high; };
    const bool inRange = within(resource.unit, 0, 3) && within(resource.subUnit, 0, 3) && resource.trapSize >= 1 &&
                         resource.undoSize >= 1 && resource.reqPageSize >= 1 && within(resource.precision, 1, 7) &&
                         within(resource.zoomRatio, 0.3, 1.0) && within(resource.panRatio, 0.0, 1.0) &&
                         within(resource.errorZoomRatio, 0.0, 1.0) &&
                         within(resource.coordLocationFont, 0, KbrdResource::kFontCount - 1) &&
                         within(resource.canvasScaleFont, 0, KbrdResource::kFontCount - 1);
    if (!inRange)
        std::abort();
    resource.OpenLibraryRsc();
    KbrdFontCombiTable table;
    for (int i = 0; i < table.EntryCount(); ++i)
        table.FontName(table.EntryAt(i).singleByteNumber);
    return 0;
}
