// The draw mode of the display database: see khbv_draw_mode.h.
#include "viewer/core/khbv_draw_mode.h"

#include "drawmodes/kpat_dsm_base.h"
#include "foundation/k_config.h"
#include "geometry/kgeo_font.h"
#include "graphics/kgr_drawing_modes.h"

#include <map>
#include <memory>
#include <string>

namespace {

// The fonts stay open for the life of the process, one per file, as the font table keeps its fonts.
KgeoFont* DefaultFont(const char* name, const char* language, int encoding)
{
    static std::map<std::string, std::unique_ptr<KgeoFont>> opened;
    std::string path = name;
    if (KGetConfigVar("KFONT_PATH") == nullptr) {
        const char* root = KGetConfigVar("KLOCALROOT");
        path = std::string(root != nullptr ? root : "") + "/ksys/font/" + language + "/" + name;
    }
    auto found = opened.find(path);
    if (found == opened.end()) {
        auto font = std::make_unique<KgeoFont>(nullptr, 0, encoding);
        if (font->Open(path.c_str()) < 0 || font->Kind() == 0)
            font.reset();
        found = opened.emplace(path, std::move(font)).first;
    }
    return found->second.get();
}

}  // namespace

KhbvDrawFonts KhbvDefaultDrawFonts()
{
    return {DefaultFont("kafont.vec", "eng", 1), DefaultFont("kkfont.vec", "jpn", 2)};
}

KpatDsmBase* KhbvCreateDrawMode()
{
    return KhbvCreateDrawMode(KhbvDefaultDrawFonts());
}

KpatDsmBase* KhbvCreateDrawMode(const KhbvDrawFonts& fonts)
{
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    if (mode != nullptr)
        mode->SetDefaultFonts(fonts.latin, fonts.wide);
    return mode;
}
