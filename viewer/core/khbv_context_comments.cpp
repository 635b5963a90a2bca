// KhbvContextComments: see khbv_context_comments.h.
#include "viewer/core/khbv_context_comments.h"

#include "graphics/kgr_device.h"
#include "ui/kapp_app.h"
#include "viewer/core/khbv_context.h"

namespace {

// Draws, erases and hit-tests the comment texts held in the manager's store, on the main canvas's
// device or on the device the canvas drawing passes in. The drawing paths filter records through
// Drawable, build the text with TextOf and work inside a batch with the Japanese font, putting
// font 0 back before the batch ends. Erasing is the same drawing in another colour, so a record
// must be erased before its text or position changes.
bool Drawable(const KcamMsgDBPrim& record)
{
    return record.Deleted() == 0 && record.Shown() != 0 && record.Text() != nullptr;
}

}  // namespace

KhbvContextComments& KhbvContext::Comments()
{
    // Made on first use; later calls return the same object, so the shown switch and the store
    // last from call to call.
    if (!comments_)
        comments_ = std::make_unique<KhbvContextComments>(*this);
    return *comments_;
}

KgrDevice* KhbvContextComments::MainDevice() const
{
    KAppCanvas* canvas = context_.MainCanvas();
    return canvas != nullptr ? canvas->device : nullptr;
}

KgeoVectorText KhbvContextComments::TextOf(const KcamMsgDBPrim& record, KgrDevice& device) const
{
    KgeoVectorText text;
    text.SetString(record.Text() != nullptr ? record.Text() : "");
    text.characterWidth = 100;
    text.characterHeight = 200;
    if (record.Position() != nullptr) {
        text.origin = *record.Position();
    } else {
        // The middle of the window is found in pixels and then turned into data units, so the text
        // lands in the centre at any zoom. Edges 100 and 501 give 100 + 401 / 2 = 300.
        const KgeoBox& window = device.WindowBox();
        KgeoPoint centre{window.x1 + (window.x2 - window.x1) / 2, window.y1 + (window.y2 - window.y1) / 2};
        device.InverseTransformPoint(&text.origin, centre);
    }
    return text;
}

void KhbvContextComments::Draw(KgrDevice& device, const KcamMsgDBPrim& record) const
{
    const KgeoVectorText text = TextOf(record, device);
    device.DrawText(text);
}

void KhbvContextComments::DrawOn(KgrDevice& device)
{
    if (shown == 0)
        return;
    device.BeginBatch();
    device.SetColor(context_.printing != 0 ? 0xffff : 1);
    device.SetFillPattern(0);
    device.SelectFont(context_.japaneseFont);
    for (KChainIterator it(manager_.Store().Records()); it.Current() != nullptr; it.Step()) {
        const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
        if (Drawable(*record))
            Draw(device, *record);
    }
    device.SelectFont(0);
    device.EndBatch();
}

void KhbvContextComments::Paint(std::int32_t number, int colour)
{
    KgrDevice* device = MainDevice();
    // A record already marked deleted or hidden fails Drawable and is not painted in either
    // colour, so erase it before marking it.
    const KcamMsgDBPrim* record = number == -1 ? &preview_ : manager_.Store().Find(number);
    if (device == nullptr || record == nullptr || shown == 0 || !Drawable(*record))
        return;
    device->BeginBatch();
    device->SetColor(colour);
    device->SetFillPattern(0);
    device->SelectFont(context_.japaneseFont);
    Draw(*device, *record);
    device->SelectFont(0);
    device->EndBatch();
}

void KhbvContextComments::PaintAll(int colour)
{
    KgrDevice* device = MainDevice();
    if (device == nullptr || shown == 0)
        return;
    device->BeginBatch();
    device->SetColor(colour);
    device->SetFillPattern(0);
    device->SelectFont(context_.japaneseFont);
    for (KChainIterator it(manager_.Store().Records()); it.Current() != nullptr; it.Step()) {
        const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
        if (Drawable(*record))
            Draw(*device, *record);
    }
    device->SelectFont(0);
    device->EndBatch();
}

int KhbvContextComments::FindAt(const KgeoPoint& point, int after)
{
    KgrDevice* device = MainDevice();
    if (device == nullptr || shown == 0)
        return -1;
    int index = 0;
    // The index counts skipped records too, so a result can go back in as `after` to reach the
    // next comment under the same point: with 2, testing starts at position 3.
    for (KChainIterator it(manager_.Store().Records()); it.Current() != nullptr; it.Step(), ++index) {
        const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
        // A comment without a position is drawn in the window's centre but cannot be picked here.
        if (index <= after || !Drawable(*record) || record->Position() == nullptr)
            continue;
        KgeoBoxRep box;
        TextOf(*record, *device).BoundingBox(&box);
        if (point.x >= box.x1 && point.x <= box.x2 && point.y >= box.y1 && point.y <= box.y2)
            return index;
    }
    return -1;
}
