// The framework's side of the UI canvas (kapp_graphics.h) on KuiGraphics.
#include "ui/kapp_graphics.h"

#include "geometry/kgeo_box.h"
#include "ui/kui_graphics.h"

KgrDevice* KappGraphicsDevice(KuiGraphics* graphics)
{
    return graphics != nullptr ? graphics->GetDevice() : nullptr;
}

void KappGraphicsAddRef(KuiGraphics* graphics)
{
    if (graphics != nullptr)
        graphics->AddRef();
}

void KappGraphicsRelease(KuiGraphics* graphics)
{
    if (graphics != nullptr)
        graphics->Release();
}

KgeoBoxRep KappGraphicsDragBox(KuiGraphics* graphics)
{
    // Without a canvas the result is whatever box the default constructor makes.
    KgeoBox box;
    if (graphics != nullptr)
        graphics->GetDragBox(box);
    return KgeoBoxRep{box.x1, box.y1, box.x2, box.y2};
}

int KappGraphicsScrollPosition(KuiGraphics* graphics, int orientation)
{
    // Any non-zero orientation selects axis 1, so 2 reads the vertical bar too. A null canvas
    // gives 0, which looks the same as a real position of 0.
    return graphics != nullptr ? graphics->GetScrollPosition(orientation != 0 ? 1 : 0) : 0;
}

void KappGraphicsScroll(KuiGraphics* graphics, int orientation, int action, int position)
{
    if (graphics == nullptr)
        return;
    const int axis = orientation != 0 ? 1 : 0;
    switch (action) {
    case 0: graphics->ScrollLineForward(axis); break;
    case 1: graphics->ScrollLineBack(axis); break;
    case 2: graphics->ScrollPageForward(axis); break;
    case 3: graphics->ScrollPageBack(axis); break;
    // Only these two actions use position; 0 to 3 ignore it, and other numbers scroll nothing.
    case 4:
    case 5: graphics->SetScrollPosition(axis, position); break;
    default: break;
    }
}

// The handle must have been stored as a KuiBase pointer, since a cast from void* checks nothing.
// typeName must not be null: it is written even when the result is null, so the caller can say
// what it got instead.
KuiGraphics* KappGraphicsOfHandle(void* handle, const char** typeName)
{
    // Handles of the UI layer hold its objects; the counters of "kae-lib" are told apart before this.
    auto* object = static_cast<KuiBase*>(handle);
    *typeName = object != nullptr ? object->TypeName() : "null";
    return object != nullptr && object->IsA(KuiGraphics::kTypeName) ? static_cast<KuiGraphics*>(object) : nullptr;
}
