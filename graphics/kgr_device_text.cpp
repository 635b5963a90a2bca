// The device's texts and display keys: texts go to the current font (the default vector font when none is
// selected); display keys replay the context's display list inside a batch.
#include <cmath>
#include <mutex>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_batch.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_font.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Texts of devices drawing beside each other take turns where they touch what the process shares: the
// drawing modes of framed texts, raster fonts, the fonts of the process-wide font table and a font the
// devices share. A device's own vector font reads its glyphs into its thread's glyph buffer (an outline
// font's encoding switched under the font data's reading lock) and gathers strokes in a buffer of its own
// call: its texts take no turn.
std::unique_lock<std::mutex> TextTurn(bool needed)
{
    static std::mutex turn;
    return needed ? std::unique_lock<std::mutex>(turn) : std::unique_lock<std::mutex>();
}

// A vector text rebuilt from a text record: origin, metrics, frames, font numbers and string, with the
// alignment that places its box where the record's aligned origin says.
KgeoVectorText TextOfRecord(const KgrText& r)
{
    const std::int64_t dx = std::int64_t{r.originX} - r.alignedX, dy = std::int64_t{r.originY} - r.alignedY;
    const std::uint8_t horizontal = dx == 0 ? 0 : 2 * dx == r.boxWidth ? 1 : 2;
    const std::uint8_t vertical = dy == 0 ? 0 : 2 * dy == r.boxHeight ? 4 : 8;
    KgeoVectorText text({r.originX, r.originY}, r.String(), r.charWidth, r.charHeight, r.spacing, r.penWidth,
                        static_cast<std::uint8_t>(horizontal | vertical), 0, r.lineGap,
                        static_cast<std::uint8_t>(r.frame1 | r.frame2), r.margin1, r.margin2,
                        static_cast<std::uint16_t>(r.fontNumber), static_cast<std::uint16_t>(r.wideFontNumber));
    text.mirrorFlags = static_cast<std::uint8_t>(r.mirror & 3);
    text.angle = r.angle / 100000.0 * kPi / 180.0;
    return text;
}

}  // namespace

KgrFont* KgrDevice::DefaultFont()
{
    if (defaultFont_ == nullptr)
        defaultFont_ = std::make_unique<KgrVectorFont>(nullptr, nullptr);
    if (defaultFontRealized_ == 0) {
        defaultFontRealized_ = 1;
        defaultFont_->Realize();   // a font whose files do not open still lays texts out (drawing nothing)
    }
    return defaultFont_.get();
}

void KgrDevice::DrawText(const KgeoText& text)
{
    KgrFont* font = currentFont_ != nullptr ? currentFont_ : DefaultFont();
    const bool framed = (text.frameFlags & 3) != 0;
    if (font->IsRaster() == 0 && !framed) {
        KgrBatch batch(this);
        DrawTextRecord(KgrText(text, coordinateShift_));
        return;
    }
    const auto myTurn = TextTurn(besideOthers_);
    KgrBatch batch(this);
    if (framed || (text.angle == 0.0 && text.mirrorFlags == 0)) {
        font->DrawText(this, text);
        return;
    }
    KgeoAffine turn;
    turn.RotateAbout(text.origin, text.angle);
    KgeoAffine top, composed;
    TopTransform(&top);
    KgeoComposeAffine(&composed, top, turn);
    PushTransform(composed);
    font->DrawText(this, text);
    KgeoAffine popped;
    PopTransform(&popped);
}

void KgrDevice::DrawTextRecord(const KgrText& record)
{
    KgrFont* font = record.fontNumber != 0 || currentFont_ == nullptr ? DefaultFont() : currentFont_;
    if ((font->IsRaster() == 0 && record.frame1 != 0) || record.frame2 != 0) {
        KgrBatch batch(this);
        DrawText(TextOfRecord(record));
        return;
    }
    const bool ownFont = font == defaultFont_.get() && record.fontNumber == 0 && record.wideFontNumber == 0;
    const auto myTurn = TextTurn(besideOthers_ && !ownFont);
    KgrBatch batch(this);
    if (record.angle == 0 && record.mirror == 0) {
        font->DrawTextRecord(this, record);
        return;
    }
    const KgeoPoint origin{record.originX, record.originY};
    KgeoAffine place;
    if (record.mirror == 1)
        place.MirrorX(origin.x);
    else if (record.mirror == 2)
        place.MirrorY(origin.y);
    else if (record.mirror == 3)
        place.RotateAbout(origin, kPi);
    if (record.angle != 0)
        place.RotateAbout(origin, record.angle / 100000.0 * kPi / 180.0);
    KgeoAffine top, composed;
    TopTransform(&top);
    KgeoComposeAffine(&composed, top, place);
    PushTransform(composed);
    font->DrawTextRecord(this, record);
    KgeoAffine popped;
    PopTransform(&popped);
}

void KgrDevice::SetReplayBox(const KgeoBox* box)
{
    hasReplayBox_ = box != nullptr;
    if (box != nullptr)
        replayBox_ = *box;
}

int KgrDevice::DrawDisplayKey(int key)
{
    BeginBatch();
    if (context_ != nullptr && context_->DisplayList() != nullptr)
        context_->DisplayList()->DrawKey(this, key, ReplayBox());
    return EndBatch();
}

int KgrDevice::DrawDisplayKey2(int key1, int key2)
{
    BeginBatch();
    if (context_ != nullptr && context_->DisplayList() != nullptr)
        context_->DisplayList()->DrawTwoKeys(this, key1, key2, ReplayBox());
    return EndBatch();
}

void KgrDevice::DrawDisplayKey2InBox(int key1, int key2, const KgeoBox& box)
{
    KgrBatch batch(this);
    if (context_ != nullptr && context_->DisplayList() != nullptr)
        context_->DisplayList()->DrawTwoKeys(this, key1, key2, box);
}

int KgrDevice::DrawDisplayKey3(int key1, int key2, int key3)
{
    BeginBatch();
    if (context_ != nullptr && context_->DisplayList() != nullptr)
        context_->DisplayList()->DrawThreeKeys(this, key1, key2, key3, ReplayBox());
    return EndBatch();
}
