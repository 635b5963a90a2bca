// Fuzz target: the board-family resource files of the user environment. The bytes become board.rsc,
// library.rsc and vecfonttbl.rsc in the first user place, and the viewer reads them as it does when a
// context starts: the board settings, the library lists, the vector-font combinations. Whatever the bytes,
// the settings must stay in their ranges and the readers must neither crash nor hang.
#include "viewer/core/resource/kbrd_font_combi_table.h"
#include "viewer/core/resource/kbrd_resource.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HbvTestEnvironment environment;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"board.rsc", "library.rsc", "vecfonttbl.rsc"})
        environment.WriteUserFile(0, name, text);
    KbrdResource resource;
    resource.ReadBoardRsc();
    resource.OpenLibraryRsc();
    KbrdFontCombiTable table;
    for (int i = 0; i < table.EntryCount(); ++i)
        table.FontName(table.EntryAt(i).singleByteNumber);
    return 0;
}
