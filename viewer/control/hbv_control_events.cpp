// The control's ten events: the core's callbacks (registered in OnCreate) call these, and each fires its
// event with typed arguments to every connected sink, synchronously. Texts become strings in the thread
// code page, a file path in the file-system encoding; the window handle is the canvas window's, 0 when there is none.
#include "viewer/control/hbv_control.h"

#include "viewer/control/hbv_ids.h"

namespace {

ComVariant textArg(const char* text)
{
    return ComVariantTakeString(ComStringFromBytes(text ? text : "", ComThreadCodePage()));
}

} // namespace

void HbvControl::fireEvent(ComDispId event, ComVariant* args, std::uint32_t count)
{
    // A sink may release the host's last reference while it runs.
    AddRef();
    events_.Fire(event, args, count);
    for (std::uint32_t i = 0; i < count; ++i)
        ComVariantClear(&args[i]);
    Release();
}

void HbvControl::FireOutputStrChange(const char* text)
{
    ComVariant args[] = {textArg(text)};
    fireEvent(kHbvEventOutputStrChange, args, 1);
}

void HbvControl::FireOutputStrChangeByFile(const char* file)
{
    ComVariant args[] = {ComVariantTakeString(ComStringFromPath(file ? file : ""))};
    fireEvent(kHbvEventOutputStrChangeByFile, args, 1);
}

void HbvControl::FireCompSelected(const char* reference)
{
    ComVariant args[] = {textArg(reference)};
    fireEvent(kHbvEventCompSelected, args, 1);
}

void HbvControl::FirePinSelected(const char* pin)
{
    ComVariant args[] = {textArg(pin)};
    fireEvent(kHbvEventPinSelected, args, 1);
}

void HbvControl::FireEndExpose(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    ComVariant args[] = {ComVariantFromLong(static_cast<std::int32_t>(canvasHandle_)), ComVariantFromLong(x1),
                         ComVariantFromLong(y1), ComVariantFromLong(x2), ComVariantFromLong(y2)};
    fireEvent(kHbvEventEndExpose, args, 5);
}

void HbvControl::FireCanvasUpdated()
{
    ComVariant args[] = {ComVariantFromLong(static_cast<std::int32_t>(canvasHandle_))};
    fireEvent(kHbvEventCanvasUpdated, args, 1);
}

void HbvControl::FireButtonUp(std::int32_t x, std::int32_t y, std::int32_t button, const char* info)
{
    ComVariant args[] = {ComVariantFromLong(static_cast<std::int32_t>(canvasHandle_)), ComVariantFromLong(x),
                         ComVariantFromLong(y), ComVariantFromLong(button), textArg(info)};
    fireEvent(kHbvEventButtonUp, args, 5);
}

void HbvControl::FireDoubleClicked(std::int32_t x, std::int32_t y, std::int32_t button, const char* info)
{
    ComVariant args[] = {ComVariantFromLong(static_cast<std::int32_t>(canvasHandle_)), ComVariantFromLong(x),
                         ComVariantFromLong(y), ComVariantFromLong(button), textArg(info)};
    fireEvent(kHbvEventDoubleClicked, args, 5);
}

void HbvControl::FireSelPinUpdated()
{
    fireEvent(kHbvEventSelPinUpdated, nullptr, 0);
}

void HbvControl::FireRulerModeSwitched()
{
    fireEvent(kHbvEventRulerModeSwitched, nullptr, 0);
}
