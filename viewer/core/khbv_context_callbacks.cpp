// The viewer context's calls to its host: see khbv_context.h and api/khbv_api.h.
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_bitmap_mgr.h"

#include <algorithm>

void KhbvContext::RaiseOutputText(const char* text) const
{
    if (callbacks.outputText != nullptr)
        callbacks.outputText(text, userValue);
}

void KhbvContext::RaiseOutputFile() const
{
    if (callbacks.outputFile != nullptr)
        callbacks.outputFile(temporaryFile_.c_str(), userValue);
}

void KhbvContext::RaiseCompSelected(const char* reference) const
{
    if (callbacks.compSelected != nullptr)
        callbacks.compSelected(reference, userValue);
}

void KhbvContext::RaisePinSelected(const char* pin) const
{
    if (callbacks.pinSelected != nullptr)
        callbacks.pinSelected(pin, userValue);
}

void KhbvContext::RaiseButtonUp(const KgeoPoint& point, int button, const char* text) const
{
    if (callbacks.buttonUp != nullptr)
        callbacks.buttonUp(point.x, point.y, button, text, userValue);
}

void KhbvContext::RaiseDoubleClicked(const KgeoPoint& point, int button, const char* text) const
{
    if (callbacks.doubleClicked != nullptr)
        callbacks.doubleClicked(point.x, point.y, button, text, userValue);
}

void KhbvContext::RaiseRulerModeSwitched() const
{
    if (callbacks.rulerModeSwitched != nullptr)
        callbacks.rulerModeSwitched(userValue);
}

void KhbvContext::RaiseSelPinUpdated() const
{
    if (callbacks.selPinUpdated != nullptr)
        callbacks.selPinUpdated(userValue);
}

// Only while data is open and no page is being printed.
void KhbvContext::RaiseCanvasUpdated() const
{
    if (callbacks.canvasUpdated != nullptr && IsDataOpen() && printing == 0)
        callbacks.canvasUpdated(userValue);
}

// The placed pictures lie on the window above its buffers, so an expose that repainted from the buffers
// took them away: they are drawn again first. Then the host hears of the box outside drawing (no transform
// pushed), its corners sorted.
std::int32_t KhbvContext::ReportEndExpose(KgrDevice* device, const KgeoBox& box) const
{
    const std::int32_t drawn = bitmaps != nullptr ? bitmaps->Draw(device) : 0;
    if (callbacks.endExpose == nullptr)
        return drawn;
    const std::int32_t corners[4] = {std::min(box.x1, box.x2), std::min(box.y1, box.y2), std::max(box.x1, box.x2),
                                     std::max(box.y1, box.y2)};
    return callbacks.endExpose(corners, userValue);
}
