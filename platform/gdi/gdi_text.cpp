// Text output of a DC: the selected font's glyphs at a baseline.
#include <algorithm>
#include <utility>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_painter.h"

// Measures text in the selected font and draws it at a baseline. TextOut hands the call to the
// sink when there is one; otherwise it fills the background box in opaque mode, sized by
// TextExtent, and then draws the glyphs over it.
GdiSize GdiDC::TextExtent(const char* text, int length) const
{
    if (font_ == nullptr || text == nullptr || length <= 0)
        return {};
    return {font_->TextWidth(text, length), font_->Height()};
}

void GdiDC::TextOut(int x, int y, const char* text, int length)
{
    if (sink_ != nullptr)
        return SinkTextOut(x, y, text, length);
    if (surface_ == nullptr || font_ == nullptr || text == nullptr || length <= 0)
        return;
    const GdiRect clip = EffectiveClip();
    if (bkMode_ == GdiBkMode::Opaque) {
        const GdiSize size = TextExtent(text, length);
        // Edges are summed in 64 bits and clamped: x = 2147483647 with cx = 10 gives right =
        // 2147483647, not a wrapped negative.
        auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
        const GdiRect box = GdiRect{x, clamp(std::int64_t{y} - font_->Ascent()), clamp(std::int64_t{x} + size.cx),
                                    clamp(std::int64_t{y} + font_->Descent())}
                                .Intersect(clip);
        // CopyPen stands while the background is painted; the caller's mode returns afterwards.
        const GdiRop2 rop = std::exchange(rop2_, GdiRop2::CopyPen);
        Painter back(*this, bkColour_);
        for (int row = box.top; row < box.bottom; ++row)
            back.Span(row, box.left, box.right);
        rop2_ = rop;
    }
    font_->Draw(*surface_, clip, x, y, text, length, textColour_);
}
