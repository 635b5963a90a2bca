// The C interface: the host's pictures on the canvas (see khbv_api_bitmaps.h).
#include "viewer/core/api/khbv_api_bitmaps.h"

#include "ui/kapp_app.h"
#include "viewer/core/khbv_bitmap_mgr.h"
#include "viewer/core/khbv_context.h"

namespace {

// Places, removes, shows and hides the host's pictures on the canvas. The picture calls get their
// manager here, and null covers both a null context and one whose overlays are not made yet, so
// one test serves for both. Setting and unsetting positions only changes the manager's placements,
// while drawing also paints at once. The erase calls measure the area first, remove the
// placements, and then have RedrawBox paint that area again and tell the host.
KhbvBitmapMgr* BitmapsOf(KhbvContext* context)
{
    return context != nullptr ? context->bitmaps.get() : nullptr;
}

// The canvas drawing for a world box of the main canvas (the pictures that stay are drawn again with it).
void RedrawBox(KhbvContext& context, const KgeoBox& box)
{
    context.DrawCanvas(context.MainCanvas(), &box);
    context.RaiseCanvasUpdated();
}

}  // namespace

extern "C" {

void KhbvCreateOverlays(KhbvContext* context)
{
    // Made before the null test, so it has to accept a null context. It lasts until the call
    // returns, so a destroy asked for by a host callback meanwhile waits for that return.
    const KhbvBusyScope held(context);
    if (context != nullptr)
        context->CreateOverlays();
}

int32_t KhbvLoadBitmap(KhbvContext* context, const char* file, const char* maskFile)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    return bitmaps != nullptr ? bitmaps->LoadBitmap(file, maskFile) : -1;
}

int KhbvDrawBitmap(KhbvContext* context, int32_t number, int32_t x, int32_t y)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    // A 0 from AddDot ends the call before any painting, so a second draw of the same number at
    // the same point answers 0.
    if (bitmaps == nullptr || bitmaps->AddDot({x, y}, number) == 0)
        return 0;
    // The result of FindDot can be dereferenced because AddDot has just succeeded with the same
    // point and number.
    bitmaps->DrawDot(*bitmaps->FindDot({x, y}, number));
    context->RaiseCanvasUpdated();
    return 1;
}

int KhbvEraseBitmap(KhbvContext* context, int32_t number, int32_t x, int32_t y)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    if (bitmaps == nullptr)
        return 0;
    KgeoBox box;
    // The box has to be taken while the placement still exists; after RemoveDot there would be
    // nothing left to measure.
    const int boxed = bitmaps->DotBox({x, y}, number, box);
    if (bitmaps->RemoveDot({x, y}, number) == 0)
        return 0;
    // The placement is gone by now, so the answer is 1 even when it had no box to draw again.
    if (boxed != 0)
        RedrawBox(*context, box);
    return 1;
}

int KhbvEraseAllBitmap(KhbvContext* context, int32_t number)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    if (bitmaps == nullptr)
        return 0;
    KgeoBox box;
    // One box for all placements of the number, again taken before they are removed. With no
    // placements nothing is redrawn, and the answer is still 1.
    const int boxed = bitmaps->DotsBox(box, number);
    bitmaps->RemoveAllDots(number);
    if (boxed != 0)
        RedrawBox(*context, box);
    return 1;
}

int KhbvSetBitmapPos(KhbvContext* context, int32_t number, int32_t x, int32_t y)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    return bitmaps != nullptr ? bitmaps->AddDot({x, y}, number) : 0;
}

int KhbvUnsetBitmapPos(KhbvContext* context, int32_t number, int32_t x, int32_t y)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    return bitmaps != nullptr ? bitmaps->RemoveDot({x, y}, number) : 0;
}

int KhbvUnsetAllBitmapPos(KhbvContext* context, int32_t number)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    if (bitmaps == nullptr)
        return 0;
    bitmaps->RemoveAllDots(number);
    return 1;
}

int KhbvShowBitmap(KhbvContext* context, int32_t number, int on)
{
    const KhbvBusyScope held(context);
    KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    if (bitmaps == nullptr)
        return 0;
    // The flag changes before the drawing below, so that the hidden pictures are left out when
    // their area is painted again.
    bitmaps->SetShown(on, number);
    KgeoBox box;
    // When switching on, the box is not even asked for: nothing is painted here, and only the host
    // is told.
    if (on == 0 && bitmaps->DotsBox(box, number) != 0)
        context->DrawCanvas(context->MainCanvas(), &box);
    context->RaiseCanvasUpdated();
    return 1;
}

void KhbvSetBitmapAtCenter(KhbvContext* context, int on)
{
    const KhbvBusyScope held(context);
    if (KhbvBitmapMgr* bitmaps = BitmapsOf(context))
        bitmaps->centred = on;
}

int KhbvIsBitmapAtCenter(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    const KhbvBitmapMgr* bitmaps = BitmapsOf(context);
    // A 0 can also mean that the overlays are not made yet, not just that points are corners.
    return bitmaps != nullptr ? bitmaps->centred : 0;
}

}  // extern "C"
