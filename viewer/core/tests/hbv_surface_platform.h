// Test support: a recording platform whose canvases draw on a surface of our raster engine (800 x 600, 32
// bits), so that tests read the pixels a viewer context drew. The last canvas made is kept in `canvas`.
#pragma once

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/tests/ktk_fake_platform.h"

#include <memory>

class HbvSurfacePeer : public FakeGraphicsPeer {
public:
    using FakeGraphicsPeer::FakeGraphicsPeer;
    GdiDC* GetDC() override { return &dc_; }
    void ReleaseDC() override {}
    std::unique_ptr<GdiSurface> pixels = GdiSurface::Create(800, 600, 32);

private:
    GdiDC dc_{pixels.get()};
};

class HbvSurfacePlatform : public FakePlatform {
public:
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics*) override { return canvas = new HbvSurfacePeer(log, "graphics"); }
    HbvSurfacePeer* canvas = nullptr;
};
