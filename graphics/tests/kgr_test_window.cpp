// Test support: ASCII art of a headless canvas, through the raster engine's test art.
#include "graphics/tests/kgr_test_window.h"

#include "platform/gdi/tests/gdi_test_art.h"

std::string ArtOfCanvas(const KgrHeadlessCanvas& canvas)
{
    return ArtOf(*canvas.Surface());
}

std::string Rows(std::initializer_list<const char*> rows)
{
    return Art(rows);
}
