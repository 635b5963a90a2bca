// Blits: the ternary raster operations over a rectangle, from the DC's brush (PatBlt) or from a source
// surface (BitBlt). Any code is evaluated from its truth table (bits 16-23); the common codes take shorter
// paths with the same result.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_dc.h"

namespace {

// The truth-table evaluation of one ternary code on 24-bit (or 1-bit) values.
std::uint32_t Rop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d, std::uint32_t mask)
{
    // These cases return the same value as the table walk below would, without its eight steps;
    // any other code falls through to the walk.
    switch (rop) {
    case kGdiSrcCopy:
        return s & mask;
    case kGdiSrcAnd:
        return s & d & mask;
    case kGdiSrcPaint:
        return (s | d) & mask;
    case kGdiSrcInvert:
        return (s ^ d) & mask;
    case kGdiPatCopy:
        return p & mask;
    default:
        break;
    }
    // The table has one result bit for each combination of pattern, source and destination bits.
    // With a table of 0xCC, bits 2, 3, 6 and 7 are set, which are the indexes with k & 2, so the
    // result is s whatever p and d hold.
    const std::uint32_t table = rop >> 16 & 0xFF;
    std::uint32_t out = 0;
    for (int k = 0; k < 8; ++k) {
        if ((table >> k & 1) == 0)
            continue;
        // Index k stands for one combination: bit 2 is the pattern, bit 1 the source, bit 0 the
        // destination. The term has ones where the three inputs match k, for all pixel bits at
        // once.
        out |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    // The complements above set bits beyond the pixel's width; without the mask a mono pixel could
    // be stored as something other than 0 or 1.
    return out & mask;
}

}  // namespace

void GdiDC::PatBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    // A sink takes the whole call, with the rectangle as given and not yet clipped; the surface is
    // then left alone, even if there is one.
    if (sink_ != nullptr)
        return SinkPatBlt(x, y, width, height, rop);
    if (surface_ == nullptr)
        return;
    // The loops below check no bounds, so the rectangle must be cut here before a row is touched.
    const GdiRect area = GdiRectOfSize(x, y, width, height).Intersect(EffectiveClip());
    if (area.IsEmpty())
        return;
    const bool mono = surface_->IsMono();
    const std::uint32_t mask = mono ? 1u : 0xFFFFFFu;
    // The pattern is looked up by destination pixel and brush origin, not by the rectangle's
    // corner, so neighbouring rectangles continue one pattern. Without a brush the pattern reads
    // as 0.
    auto patternAt = [&](int px, int py) -> std::uint32_t {
        if (brush_ == nullptr)
            return 0;
        GdiColor c = brush_->Colour();
        if (brush_->IsPattern())
            c = brush_->PatternBit(px, py, brushOriginX_, brushOriginY_) ? bkColour_ : textColour_;
        return mono ? GdiSurface::MonoOf(c) : c;
    };
    for (int py = area.top; py < area.bottom; ++py) {
        for (int px = area.left; px < area.right; ++px) {
            if (mono) {
                std::uint8_t& d = surface_->Row1(py)[px];
                // There is no source here, so a code that depends on one sees it as 0.
                d = static_cast<std::uint8_t>(Rop3(rop, patternAt(px, py), 0, d, mask));
            } else {
                std::uint32_t& d = surface_->Row32(py)[px];
                d = Rop3(rop, patternAt(px, py), 0, d, mask);
            }
        }
    }
}

void GdiDC::BitBlt(int x, int y, int width, int height, const GdiSurface& source, int sx, int sy, std::uint32_t rop)
{
    if (sink_ != nullptr)
        return SinkBitBlt(x, y, width, height, source, sx, sy, rop);
    if (surface_ == nullptr)
        return;
    GdiRect area = GdiRectOfSize(x, y, width, height).Intersect(EffectiveClip());
    // The part whose source pixels exist: destination (px, py) reads source (px + shiftX, py + shiftY).
    const std::int64_t shiftX = std::int64_t{sx} - x;
    // The shifts are 64-bit because the difference of two ints can overflow an int.
    const std::int64_t shiftY = std::int64_t{sy} - y;
    // This is the source's rectangle moved into destination coordinates. With x = 10 and sx = 3
    // the shift is -7, so source column 0 lands on column 7. Destination pixels outside it stay
    // unchanged, whatever the code.
    const GdiRect fromSource = GdiRectOfSize(static_cast<int>(std::clamp<std::int64_t>(-shiftX, INT32_MIN, INT32_MAX)),
                                      static_cast<int>(std::clamp<std::int64_t>(-shiftY, INT32_MIN, INT32_MAX)),
                                      source.Width(), source.Height());
    area = area.Intersect(fromSource);
    if (area.IsEmpty())
        return;
    const bool mono = surface_->IsMono();
    const std::uint32_t mask = mono ? 1u : 0xFFFFFFu;
    const int w = area.right - area.left;
    // Source pixels in the destination's form. A blit within one surface reads from a copy taken first, so
    // that it sees the pixels as they were before it.
    std::unique_ptr<GdiSurface> staged;
    const GdiSurface* from = &source;
    std::int64_t fromX = shiftX, fromY = shiftY;
    if (&source == surface_) {
        // The copy covers only the clipped area, in the source's own format. If it can't be made,
        // nothing is drawn.
        staged = GdiSurface::Create(w, area.bottom - area.top, source.BitsPerPixel());
        if (!staged)
            return;
        for (int py = area.top; py < area.bottom; ++py) {
            for (int i = 0; i < w; ++i) {
                const int sxCol = static_cast<int>(area.left + i + shiftX);
                const int syRow = static_cast<int>(py + shiftY);
                if (source.IsMono())
                    staged->Row1(py - area.top)[i] = source.Row1(syRow)[sxCol];
                else
                    staged->Row32(py - area.top)[i] = source.Row32(syRow)[sxCol];
            }
        }
        from = staged.get();
        // The copy's pixel (0, 0) is the area's top left corner, so these shifts replace the
        // source's: with area.left = 20, sx0 below becomes 0.
        fromX = -area.left;
        fromY = -area.top;
    }
    const std::uint32_t fore = textColour_ & 0xFFFFFF, back = bkColour_ & 0xFFFFFF;
    // The row buffer is a member, so later blits reuse its storage. Values left from an earlier
    // row or blit don't matter, as a row that reads the buffer fills all w entries first.
    std::vector<std::uint32_t>& s = blitRow_;
    s.resize(static_cast<std::size_t>(w));
    for (int py = area.top; py < area.bottom; ++py) {
        const int syRow = static_cast<int>(py + fromY);
        const int sx0 = static_cast<int>(area.left + fromX);
        if (from->IsMono()) {
            const std::uint8_t* bits = from->Row1(syRow) + sx0;
            // A mono source on a colour surface is coloured by the DC: a set bit takes the
            // background colour, a clear bit the text colour.
            if (!mono && rop == kGdiSrcCopy) {
                std::uint32_t* d = surface_->Row32(py) + area.left;
                for (int i = 0; i < w; ++i)
                    d[i] = bits[i] ? back : fore;
                continue;
            }
            if (!mono && (rop == kGdiSrcAnd || rop == kGdiSrcPaint)) {   // how planes are composited
                std::uint32_t* d = surface_->Row32(py) + area.left;
                // With black text on a white background, AND keeps the pixel under a set bit and
                // blackens it under a clear one, while OR whitens it under a set bit and keeps it
                // under a clear one.
                if (rop == kGdiSrcAnd) {
                    for (int i = 0; i < w; ++i)
                        d[i] &= bits[i] ? back : fore;
                } else {
                    for (int i = 0; i < w; ++i)
                        d[i] |= bits[i] ? back : fore;
                }
                continue;
            }
            // Between two mono surfaces the bits pass unchanged and the DC's colours play no part.
            for (int i = 0; i < w; ++i)
                s[static_cast<std::size_t>(i)] = mono ? bits[i] : (bits[i] ? back : fore);
        } else {
            const std::uint32_t* colours = from->Row32(syRow) + sx0;
            if (!mono && rop == kGdiSrcCopy) {
                // memcpy needs ranges that don't overlap; for a blit within one surface, colours
                // points into the staged copy.
                std::memcpy(surface_->Row32(py) + area.left, colours, sizeof(std::uint32_t) * static_cast<std::size_t>(w));
                continue;
            }
            // Going from colour to mono, only an exact match with the background colour gives 1.
            // With a white background, 0xFFFFFF becomes 1 and 0xFEFEFE becomes 0.
            for (int i = 0; i < w; ++i)
                s[static_cast<std::size_t>(i)] = mono ? (colours[i] == back ? 1u : 0u) : colours[i];
        }
        // From a mono source only the invert code gets this far, since AND and OR were finished
        // above; from a colour source all three do.
        if (!mono && (rop == kGdiSrcAnd || rop == kGdiSrcPaint || rop == kGdiSrcInvert)) {
            std::uint32_t* d = surface_->Row32(py) + area.left;
            for (int i = 0; i < w; ++i) {
                const std::uint32_t v = s[static_cast<std::size_t>(i)];
                d[i] = rop == kGdiSrcAnd ? (d[i] & v) : rop == kGdiSrcPaint ? (d[i] | v) : ((d[i] ^ v) & 0xFFFFFF);
            }
            continue;
        }
        // What remains is every code on a mono surface, and on a colour one the codes without a
        // shorter path. The pattern is found as in PatBlt, by destination pixel, so both calls
        // line up.
        for (int i = 0; i < w; ++i) {
            const int px = area.left + i;
            std::uint32_t p = 0;
            if (brush_ != nullptr) {
                GdiColor c = brush_->Colour();
                if (brush_->IsPattern())
                    c = brush_->PatternBit(px, py, brushOriginX_, brushOriginY_) ? bkColour_ : textColour_;
                p = mono ? GdiSurface::MonoOf(c) : c;
            }
            if (mono) {
                std::uint8_t& d = surface_->Row1(py)[px];
                d = static_cast<std::uint8_t>(Rop3(rop, p, s[static_cast<std::size_t>(i)], d, mask));
            } else {
                std::uint32_t& d = surface_->Row32(py)[px];
                d = Rop3(rop, p, s[static_cast<std::size_t>(i)], d, mask);
            }
        }
    }
}
