// A DC's drawing sent to its sink: the same guards as the raster calls (no pen, no brush, too few points,
// an empty box draw nothing), the clip the raster calls would use, and the corners sorted.
#include "platform/gdi/gdi_draw_sink.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"

namespace {

std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A rectangle given by origin and a signed size, as a half-open rectangle.
GdiRect Sorted(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace

GdiRect GdiDC::SinkClip() const
{
    const GdiRect page{0, 0, sink_->Width(), sink_->Height()};
    const GdiRect limit = hasBounds_ ? bounds_.Intersect(page) : page;
    return hasClip_ ? clip_.Intersect(limit) : limit;
}

void GdiDC::SinkPolyline(const GdiPoint* points, int count)
{
    if (pen_ == nullptr || points == nullptr || count < 2)
        return;
    const GdiRect clip = SinkClip();
    if (!clip.IsEmpty())
        sink_->Polyline(*this, clip, points, count);
}

void GdiDC::SinkRectangle(int left, int top, int right, int bottom)
{
    const GdiRect box = Sorted(left, top, right, bottom);
    const GdiRect clip = SinkClip();
    if (!box.IsEmpty() && !clip.IsEmpty() && (pen_ != nullptr || brush_ != nullptr))
        sink_->Rectangle(*this, clip, box);
}

void GdiDC::SinkPolygon(const GdiPoint* points, int count)
{
    if (points == nullptr || count < 2 || (pen_ == nullptr && (brush_ == nullptr || count < 3)))
        return;
    const GdiRect clip = SinkClip();
    if (!clip.IsEmpty())
        sink_->Polygon(*this, clip, points, count);
}

void GdiDC::SinkPaintRegion(const GdiPoint* points, int count, GdiFillRule rule)
{
    if (points == nullptr || count < 3 || brush_ == nullptr)
        return;
    const GdiRect clip = SinkClip();
    if (!clip.IsEmpty())
        sink_->PaintRegion(*this, clip, points, count, rule);
}

void GdiDC::SinkEllipse(int left, int top, int right, int bottom, bool fill)
{
    const GdiRect box = Sorted(left, top, right, bottom);
    const GdiRect clip = SinkClip();
    if (box.IsEmpty() || clip.IsEmpty() || (pen_ == nullptr && !fill))
        return;
    sink_->Ellipse(*this, clip, box, fill);
}

void GdiDC::SinkPatBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    const GdiRect area = GdiRectOfSize(x, y, width, height);
    const GdiRect clip = SinkClip();
    if (!area.Intersect(clip).IsEmpty())
        sink_->PatBlt(*this, clip, area, rop);
}

void GdiDC::SinkBitBlt(int x, int y, int width, int height, const GdiSurface& source, int sx, int sy,
                       std::uint32_t rop)
{
    const std::int64_t shiftX = std::int64_t{sx} - x;
    const std::int64_t shiftY = std::int64_t{sy} - y;
    // Only where the source has pixels: page pixel (px, py) reads (px + shiftX, py + shiftY).
    const GdiRect fromSource{Clamp32(-shiftX), Clamp32(-shiftY), Clamp32(source.Width() - shiftX),
                             Clamp32(source.Height() - shiftY)};
    const GdiRect area = GdiRectOfSize(x, y, width, height).Intersect(fromSource);
    const GdiRect clip = SinkClip();
    if (!area.Intersect(clip).IsEmpty())
        sink_->BitBlt(*this, clip, area, source, shiftX, shiftY, rop);
}

void GdiDC::SinkTextOut(int x, int y, const char* text, int length)
{
    if (font_ == nullptr || text == nullptr || length <= 0)
        return;
    const GdiRect clip = SinkClip();
    if (!clip.IsEmpty())
        sink_->Text(*this, clip, x, y, text, length);
}
