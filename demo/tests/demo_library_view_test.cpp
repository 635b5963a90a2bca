// Every footprint of the committed demo library shown by a viewer context, as a user choosing it from the
// library sees it: its pins listed, primitives on its copper and silkscreen layers, and on a canvas with
// real pixels the pads in the copper layer's colour and the outline, numbers and reference in the
// silkscreen's, both over a good part of the window; printed, ink across the page. HBV_DEMO_LIBRARY_PNG=FOLDER
// writes each picture and page there.
#include "demo/demo_designs.h"
#include "foundation/k_arrays.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_surface.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_library.h"
#include "viewer/core/api/khbv_api_print.h"
#include "viewer/core/api/khbv_api_search.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/tests/hbv_context_fixture.h"
#include "viewer/core/tests/hbv_surface_platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pixels of one colour: how many, and the width and height of their box.
struct Ink {
    int count = 0;
    int width = 0;
    int height = 0;
};

class DemoLibraryView : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        context = MakeContext(1);
        ASSERT_NE(surfaces_.canvas, nullptr);
        const std::string library = dir_.File(kDemoLibraryFile);
        std::filesystem::copy_file(std::string("../designs/") + kDemoLibraryFile, library);
        ASSERT_EQ(KhbvOpenData(context, library.c_str(), 0), 1) << context->openFailureText;
    }

    std::vector<std::string> Names(int (*list)(KhbvContext*, KStringArray*)) const
    {
        KStringArray names;
        list(context, &names);
        std::vector<std::string> out;
        for (int i = 0; i < names.Count(); ++i)
            out.emplace_back(names[i].Text());
        return out;
    }
    // The primitives the display database holds on a layer.
    int PrimsOn(const char* name) const
    {
        int count = 0;
        for (KChainIterator l(context->DisplayDatabase().Layers()); l.Current() != nullptr; l.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
            if (layer->Name() == nullptr || std::string(layer->Name()) != name)
                continue;
            for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step())
                count += static_cast<KhbvDBNoun*>(n.Current())->Prims().Count();
        }
        return count;
    }
    // The pixels drawn in the colour of a display layer.
    Ink InkOf(const char* layerName) const
    {
        const KhbvDispLayer* layer = context->DisplayDatabase().LayerListA().Find(layerName, 0);
        if (layer == nullptr)
            return {};
        int r = 0, g = 0, b = 0;
        context->GraphicsContext()->ColorTable()->GetRGB(layer->Colour(), &r, &g, &b);
        const std::uint32_t colour = GdiRgb(r >> 8, g >> 8, b >> 8) & 0xFFFFFF;
        const GdiSurface& s = *surfaces_.canvas->pixels;
        int x1 = s.Width(), y1 = s.Height(), x2 = -1, y2 = -1;
        Ink ink;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                if ((s.Row32(y)[x] & 0xFFFFFF) != colour)
                    continue;
                ++ink.count;
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
        ink.width = x2 - x1 + 1;
        ink.height = y2 - y1 + 1;
        return ink;
    }

    // The non-white pixels of a white page printed with the footprint fitted to it, and their box's width.
    Ink Printed(const std::string& png) const
    {
        const std::unique_ptr<GdiSurface> page = GdiSurface::Create(340, 440, 32);
        page->Fill(kGdiWhite);
        GdiDC dc(page.get());
        KhbvSetPrintWholeData(context, 1);
        if (KhbvPrintPage(context, &dc) != 1)
            return {};
        if (!png.empty())
            GdiWritePng(*page, png);
        // Inside the scales (8 % of the page from each side).
        Ink ink;
        int x1 = page->Width(), x2 = -1;
        for (int y = page->Height() / 12; y < page->Height() - page->Height() / 12; ++y)
            for (int x = page->Width() / 12; x < page->Width() - page->Width() / 12; ++x) {
                if ((page->Row32(y)[x] & 0xFFFFFF) == (kGdiWhite & 0xFFFFFF))
                    continue;
                ++ink.count;
                x1 = std::min(x1, x), x2 = std::max(x2, x);
            }
        ink.width = x2 - x1 + 1;
        return ink;
    }

    HbvSurfacePlatform surfaces_;
    KhbvContext* context = nullptr;
};

}  // namespace

TEST_F(DemoLibraryView, EveryFootprintShowsItsPadsOutlineNumbersAndReference)
{
    const struct {
        const char* name;
        std::vector<std::string> pins;
        bool bottom;   // through pins: pads on the bottom layer too
    } footprints[] = {
        {"SOIC8", {"1", "2", "3", "4", "5", "6", "7", "8"}, false},
        {"CHIP0805", {"1", "2"}, false},
        {"HDR1X4", {"1", "2", "3", "4"}, true},
    };
    EXPECT_EQ(Names(KhbvGetAllFoots), (std::vector<std::string>{"CHIP0805", "HDR1X4", "SOIC8"}));
    const char* folder = std::getenv("HBV_DEMO_LIBRARY_PNG");
    for (const auto& f : footprints) {
        ASSERT_EQ(KhbvOpenFoot(context, f.name), 1) << f.name;
        EXPECT_EQ(Names(KhbvGetAllPins), f.pins) << f.name;
        // Each pin's pad on TOP and its padstack's; the outline, a number per pin and the reference.
        EXPECT_GE(PrimsOn("TOP"), 2 * static_cast<int>(f.pins.size())) << f.name;
        EXPECT_EQ(PrimsOn("BOTTOM") > 0, f.bottom) << f.name;
        EXPECT_GE(PrimsOn("SILK-TOP"), static_cast<int>(f.pins.size()) + 2) << f.name;

        KhbvRedraw(context);
        if (folder != nullptr)
            GdiWritePng(*surfaces_.canvas->pixels, std::string(folder) + "/" + f.name + ".png");
        // Fitted to the window: the pads and the silkscreen each span a good part of it.
        const int width = surfaces_.canvas->pixels->Width();
        const int height = surfaces_.canvas->pixels->Height();
        for (const char* layer : {"TOP", "SILK-TOP"}) {
            const Ink ink = InkOf(layer);
            EXPECT_GT(ink.count, 200) << f.name << " " << layer;
            EXPECT_GT(std::max(ink.width * 4 / width, ink.height * 4 / height), 0)
                << f.name << " " << layer << ": a quarter of the window across";
        }
        const Ink page = Printed(folder != nullptr ? std::string(folder) + "/" + f.name + "-page.png" : "");
        EXPECT_GT(page.count, 200) << f.name << ": printed";
        EXPECT_GT(page.width, 340 / 4) << f.name << ": printed across the page";
    }
}
