// KhbvContext: the highlight lists of picks, searches, selected pins, the information box and the picked
// comment. They live in the graphics context's display list under first key 2 and are drawn in colour 152
// over the picture; drawing them again in colour 154 takes them away and restores what lay below.
#include "viewer/core/khbv_context.h"

#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "ui/kapp_app.h"

namespace {

constexpr int kHighlightColour = 152;
constexpr int kEraseColour = 154;

// Lists 5 and 6 hold texts, drawn in the context's Japanese font.
void ReplayHighlightLists(KgrDevice& device, int colour, std::uint16_t font)
{
    device.SetColor(colour);
    device.SetFillPattern(0);
    for (const int type : {1, 2, 3})
        device.DrawDisplayKey2(2, type);
    device.SelectFont(font);
    for (const int type : {5, 6})
        device.DrawDisplayKey2(2, type);
    device.SelectFont(0);
}

}  // namespace

void KhbvContext::ClearHighlightLists()
{
    KAppCanvas* canvas = MainCanvas();
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    KgrDisplayList* list = GraphicsContext() != nullptr ? GraphicsContext()->DisplayList() : nullptr;
    if (device != nullptr && list != nullptr) {
        device->BeginBatch();
        ReplayHighlightLists(*device, kEraseColour, japaneseFont);
        device->EndBatch();
    }
    for (const int type : kHighlightTypes) {
        if (list != nullptr)
            list->RemoveKey2(2, type);
        ClearHighlight(type);
    }
}

// The information box's stored corner is the one at the upper left on the screen; with a mirrored view
// the box extends the other way in data units.
int KhbvContext::InfoBoxArea(const KgrDevice& device, KgeoBox* area) const
{
    if (infoShown == 0)
        return 0;
    const std::int32_t width = device.InverseTransformLength(infoSize.x);
    const std::int32_t height = device.InverseTransformLength(infoSize.y);
    const KgeoPoint corner{flipX != 0 ? infoPosition.x - width : infoPosition.x + width,
                           flipY != 0 ? infoPosition.y + height : infoPosition.y - height};
    *area = KgeoBox(infoPosition, corner);
    return 1;
}

void KhbvContext::HideInfoBox(KAppCanvas* canvas)
{
    KgeoBox area;
    const bool shown = canvas != nullptr && canvas->device != nullptr && InfoBoxArea(*canvas->device, &area) != 0;
    infoShown = 0;
    if (shown)
        DrawCanvas(canvas, &area);
}

void KhbvContext::DrawHighlights(KAppCanvas* canvas)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || GraphicsContext() == nullptr || GraphicsContext()->DisplayList() == nullptr)
        return;
    if (KgeoBox area; InfoBoxArea(*device, &area) != 0) {
        device->BeginBatch();
        device->SetColor(0);
        device->SetFillPattern(1);
        device->DrawWorldBox(area);
        device->EndBatch();
    }
    device->BeginBatch();
    ReplayHighlightLists(*device, kHighlightColour, japaneseFont);
    device->EndBatch();
}

void KhbvContext::EraseHighlights(KAppCanvas* canvas)
{
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || GraphicsContext() == nullptr || GraphicsContext()->DisplayList() == nullptr)
        return;
    device->BeginBatch();
    ReplayHighlightLists(*device, kEraseColour, japaneseFont);
    device->EndBatch();
}
