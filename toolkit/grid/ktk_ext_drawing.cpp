// The drawing engine of the drawing widget's peers: contexts and the drawing bracket, the primitives, the
// pixel copies with their off-screen painting, and bitmaps.
#include "toolkit/grid/ktk_ext_drawing.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_string.h"
#include "toolkit/grid/ktk_grid_bitmaps.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_platform_fonts.h"
#include "toolkit/ktk_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// The dashes of the thin styled pens (on, off, ...), in pixels.
const std::vector<int>& dashesOf(int style)
{
    static const std::vector<int> none, dot{3, 3}, dash{18, 6}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case KtkLineDotted: return dot;
    case KtkLineDashed: return dash;
    case KtkLineDashDot: return dashDot;
    case KtkLineDashDotDot: return dashDotDot;
    default: return none;
    }
}

GdiRect rectOf(const KgeoBox& box) { return {box.x1, box.y1, box.x2, box.y2}; }

std::vector<GdiPoint> gdiPoints(const KgeoPoint* points, int count)
{
    std::vector<GdiPoint> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
    return out;
}

GdiRect clipOf(const GdiDC& dc)
{
    GdiRect bounds = dc.Surface()->Bounds();
    return dc.HasClipRect() ? bounds.Intersect(dc.ClipRect()) : bounds;
}

// A solid fill of a rectangle within the DC's clip, whatever its raster mode (clearing ignores it).
void fillSolid(GdiDC& dc, const GdiRect& box, GdiColor colour)
{
    const GdiRect area = box.Intersect(clipOf(dc));
    for (int y = area.top; y < area.bottom; ++y)
        GdiFillPixels(dc.Surface()->Row32(y) + area.left, area.right - area.left, colour);
}

// One pixel painted with the DC's brush and raster mode.
void brushPixel(GdiDC& dc, int x, int y, GdiColor penColour, bool usePen)
{
    GdiColor c = penColour;
    if (!usePen) {
        const GdiBrush* brush = dc.Brush();
        if (!brush)
            return;
        c = brush->IsPattern() ? (brush->PatternBit(x, y, 0, 0) ? dc.BkColor() : dc.TextColor()) : brush->Colour();
    }
    std::uint32_t& d = dc.Surface()->Row32(y)[x];
    d = dc.Rop2() == GdiRop2::XorPen ? (d ^ c) & 0xFFFFFF : c & 0xFFFFFF;
}

// The counter-clockwise turn (y up) from angle a to angle b, in (0, 2 pi].
double sweep(double a, double b)
{
    double d = std::fmod(b - a, 2 * std::numbers::pi);
    if (d <= 0)
        d += 2 * std::numbers::pi;
    return d;
}

}  // namespace

GdiColor KtkGdiColorOf(const KtkColor& color)
{
    int r = 0, g = 0, b = 0;
    color.GetRGB(r, g, b);
    return GdiRgb(static_cast<unsigned>(r / 257), static_cast<unsigned>(g / 257), static_cast<unsigned>(b / 257));
}

std::unique_ptr<GdiFont> KtkMakeGdiFont(const char* spec)
{
    GdiFontSpec font;
    const std::string text = spec ? spec : "";
    const std::size_t first = text.find('/');
    font.family = text.substr(0, first);
    if (first != std::string::npos) {
        const std::size_t second = text.find('/', first + 1);
        const long size = std::strtol(text.substr(first + 1, second - first - 1).c_str(), nullptr, 10);
        if (size > 0 && size <= 1000)
            font.pixelHeight = static_cast<int>(size);
        KString style(second == std::string::npos ? "" : text.c_str() + second + 1);
        style.ToLower();
        font.bold = style.Find("bold") >= 0;
        font.italic = style.Find("italic") >= 0;
    }
    font.charset = KGetMbCodeSet() == KMbCodeSetSjis ? GdiCharset::ShiftJis : GdiCharset::SingleByte;
    return GdiFont::Create(font);
}

// ---- contexts ----

// The context one drawing call works on: the bracket's as it stands, or the window's, prepared with the
// widget's settings for this call and restored after it. Empty (no context) when there is no window.
class KtkExtDrawing::Use {
public:
    explicit Use(KtkExtDrawing& engine) : engine_(engine)
    {
        engine.followWindowPixels();
        if (engine.bracket_) {
            context_ = &*engine.bracket_;
        } else if (GdiSurface* pixels = engine.window_->WindowPixels()) {
            own_.emplace(pixels);
            context_ = &*own_;
            engine.prepare(*context_);
        }
    }
    ~Use()
    {
        if (own_)
            engine_.restore(*own_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    explicit operator bool() const { return context_ != nullptr; }
    Context& operator*() const { return *context_; }
    GdiDC& dc() const { return context_->dc; }

private:
    KtkExtDrawing& engine_;
    std::optional<Context> own_;
    Context* context_ = nullptr;
};

KtkExtDrawing::KtkExtDrawing(KtkWidgetExt* widget, KtkExtWindow* window)
    : widget_(widget), window_(window), solidBrush_(GdiBrush::Solid(0)), halftoneBrush_(GdiBrush::Solid(0)),
      pen_(GdiPen::Solid(0))
{
    static const std::uint8_t halftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    halftoneBrush_ = GdiBrush::Pattern8x8(halftone);
}

KtkExtDrawing::~KtkExtDrawing() = default;

bool KtkExtDrawing::halftone() const { return widget_->GetHalftone() != 0; }

// The window's pixels may be replaced while a bracket is open (a scroll bar shown or hidden resizes the
// client area, and with it the surface): the bracket's context moves to the pixels the window has now.
void KtkExtDrawing::followWindowPixels()
{
    if (!bracket_ || offscreen_)
        return;
    GdiSurface* now = window_->WindowPixels();
    if (now == bracket_->dc.Surface())
        return;
    if (!now) {
        restore(*bracket_);
        bracket_.reset();
        return;
    }
    bracket_->dc.SelectSurface(now);
}

void KtkExtDrawing::changed(const GdiRect& box)
{
    if (!offscreen_)
        window_->PixelsChanged(box);
}

// The platform's raster font of the widget's font text, the one the toolkit measured the widget's text
// with; without one (a platform that draws no text) a font of our own made from the text.
const GdiFont* KtkExtDrawing::widgetFont()
{
    KtkFont* font = widget_->GetFont();
    const std::string spec = font ? font->GetSpec() : "";
    if (const GdiFont* platform = KtkGetPlatformFonts()->GetFont(spec.c_str()))
        return platform;
    auto found = fonts_.find(spec);
    if (found == fonts_.end())
        found = fonts_.emplace(spec, KtkMakeGdiFont(spec.c_str())).first;
    return found->second.get();
}

void KtkExtDrawing::rebuildTools()
{
    const GdiColor colour = KtkGdiColorOf(*widget_->GetForeground());
    solidBrush_ = GdiBrush::Solid(colour);
    const int width = widget_->GetLineWidth();
    const std::vector<int>& dashes = dashesOf(widget_->GetLineStyle());
    if (width > 1)
        pen_ = GdiPen::Geometric(colour, width, {});
    else if (dashes.empty())
        pen_ = GdiPen::Solid(colour);
    else
        pen_ = GdiPen::Geometric(colour, 1, dashes);
    font_ = widgetFont();
}

void KtkExtDrawing::prepare(Context& context)
{
    GdiDC& dc = context.dc;
    dc.SetRop2(widget_->GetXorMode() == 1 ? GdiRop2::XorPen : GdiRop2::CopyPen);
    dc.SetTextColor(KtkGdiColorOf(*widget_->GetForeground()));
    dc.SetBkMode(GdiBkMode::Transparent);
    rebuildTools();
    context.savedBrush = dc.SelectBrush(fillBrush());
    context.savedPen = dc.SelectPen(&pen_);
    context.savedFont = dc.SelectFont(font_);
    dc.SetClipRect(context.clip ? &*context.clip : nullptr);
}

void KtkExtDrawing::restore(Context& context)
{
    context.dc.SelectBrush(context.savedBrush);
    context.dc.SelectPen(context.savedPen);
    context.dc.SelectFont(context.savedFont);
}

// ---- the bracket ----

void KtkExtDrawing::BeginDraw()
{
    if (offscreen_)
        return;
    ++depth_;
    if (bracket_)
        return;
    if (GdiSurface* pixels = window_->WindowPixels()) {
        bracket_.emplace(pixels);
        prepare(*bracket_);
    }
}

void KtkExtDrawing::EndDraw()
{
    if (offscreen_ || depth_ == 0)
        return;
    followWindowPixels();
    if (--depth_ == 0 && bracket_) {
        restore(*bracket_);
        bracket_.reset();
    }
}

void KtkExtDrawing::ApplyPen()
{
    if (!bracket_)
        return;
    rebuildTools();
    bracket_->dc.SelectPen(&pen_);
}

void KtkExtDrawing::ApplyXorMode()
{
    if (bracket_)
        bracket_->dc.SetRop2(widget_->GetXorMode() == 1 ? GdiRop2::XorPen : GdiRop2::CopyPen);
}

void KtkExtDrawing::ApplyHalftone()
{
    if (!bracket_)
        return;
    rebuildTools();
    bracket_->dc.SelectBrush(fillBrush());
}

void KtkExtDrawing::ApplyForeground()
{
    if (!bracket_)
        return;
    rebuildTools();
    bracket_->dc.SelectPen(&pen_);
    bracket_->dc.SelectBrush(fillBrush());
    bracket_->dc.SetTextColor(KtkGdiColorOf(*widget_->GetForeground()));
}

void KtkExtDrawing::ApplyFont()
{
    if (!bracket_)
        return;
    font_ = widgetFont();
    bracket_->dc.SelectFont(font_);
}

void KtkExtDrawing::GetClientSize(KgeoPoint& size)
{
    const GdiSurface* pixels = window_->WindowPixels();
    size = pixels ? KgeoPoint{pixels->Width(), pixels->Height()} : KgeoPoint{0, 0};
}

// ---- clipping ----

void KtkExtDrawing::ResetClip()
{
    followWindowPixels();
    if (!bracket_)
        return;
    bracket_->clip.reset();
    bracket_->dc.SetClipRect(nullptr);
}

// The clip belongs to the bracket's context, as a clip region belongs to a device context: outside a
// bracket there is no context to keep it, and the next call starts unclipped.
void KtkExtDrawing::SetClip(const KgeoBox& box)
{
    followWindowPixels();
    if (!bracket_)
        return;
    bracket_->clip = rectOf(box);
    bracket_->dc.SetClipRect(&*bracket_->clip);
}

// ---- primitives ----

void KtkExtDrawing::DrawPoint(const KgeoPoint& p)
{
    if (Use use{*this}) {
        use.dc().MoveTo(p.x, p.y);
        use.dc().LineTo(p.x + 1, p.y);
        changed({p.x, p.y, p.x + 1, p.y + 1});
    }
}

void KtkExtDrawing::DrawPoints(const KgeoPoint* points, int count)
{
    if (Use use{*this}) {
        for (int i = 0; i < count; ++i) {
            use.dc().MoveTo(points[i].x, points[i].y);
            use.dc().LineTo(points[i].x + 1, points[i].y);
        }
        changed(use.dc().Surface()->Bounds());
    }
}

void KtkExtDrawing::DrawLine(const KgeoPoint& from, const KgeoPoint& to)
{
    if (Use use{*this}) {
        use.dc().MoveTo(from.x, from.y);
        use.dc().LineTo(to.x, to.y);
        changed(use.dc().Surface()->Bounds());
    }
}

void KtkExtDrawing::DrawSegments(const KgeoPoint* points, int count)
{
    if (Use use{*this}) {
        for (int i = 0; i < count; ++i) {
            use.dc().MoveTo(points[2 * i].x, points[2 * i].y);
            use.dc().LineTo(points[2 * i + 1].x, points[2 * i + 1].y);
        }
        changed(use.dc().Surface()->Bounds());
    }
}

void KtkExtDrawing::DrawPolyline(const KgeoPoint* points, int count)
{
    if (Use use{*this}) {
        const std::vector<GdiPoint> line = gdiPoints(points, count);
        use.dc().Polyline(line.data(), count);
        changed(use.dc().Surface()->Bounds());
    }
}

void KtkExtDrawing::DrawRectangle(const KgeoBox& box)
{
    const KgeoPoint ring[5] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}, {box.x1, box.y1}};
    DrawPolyline(ring, 5);
}

void KtkExtDrawing::DrawPolygon(const KgeoPoint* points, int count)
{
    std::vector<KgeoPoint> ring(points, points + count);
    ring.push_back(points[0]);
    DrawPolyline(ring.data(), count + 1);
}

void KtkExtDrawing::FillRectangle(const KgeoBox& box)
{
    if (Use use{*this}) {
        // The rectangle fill of a null pen covers one pixel less at the right and the bottom.
        const GdiPoint corners[4] = {{box.x1, box.y1}, {box.x2 - 1, box.y1}, {box.x2 - 1, box.y2 - 1}, {box.x1, box.y2 - 1}};
        use.dc().PaintRegion(corners, 4, GdiFillRule::Alternate);
        changed(rectOf(box));
    }
}

void KtkExtDrawing::FillPolygon(const KgeoPoint* points, int count)
{
    if (Use use{*this}) {
        const std::vector<GdiPoint> ring = gdiPoints(points, count);
        use.dc().PaintRegion(ring.data(), count, GdiFillRule::Alternate);
        changed(use.dc().Surface()->Bounds());
    }
}

void KtkExtDrawing::DrawArc(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end)
{
    if (Use use{*this})
        drawSector(*use, box, start, end, false);
}

void KtkExtDrawing::FillPie(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end)
{
    if (Use use{*this})
        drawSector(*use, box, start, end, true);
}

// The ellipse's ring (arc) or its ring and inside (pie) is laid out on a scratch plane by the engine's own
// ellipse rule; the pixels whose centres lie in the counter-clockwise turn from the start radial to the end
// radial are then painted, with the pen for an arc and the fill brush for a pie.
void KtkExtDrawing::drawSector(Context& context, const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end,
                               bool pie)
{
    GdiDC& dc = context.dc;
    const int width = box.x2 - box.x1;
    const int height = box.y2 - box.y1;
    std::unique_ptr<GdiSurface> plane = GdiSurface::Create(width, height, 1);
    if (!plane)
        return;
    static const GdiPen white = GdiPen::Solid(kGdiWhite);
    static const GdiBrush whiteBrush = GdiBrush::Solid(kGdiWhite);
    GdiDC layout(plane.get());
    layout.SelectPen(&white);
    layout.SelectBrush(&whiteBrush);
    if (pie)
        layout.EllipseFill(0, 0, width, height);
    else
        layout.EllipseOutline(0, 0, width, height);
    const double cx = box.x1 + width / 2.0;
    const double cy = box.y1 + height / 2.0;
    const double from = std::atan2(start.y, start.x);
    const double turn = start == end ? 2 * std::numbers::pi : sweep(from, std::atan2(end.y, end.x));
    const GdiRect clip = clipOf(dc);
    const GdiColor penColour = pen_.Colour();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = box.x1 + x, py = box.y1 + y;
            if (!plane->Row1(y)[x] || px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom)
                continue;
            const double angle = std::atan2(cy - (py + 0.5), px + 0.5 - cx);
            if (sweep(from, angle) <= turn || turn >= 2 * std::numbers::pi)
                brushPixel(dc, px, py, penColour, !pie);
        }
    }
    changed(rectOf(box));
}

void KtkExtDrawing::DrawText(const KgeoPoint& p, const char* text, int bold)
{
    Use use{*this};
    if (!use || !text || !use.dc().Font())
        return;
    const GdiFont* font = use.dc().Font();
    // Top-left at the point, not cut to a formatting box (the context's clip still applies). A line ends at
    // a line feed; carriage returns are left out.
    for (int pass = 0; pass < (bold == 1 ? 2 : 1); ++pass) {
        int y = p.y;
        for (const char* line = text;; y += font->Height()) {
            const char* stop = std::strchr(line, '\n');
            std::string row(line, stop ? static_cast<std::size_t>(stop - line) : std::strlen(line));
            row.erase(std::remove(row.begin(), row.end(), '\r'), row.end());
            use.dc().TextOut(p.x + pass, y + font->Ascent(), row.c_str(), static_cast<int>(row.size()));
            if (!stop)
                break;
            line = stop + 1;
        }
    }
    changed(use.dc().Surface()->Bounds());
}

void KtkExtDrawing::ClearAll()
{
    if (Use use{*this}) {
        fillSolid(use.dc(), use.dc().Surface()->Bounds(), KtkGdiColorOf(*widget_->GetBackground()));
        changed(use.dc().Surface()->Bounds());
    }
}

void KtkExtDrawing::ClearBox(const KgeoBox& box)
{
    if (Use use{*this}) {
        fillSolid(use.dc(), rectOf(box), KtkGdiColorOf(*widget_->GetBackground()));
        changed(rectOf(box));
    }
}

// ---- pixel copies ----

std::unique_ptr<GdiSurface> KtkExtDrawing::paintOffscreen()
{
    GdiSurface* window = window_->WindowPixels();
    std::unique_ptr<GdiSurface> memory = GdiSurface::Create(window->Width(), window->Height(), 32);
    if (!memory)
        return nullptr;
    std::optional<Context> outer = std::move(bracket_);
    bracket_.reset();
    bracket_.emplace(memory.get());
    prepare(*bracket_);
    offscreen_ = true;
    // The widget draws its whole client area, as for an expose, into the memory surface.
    KtkEvent expose(KtkEv::Expose);
    expose.target = widget_;
    expose.area = KgeoBox(0, 0, window->Width(), window->Height());
    expose.targetBox = expose.area;
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(&expose);
    offscreen_ = false;
    restore(*bracket_);
    bracket_.reset();
    if (outer)
        bracket_.emplace(std::move(*outer));
    return memory;
}

std::unique_ptr<GdiSurface> KtkExtDrawing::grab(const GdiRect& box)
{
    GdiSurface* window = window_->WindowPixels();
    std::unique_ptr<GdiSurface> whole;
    const GdiSurface* source = window;
    if (!window_->IsFullyVisible()) {
        if (!(whole = paintOffscreen()))
            return nullptr;
        source = whole.get();
    }
    std::unique_ptr<GdiSurface> copy = GdiSurface::Create(box.right - box.left, box.bottom - box.top, 32);
    if (!copy)
        return nullptr;
    GdiDC dc(copy.get());
    dc.BitBlt(0, 0, copy->Width(), copy->Height(), *source, box.left, box.top, kGdiSrcCopy);
    return copy;
}

void KtkExtDrawing::blit(Context& context, const GdiSurface& source, int sx, int sy, int width, int height, int x, int y)
{
    context.dc.BitBlt(x, y, width, height, source, sx, sy, kGdiSrcCopy);
    changed({x, y, x + width, y + height});
}

int KtkExtDrawing::CopyArea(const KgeoBox& box, const KgeoPoint& to)
{
    Use use{*this};
    if (!use || box.x2 <= box.x1 || box.y2 <= box.y1)
        return 0;
    std::unique_ptr<GdiSurface> pixels = grab(rectOf(box));
    if (!pixels)
        return 0;
    blit(*use, *pixels, 0, 0, pixels->Width(), pixels->Height(), to.x, to.y);
    return 1;
}

KtkSavedAreaHandle* KtkExtDrawing::SaveArea(const KgeoBox& box)
{
    FreeSavedArea();
    if (!window_->WindowPixels() || box.x2 <= box.x1 || box.y2 <= box.y1)
        return nullptr;
    savedArea_.pixels = grab(rectOf(box));
    if (!savedArea_.pixels)
        return nullptr;
    savedHandle_ = &savedArea_;
    return &savedHandle_;
}

int KtkExtDrawing::RestoreArea(KtkSavedAreaHandle* handle, const KgeoPoint& to, const KgeoBox& part)
{
    Use use{*this};
    if (!handle || !*handle || !(*handle)->pixels || !use)
        return 0;
    blit(*use, *(*handle)->pixels, part.x1, part.y1, part.x2 - part.x1, part.y2 - part.y1, to.x, to.y);
    return 0;
}

void KtkExtDrawing::FreeSavedArea()
{
    savedArea_.pixels.reset();
    savedHandle_ = nullptr;
}

// ---- bitmaps ----

// A one-bit picture drawn as a monochrome bitmap: 0 bits in the bitmap's foreground colour, 1 bits in its
// background colour or left alone when it has none. A disabled bitmap shows its 0 bits embossed: in the
// bottom-shadow colour over a top-shadow copy one pixel to the lower right.
void KtkExtDrawing::DrawBitmap(KtkBitmap* bitmap, const KgeoPoint& p, int enabled)
{
    Use use{*this};
    const KtkMonoPicture* picture = KtkFindMonoPicture(bitmap);
    if (!use || !picture)
        return;
    GdiSurface* surface = use.dc().Surface();
    const GdiRect clip = clipOf(use.dc());
    auto put = [&](int x, int y, GdiColor c) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            surface->Row32(y)[x] = c;
    };
    auto each = [&](auto&& paint) {
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x)
                paint(x, y, picture->bits[static_cast<std::size_t>(y * picture->width + x)]);
        }
    };
    if (enabled) {
        const GdiColor fore = KtkGdiColorOf(*bitmap->GetForeground());
        const bool transparent = bitmap->HasNoBackground();
        const GdiColor back = transparent ? 0 : KtkGdiColorOf(*bitmap->GetBackground());
        each([&](int x, int y, int bit) {
            if (!bit)
                put(p.x + x, p.y + y, fore);
            else if (!transparent)
                put(p.x + x, p.y + y, back);
        });
    } else {
        KtkSession* session = KtkGetSession();
        const GdiColor light = session ? KtkGdiColorOf(*session->GetDefaultColor("DefaultTopShadow")) : kGdiWhite;
        const GdiColor dark = session ? KtkGdiColorOf(*session->GetDefaultColor("DefaultBottomShadow")) : 0x808080;
        each([&](int x, int y, int bit) {
            if (!bit)
                put(p.x + x + 1, p.y + y + 1, light);
        });
        each([&](int x, int y, int bit) {
            if (!bit)
                put(p.x + x, p.y + y, dark);
        });
    }
    changed({p.x, p.y, p.x + picture->width + 1, p.y + picture->height + 1});
}
