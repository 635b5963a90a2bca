// A core of three layers on the small test palette.
#include "viewer/control/tests/hbv_colour_test_core.h"

#include "foundation/k_string.h"
#include "graphics/kgr_color_resource.h"
#include "viewer/control/hbv_core.h"
#include "viewer/core/api/khbv_entry_arrays.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <memory>
#include <string>

namespace {

// Null until LoadColourTestPalette and after DropColourTestPalette. The core table reads it at
// each call, so the table, built once, hands out the palette loaded last.
std::unique_ptr<KgrColorResource> palette;

} // namespace

const HbvCore& ColourTestCore()
{
    static const HbvCore table = [] {
        HbvCore c;
        c.GetPalette = [](KhbvContext*) { return palette.get(); };
        c.GetOpenMode = [](KhbvContext*) { return std::int32_t{3}; };
        c.GetLayerAttrs = [](KhbvContext*, KhbvLayerEntryArray& layers) {
            for (int i = 0; i < 3; ++i) {
                KhbvLayerEntry entry;
                entry.name.Assign(("L" + std::to_string(i)).c_str());
                entry.visible = 1;
                entry.colour = 3 + i;
                layers.Add(entry);
            }
        };
        c.LayerDisplayName = [](KString& text, const char* name) { text.Assign(name); };
        c.GetNetAttrs = [](KhbvContext*, KhbvNetEntryArray& nets) {
            for (int i = 0; i < 2; ++i) {
                // Nets are filled in place through the reference SetSize gives for index i, where
                // layers and options are built aside and then added.
                KhbvNetEntry& entry = nets.SetSize(i);
                entry.name.Assign(("N" + std::to_string(i)).c_str());
                entry.visible = 1;
                entry.colour = 6 + i;
            }
        };
        c.GetDisplayOptions = [](KhbvContext*, KhbvLayerEntryArray& options, int* padstackKind, int* pinPosition) {
            for (int i = 0; i < 3; ++i) {
                KhbvLayerEntry entry;
                entry.name.Assign(("O" + std::to_string(i)).c_str());
                entry.visible = 1;
                entry.colour = 8 + i;
                options.Add(entry);
            }
            *padstackKind = 0;
            *pinPosition = 0;
        };
        return c;
    }();
    return table;
}

KhbvContext* ColourTestContext()
{
    // The address of one static byte serves as the handle: the functions in the table above ignore
    // their context argument, so nothing looks behind it.
    static char handle;
    return reinterpret_cast<KhbvContext*>(&handle);
}

void LoadColourTestPalette()
{
    // A reload frees the palette before it, so pointers taken earlier from ColourTestPalette or
    // GetPalette must be fetched again.
    palette = std::make_unique<KgrColorResource>(WriteTestPalette().c_str(), "TEST");
}

void DropColourTestPalette() { palette.reset(); }

KgrColorResource* ColourTestPalette() { return palette.get(); }
