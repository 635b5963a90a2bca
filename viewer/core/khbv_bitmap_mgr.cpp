// The host's pictures on the canvas: see khbv_bitmap_mgr.h.
#include "viewer/core/khbv_bitmap_mgr.h"

#include "graphics/kgr_canvas.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_peer.h"

#include <algorithm>

namespace {

// Loads picture files as toolkit bitmaps, records where they are placed in world coordinates, and
// blits the shown placements into a window. A bitmap number indexes bitmaps_, which no method here
// shrinks, so the range check AddDot makes when storing a placement keeps holding. Drawing goes
// from DrawDots to DrawDot, which transforms the point afresh each time, so a change of view needs
// no update of the stored placements.
bool Selects(const KhbvBitmapDot& dot, int number) { return number < 0 || dot.number == number; }

// A toolkit bitmap with the picture of the file, or null (nothing kept) when it cannot be loaded.
KtkBitmap* LoadPicture(const char* path)
{
    KtkBitmap* bitmap = KtkNewBitmap();
    if (bitmap == nullptr)
        return nullptr;
    // A nonzero result from Load is not enough: the data and its picture must exist too, or
    // ImageOf would return null for a number that was handed out.
    if (bitmap->Load(path, 0, 0, nullptr, nullptr) == 0 || bitmap->GetData() == nullptr ||
        bitmap->GetData()->Picture() == nullptr) {
        bitmap->DeleteSelf();
        return nullptr;
    }
    return bitmap;
}

const GdiSurface* PictureOf(const KtkBitmap* bitmap)
{
    return bitmap != nullptr && bitmap->GetData() != nullptr ? bitmap->GetData()->Picture() : nullptr;
}

}  // namespace

// A 5 by 4 image centred on device pixel (100, 50) gets its corner at (98, 48), because 5 / 2
// gives 2.
KgeoPoint KhbvBitmapDotPosition(const KhbvBitmapDot& dot, const KgeoPoint& imageSize, const KgrDevice& device,
                                int centred)
{
    KgeoPoint at;
    device.TransformPoint(&at, KgeoPoint{dot.x, dot.y});
    if (centred != 0) {
        at.x -= imageSize.x / 2;
        at.y -= imageSize.y / 2;
    }
    return at;
}

KhbvBitmapMgr::KhbvBitmapMgr(KgrDevice* device) : device_(device) {}

KhbvBitmapMgr::~KhbvBitmapMgr()
{
    for (const Pictures& pair : bitmaps_) {
        pair.image->DeleteSelf();
        if (pair.mask != nullptr)
            pair.mask->DeleteSelf();
    }
}

int KhbvBitmapMgr::LoadBitmap(const char* imagePath, const char* maskPath)
{
    if (imagePath == nullptr)
        return -1;
    KtkBitmap* image = LoadPicture(imagePath);
    if (image == nullptr)
        return -1;
    KtkBitmap* mask = nullptr;
    // An empty path means no mask, but a mask that fails to load fails the whole call, and the
    // image is released so that no number refers to half a pair.
    if (maskPath != nullptr && maskPath[0] != '\0') {
        mask = LoadPicture(maskPath);
        if (mask == nullptr) {
            image->DeleteSelf();
            return -1;
        }
    }
    bitmaps_.push_back({image, mask});
    return static_cast<int>(bitmaps_.size()) - 1;
}

const GdiSurface* KhbvBitmapMgr::ImageOf(int number) const
{
    return number >= 0 && number < BitmapCount() ? PictureOf(bitmaps_[static_cast<std::size_t>(number)].image) : nullptr;
}

const GdiSurface* KhbvBitmapMgr::MaskOf(int number) const
{
    return number >= 0 && number < BitmapCount() ? PictureOf(bitmaps_[static_cast<std::size_t>(number)].mask) : nullptr;
}

int KhbvBitmapMgr::AddDot(const KgeoPoint& point, int number)
{
    if (number < 0 || number >= BitmapCount() || FindDot(point, number) != nullptr)
        return 0;
    dots_.push_back({number, point.x, point.y, 1});
    return 1;
}

// The pointer refers into dots_, so adding or removing placements can invalidate it.
const KhbvBitmapDot* KhbvBitmapMgr::FindDot(const KgeoPoint& point, int number) const
{
    const auto found = std::find_if(dots_.begin(), dots_.end(), [&](const KhbvBitmapDot& dot) {
        return dot.number == number && dot.x == point.x && dot.y == point.y;
    });
    return found != dots_.end() ? &*found : nullptr;
}

int KhbvBitmapMgr::RemoveDot(const KgeoPoint& point, int number)
{
    const KhbvBitmapDot* dot = FindDot(point, number);
    if (dot == nullptr)
        return 0;
    // The distance from data() turns the pointer back into an index; the remaining placements keep
    // their order, which is the drawing order.
    dots_.erase(dots_.begin() + (dot - dots_.data()));
    return 1;
}

void KhbvBitmapMgr::RemoveAllDots(int number)
{
    std::erase_if(dots_, [number](const KhbvBitmapDot& dot) { return Selects(dot, number); });
}

void KhbvBitmapMgr::SetShown(int shown, int number)
{
    for (KhbvBitmapDot& dot : dots_) {
        if (Selects(dot, number))
            dot.shown = shown;
    }
}

// Works in pixels first, then maps back to the world: a 40 by 20 picture centred on pixel (100,
// 50) covers (80, 40) to (120, 60) before the inverse transform. Hidden placements count too, and
// box is left untouched when 0 is returned.
int KhbvBitmapMgr::DotBox(const KgeoPoint& point, int number, KgeoBox& box) const
{
    const KhbvBitmapDot* dot = FindDot(point, number);
    const GdiSurface* image = dot != nullptr ? ImageOf(number) : nullptr;
    if (image == nullptr || device_ == nullptr)
        return 0;
    const int w = image->Width();
    const int h = image->Height();
    KgeoPoint at;
    device_->TransformPoint(&at, point);
    const KgeoBox pixels = centred != 0 ? KgeoBox(at.x - (w >> 1), at.y - (h >> 1), at.x + (w >> 1), at.y + (h >> 1))
                                        : KgeoBox(at.x, at.y, at.x + w, at.y + h);
    device_->InverseTransformBox(&box, pixels);
    return 1;
}

int KhbvBitmapMgr::DotsBox(KgeoBox& box, int number) const
{
    int found = 0;
    box.Set(KgeoBoxRep{0, 0, 0, 0});
    for (const KhbvBitmapDot& dot : dots_) {
        KgeoBox one;
        if (!Selects(dot, number) || DotBox({dot.x, dot.y}, dot.number, one) == 0)
            continue;
        // The first box replaces the zero box instead of joining it, otherwise the union would
        // stretch to the origin.
        if (found++ == 0)
            box.Set(one);
        else
            box.Include(one);
    }
    return found;
}

int KhbvBitmapMgr::DrawDot(const KhbvBitmapDot& dot, KgrDevice* device) const
{
    KgrDevice* on = device != nullptr ? device : device_;
    if (dot.shown == 0 || on == nullptr)
        return 0;
    const GdiSurface* image = ImageOf(dot.number);
    KgrXWindow* window = on->AsWindow();
    KgrCanvas* canvas = window != nullptr ? window->Canvas() : nullptr;
    // The DC is requested only when there is an image to draw, so once it is obtained the code
    // runs through to EndDrawing.
    GdiDC* dc = canvas != nullptr && image != nullptr ? canvas->WindowDC() : nullptr;
    if (dc == nullptr)
        return 0;
    const int w = image->Width();
    const int h = image->Height();
    const KgeoPoint at = KhbvBitmapDotPosition(dot, {w, h}, *on, centred);
    // A monochrome picture blits its 1 bits as the background colour and its 0 bits as the text colour:
    // white and black, as the picture's own bits say.
    const GdiColor text = dc->SetTextColor(kGdiBlack);
    const GdiColor background = dc->SetBkColor(kGdiWhite);
    if (const GdiSurface* mask = MaskOf(dot.number)) {
        // For a window byte 0x5A, mask 0x00 leaves 0x5A and image 0xFF keeps it, while mask 0xFF
        // gives 0xFF and image 0x30 then turns it into 0x30. The OR must come first.
        dc->BitBlt(at.x, at.y, w, h, *mask, 0, 0, kGdiSrcPaint);
        dc->BitBlt(at.x, at.y, w, h, *image, 0, 0, kGdiSrcAnd);
    } else {
        dc->BitBlt(at.x, at.y, w, h, *image, 0, 0, kGdiSrcCopy);
    }
    dc->SetBkColor(background);
    dc->SetTextColor(text);
    canvas->EndDrawing();
    return 1;
}

int KhbvBitmapMgr::DrawDots(int number, KgrDevice* device) const
{
    int drawn = 0;
    for (const KhbvBitmapDot& dot : dots_) {
        if (Selects(dot, number))
            drawn |= DrawDot(dot, device);
    }
    // Tells whether at least one placement was blitted; it is not a count.
    return drawn;
}
