// The stand-in UI canvas's side of kapp_graphics.h.
#include "ui/kapp_graphics.h"
#include "ui/tests/kapp_fixture.h"

#include <set>

namespace {
// A function-local static is built on first use, so canvases can register whatever the order of
// static initialisation.
std::set<KuiGraphics*>& Live()
{
    static std::set<KuiGraphics*> live;
    return live;
}
}  // namespace

KuiGraphics::KuiGraphics() : device(std::make_unique<KgrDevice>())
{
    Live().insert(this);
}

KuiGraphics::~KuiGraphics()
{
    Live().erase(this);
}

KuiGraphics* KappGraphicsOfHandle(void* handle, const char** typeName)
{
    auto* graphics = static_cast<KuiGraphics*>(handle);
    // The handle is only compared as an address, never dereferenced, so an unknown one simply
    // yields null and "kui-counter".
    const bool known = Live().count(graphics) != 0;
    *typeName = known ? "kui-graphics" : "kui-counter";
    return known ? graphics : nullptr;
}

KgrDevice* KappGraphicsDevice(KuiGraphics* graphics)
{
    return graphics != nullptr ? graphics->device.get() : nullptr;
}

void KappGraphicsAddRef(KuiGraphics* graphics)
{
    if (graphics != nullptr)
        ++graphics->references;
}

void KappGraphicsRelease(KuiGraphics* graphics)
{
    // Only counts: reaching zero deletes nothing, so the canvas's owner must still destroy it.
    if (graphics != nullptr)
        --graphics->references;
}

KgeoBoxRep KappGraphicsDragBox(KuiGraphics* graphics)
{
    return graphics->dragBox;
}

int KappGraphicsScrollPosition(KuiGraphics* graphics, int orientation)
{
    // Any non-zero orientation selects slot 1, keeping the index in range.
    return graphics->scrollPosition[orientation != 0];
}

void KappGraphicsScroll(KuiGraphics* graphics, int orientation, int action, int position)
{
    // Nothing moves; orientation 1, action 0, position 25 is recorded as "1:0:25".
    graphics->scrolls.push_back(std::to_string(orientation) + ":" + std::to_string(action) + ":" +
                                std::to_string(position));
}
