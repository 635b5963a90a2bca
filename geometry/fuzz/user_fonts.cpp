// Fuzz target of the user-font table: the input is a userfont.rsc under a private local root, read and
// registered (with a font file present for one name, so that registration itself runs).
#include <cstdint>
#include <cstdlib>

#include "foundation/k_config.h"
#include "geometry/fuzz/fuzz_temp_dir.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_user_font_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTempDir dir;
    static bool prepared = false;
    if (!prepared) {
        setenv("KLOCALROOT", dir.Path().c_str(), 1);
        unsetenv("MT6_PROJECT_ROOT");
        KResetConfigVarCache();
        const std::uint8_t header[96] = {};
        dir.Write("ksys/font/user/font.vec", header, sizeof header);
        prepared = true;
    }
    dir.Write("ksys/info/userfont.rsc", data, size);
    KgeoUserFontTable users;
    if (users.Load()) {
        int number = 0;
        KString text;
        for (int row = -1; row < 64; ++row) {
            users.RowPath(row, &number, &text);
            users.RowName(row, &number, &text);
        }
        users.RegisterByName("font");
        users.RegisterByNumber(1001);
    }
    int missingCount = 0;
    KShortArray numbers;
    KStringArray names;
    KgeoUserFontTable().RegisterAll(&missingCount, &numbers, &names);
    for (int number = 1000; number < 1010; ++number)
        KgeoFontTable::Instance().Font(number);
    return 0;
}
