// The window device's buffers and its drawing back end: preparation of the drawing DC (composite bitmap,
// plane bitmaps or the window itself), the bracket around every raster call, dirty tracking, compositing
// into the window and the restore from backing store.
//
// Buffers are W x H = window box width + 1 by height + 1 pixels. Plane bitmaps and the mask are 1-bit and
// start white (bit 1: nothing shown); selector k > 0 draws black (0 bits, the plane's colour shows) into
// plane k, selector k < 0 draws white into plane -k, which erases it.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/kgeo_round.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_xwindow.h"
#include "graphics/kgr_xwindow_shared.h"
#include "platform/gdi/gdi_font.h"

namespace {

int BufferWidth(const KgeoBox& w)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{w.x2} - w.x1 + 1, 1, kGdiMaxSide));
}

int BufferHeight(const KgeoBox& w)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{w.y2} - w.y1 + 1, 1, kGdiMaxSide));
}

}  // namespace

void KgrXWindow::ResetBox(DirtyBox& box) const
{
    box.x2 = 0;
    box.y2 = 0;
    box.x1 = screen_.x;
    box.y1 = screen_.y;
    box.used = 0;
}

// A white plane bitmap of the buffers' size. A plane cleared whole is dropped and made again at its next
// drawing (a frame of a board clears and redraws its planes every time): the dropped bitmap is reused
// rather than allocated afresh.
std::unique_ptr<GdiSurface> KgrXWindow::NewPlane()
{
    const int w = BufferWidth(WindowBox()), h = BufferHeight(WindowBox());
    std::unique_ptr<GdiSurface> plane = std::move(sparePlane_);
    if (!plane || plane->Width() != w || plane->Height() != h)
        plane = GdiSurface::Create(w, h, 1);
    if (plane)
        plane->Fill(kGdiWhite);
    return plane;
}

GdiSurface* KgrXWindow::BandTarget()
{
    if (!HasPlaneColours() || backingAllowed_ == 0 || xorMode_ == 1)
        return nullptr;
    if (!composite_)
        composite_ = GdiSurface::Create(BufferWidth(WindowBox()), BufferHeight(WindowBox()), 32);
    return composite_.get();
}

void KgrXWindow::DropPlane(int index)
{
    std::unique_ptr<GdiSurface>& plane = planes_[static_cast<std::size_t>(index)];
    if (plane && !sparePlane_)
        sparePlane_ = std::move(plane);
    plane.reset();
}

void KgrXWindow::ReleaseBuffers()
{
    composite_.reset();
    mask_.reset();
    second_.reset();
    sparePlane_.reset();
    planes_[1].reset();
    planes_[2].reset();
}

void KgrXWindow::SetClipBox(int x, int y, int width, int height)
{
    hasClip_ = 1;
    clip_ = {x, y, KgeoClamp32(std::int64_t{x} + width), KgeoClamp32(std::int64_t{y} + height)};
    const KgeoBox& w = WindowBox();
    smallClip_ = width < (std::int64_t{w.x2} - w.x1) / 2 || height < (std::int64_t{w.y2} - w.y1) / 2 ? 1 : 0;
}

void KgrXWindow::SetBackingStore(int flag)
{
    if (xorMode_ == 1)
        return;
    backingStore_ = HasPlaneColours() && backingAllowed_ ? flag : 0;
}

// The drawing colours of the DC for the plane selector and the current colour.
void KgrXWindow::SelectDrawingColours(GdiDC* dc)
{
    dc->SetRop2(xorMode_ == 1 ? GdiRop2::XorPen : GdiRop2::CopyPen);
    if (dc == &memoryDC_ && planeSelector_ != 0) {
        const bool draw = planeSelector_ > 0;
        dc->SelectPen(draw ? &blackPen_ : &whitePen_);
        dc->SelectBrush(draw ? &blackBrush_ : &whiteBrush_);
        dc->SetTextColor(draw ? kGdiBlack : kGdiWhite);
        dc->SetBkColor(draw ? kGdiWhite : kGdiBlack);
        return;
    }
    if (dc != &memoryDC_ && planeSelector_ != 0 && backingAllowed_) {
        dc->SelectPen(&whitePen_);
        dc->SelectBrush(&whiteBrush_);
    } else {
        dc->SelectPen(currentPen_);
        dc->SelectBrush(currentBrush_);
    }
    dc->SetTextColor(CurrentRgbRead());
    dc->SetBkColor(kGdiBlack);
    dc->SetBkMode(GdiBkMode::Transparent);
}

// Whether the memory DC holds the surface PrepareDC would select into it for the next call to the buffers,
// with the buffers made. A run of drawing calls on one plane then selects no surface again.
inline bool KgrXWindow::MemoryDCTargetHolds() const
{
    const std::size_t s = static_cast<std::size_t>(std::min(std::abs(planeSelector_), 7));
    const GdiSurface* target = s != 0 ? planes_[s].get() : composite_.get();
    return target != nullptr && memoryDC_.Surface() == target && composite_ && second_ &&
           memoryDC_.BkMode() == GdiBkMode::Transparent;
}

// Whether the memory DC holds every drawing colour SelectDrawingColours would select into it: a run of
// drawing calls in one colour selects nothing again. `tableRead`: the colour table is known to be read as it
// stands (BeginDraw has just read its plane colours), so that only the colour can have changed.
inline __attribute__((always_inline)) bool KgrXWindow::MemoryDCColoursHold(bool tableRead)
{
    if (memoryDC_.Rop2() != GdiRop2::CopyPen)
        return false;
    if (planeSelector_ != 0) {
        const bool draw = planeSelector_ > 0;
        return memoryDC_.Pen() == (draw ? &blackPen_ : &whitePen_) &&
               memoryDC_.Brush() == (draw ? &blackBrush_ : &whiteBrush_) &&
               memoryDC_.TextColor() == (draw ? kGdiBlack : kGdiWhite) &&
               memoryDC_.BkColor() == (draw ? kGdiWhite : kGdiBlack);
    }
    return memoryDC_.Pen() == currentPen_ && memoryDC_.Brush() == currentBrush_ && memoryDC_.BkColor() == kGdiBlack &&
           memoryDC_.TextColor() == (tableRead ? CurrentRgbOfTableRead() : CurrentRgbRead());
}

// PrepareDC's answer in a run of drawing calls to the buffers: the memory DC with its surface and the
// buffers as they are (its colours selected again when they changed); null when PrepareDC must do more.
// In line in BeginDraw, where every drawing call takes it. `tableRead` as for MemoryDCColoursHold.
inline __attribute__((always_inline)) GdiDC* KgrXWindow::PreparedMemoryDC(GdiDC* window, bool tableRead)
{
    if (window == nullptr || !IsBuffered() || !MemoryDCTargetHolds())
        return nullptr;
    compositeDirty_ = 1;
    if (!MemoryDCColoursHold(tableRead))
        SelectDrawingColours(&memoryDC_);
    return &memoryDC_;
}

// PrepareDC's answer for a window drawing straight into its frame (a band, a window without planes) whose DC
// holds every drawing colour SelectDrawingColours would select into it: the DC as it is, nothing selected
// again; null when PrepareDC must do more. Asked by BeginDraw after the table is read (only the colour can
// have changed): a band's every drawing call takes it. Out of line, so that BeginDraw's path for a buffered
// window (PreparedMemoryDC) stays as short as it was.
__attribute__((noinline)) GdiDC* KgrXWindow::PreparedWindowDC(GdiDC* window)
{
    if (window == nullptr || window == &memoryDC_ || IsBuffered() ||
        window->Rop2() != (xorMode_ == 1 ? GdiRop2::XorPen : GdiRop2::CopyPen))
        return nullptr;
    const bool white = planeSelector_ != 0 && backingAllowed_;
    const bool holds = window->Pen() == (white ? &whitePen_ : currentPen_) &&
                       window->Brush() == (white ? &whiteBrush_ : currentBrush_) && window->BkColor() == kGdiBlack &&
                       window->BkMode() == GdiBkMode::Transparent && window->TextColor() == CurrentRgbOfTableRead();
    return holds ? window : nullptr;
}

GdiDC* KgrXWindow::PrepareDC(GdiDC* window)
{
    if (GdiDC* dc = PreparedMemoryDC(window, false))
        return dc;
    KgrXWindowShared::Get().SyncCount();
    if (window == nullptr)
        return nullptr;
    if (!IsBuffered()) {
        SelectDrawingColours(window);
        return window;
    }
    const int w = BufferWidth(WindowBox()), h = BufferHeight(WindowBox());
    if (!composite_)
        composite_ = GdiSurface::Create(w, h, 32);
    if (!second_)
        second_ = GdiSurface::Create(w, h, 32);
    const int s = std::min(std::abs(planeSelector_), 7);
    if (!planes_[static_cast<std::size_t>(s)])
        planes_[static_cast<std::size_t>(s)] = NewPlane();
    if (!composite_) {
        SelectDrawingColours(window);   // no buffer could be made: draw into the window
        return window;
    }
    memoryDC_.SelectSurface(s != 0 ? planes_[static_cast<std::size_t>(s)].get() : composite_.get());
    memoryDC_.SetBkMode(GdiBkMode::Transparent);
    compositeDirty_ = 1;
    SelectDrawingColours(&memoryDC_);
    return &memoryDC_;
}

GdiDC* KgrXWindow::BeginDraw()
{
    if (drawn_ != DrawnColours::All && (planeSelector_ != 0) != (drawn_ == DrawnColours::Planes)) {
        planeDrawSkipped_ = planeDrawSkipped_ || planeSelector_ != 0;
        skipDraw_ = true;
        dirtyTracking_ = false;
        return nullptr;
    }
    drawHasPlanes_ = PlaneColoursRead();
    // A band drawing the base colours of a buffered window tracks its area for the window to composite.
    dirtyTracking_ = drawHasPlanes_ && (backingAllowed_ || drawn_ == DrawnColours::Base) &&
                     !(xorMode_ == 1 && planeSelector_ == 0);
    if (PaintingFlag()) {
        if (currentDC_ != nullptr && planeSelector_ == 0) {
            currentDC_->SelectPen(currentPen_);
            currentDC_->SelectBrush(currentBrush_);
        }
        return currentDC_;
    }
    ++KgrXWindowShared::paintCounter;
    windowDC_ = batchDC_;
    if (windowDC_ == nullptr && canvas_ != nullptr) {
        windowDC_ = canvas_->WindowDC();
        if (windowDC_ != nullptr)
            windowDC_->SetBkMode(GdiBkMode::Transparent);
        dcFresh_ = 1;
    }
    currentDC_ = PreparedMemoryDC(windowDC_, true);   // the table read above
    if (currentDC_ == nullptr)
        currentDC_ = PreparedWindowDC(windowDC_);
    if (currentDC_ == nullptr)
        currentDC_ = PrepareDC(windowDC_);
    if (currentDC_ != nullptr)
        currentDC_->SetClipRect(hasClip_ ? &clip_ : nullptr);
    return currentDC_;
}

void KgrXWindow::EndDraw()
{
    if (std::exchange(skipDraw_, false) || PaintingFlag())
        return;
    if (IsBuffered())
        currentDC_ = windowDC_;
    if (batchDC_ == nullptr)
        FinishDraw(windowDC_);
}

int KgrXWindow::FinishDraw(GdiDC* window)
{
    if (window == nullptr)
        return 0;
    if ((accumulatorA_.used || accumulatorB_.used) && backingAllowed_) {
        const DirtyBox& a = accumulatorA_;
        const DirtyBox& b = accumulatorB_;
        auto composite = [&](const DirtyBox& box) {
            compositeBox_ = box;
            Composite(window);
        };
        if (a.used && !b.used) {
            composite(a);
        } else if (a.used && b.used) {
            const bool meet = a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
            if (meet) {
                composite({std::max(a.x2, b.x2), std::max(a.y2, b.y2), std::min(a.x1, b.x1), std::min(a.y1, b.y1), 1});
            } else {
                composite(a);
                composite(b);
            }
        } else {
            composite(b);
        }
        ResetBox(accumulatorA_);
        ResetBox(accumulatorB_);
    }
    if (canvas_ != nullptr)
        canvas_->EndDrawing();
    dcFresh_ = 0;
    return 1;
}

// The composited pixels of an area of a colour window, in one pass: where plane 1 has a 0 bit its colour,
// else where plane 2 has one its colour, else the composite bitmap's pixel. This is what the general path
// below gives through the second buffer (the composite copied, then for plane 2 and then plane 1 an AND
// with white-or-black and an OR with black-or-colour), without its three extra passes over the frame.
static void CompositePlanes(GdiSurface& screen, const GdiSurface& composite, const GdiSurface* plane1, GdiColor colour1,
                            const GdiSurface* plane2, GdiColor colour2, const GdiRect& area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from = composite.Row32(y);
        const std::uint8_t* bits1 = plane1 != nullptr ? plane1->Row1(y) : nullptr;
        const std::uint8_t* bits2 = plane2 != nullptr ? plane2->Row1(y) : nullptr;
        std::uint32_t* to = screen.Row32(y);
        int x = area.left;
#if defined(__SSE2__)
        // Sixteen pixels at a time: a plane's sixteen bytes compared with 0 (shown) at once; where any shows,
        // the byte masks widened to four groups of four lanes choose the plane's colour.
        const __m128i zero = _mm_setzero_si128();
        const __m128i fill1 = _mm_set1_epi32(static_cast<int>(colour1)), fill2 = _mm_set1_epi32(static_cast<int>(colour2));
        auto over = [](__m128i v, __m128i shown, __m128i fill) {
            return _mm_or_si128(_mm_andnot_si128(shown, v), _mm_and_si128(shown, fill));
        };
        for (; x + 16 <= area.right; x += 16) {
            __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 4));
            __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 8));
            __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 12));
            auto overSixteen = [&](const std::uint8_t* bits, __m128i fill) {
                const __m128i shown = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + x)), zero);
                if (_mm_movemask_epi8(shown) == 0)
                    return;
                const __m128i lo = _mm_unpacklo_epi8(shown, shown), hi = _mm_unpackhi_epi8(shown, shown);
                v0 = over(v0, _mm_unpacklo_epi16(lo, lo), fill);
                v1 = over(v1, _mm_unpackhi_epi16(lo, lo), fill);
                v2 = over(v2, _mm_unpacklo_epi16(hi, hi), fill);
                v3 = over(v3, _mm_unpackhi_epi16(hi, hi), fill);
            };
            if (bits2 != nullptr)
                overSixteen(bits2, fill2);
            if (bits1 != nullptr)
                overSixteen(bits1, fill1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), v0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 4), v1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 8), v2);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 12), v3);
        }
#endif
        for (; x < area.right; ++x) {
            std::uint32_t v = from[x];
            if (bits2 != nullptr && bits2[x] == 0)
                v = colour2;
            if (bits1 != nullptr && bits1[x] == 0)
                v = colour1;
            to[x] = v;
        }
    }
}

// Copies the compositing box (grown by 1 on every side for line style 4, whose geometric pen reaches past
// its points) from the buffers into the window: the composite bitmap, then planes 2 and 1 in their colours.
void KgrXWindow::Composite(GdiDC* window)
{
    if ((compositeDirty_ == 0 && xorMode_ == 1) || !backingAllowed_ || !composite_) {
        ResetBox(compositeBox_);
        return;
    }
    const int f = LineStyle() == 4 ? 1 : 0;
    std::int64_t x = std::int64_t{compositeBox_.x1} - f, y = std::int64_t{compositeBox_.y1} - f;
    std::int64_t r = std::int64_t{compositeBox_.x2} + f + 1, b = std::int64_t{compositeBox_.y2} + f + 1;
    if (hasClip_) {
        x = std::max<std::int64_t>(x, clip_.left);
        y = std::max<std::int64_t>(y, clip_.top);
        r = std::min<std::int64_t>(r, clip_.right);
        b = std::min<std::int64_t>(b, clip_.bottom);
    }
    x = std::max<std::int64_t>(x, 0);
    y = std::max<std::int64_t>(y, 0);
    r = std::min<std::int64_t>(r, composite_->Width());
    b = std::min<std::int64_t>(b, composite_->Height());
    if (x >= r || y >= b) {
        ResetBox(compositeBox_);
        return;
    }
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const int w = static_cast<int>(r - x), h = static_cast<int>(b - y);
    window->SetClipRect(nullptr);
    window->SetRop2(GdiRop2::CopyPen);
    GdiSurface* screen = window->Surface();
    if ((planes_[1] || planes_[2]) && screen != nullptr && !screen->IsMono()) {
        const KgrXWinColor* table = Colours();
        const int firstPlane = table != nullptr ? table->FirstPlaneIndex() : 0;
        const GdiRect area = GdiRect{ix, iy, ix + w, iy + h}.Intersect(screen->Bounds());
        CompositePlanes(*screen, *composite_, planes_[1].get(), RgbOf(firstPlane), planes_[2].get(),
                        RgbOf(firstPlane + 1), area);
    } else if ((planes_[1] || planes_[2]) && second_) {
        GdiDC second(second_.get());
        second.BitBlt(ix, iy, w, h, *composite_, ix, iy, kGdiSrcCopy);
        const KgrXWinColor* table = Colours();
        const int firstPlane = table != nullptr ? table->FirstPlaneIndex() : 0;
        for (int plane = 2; plane >= 1; --plane) {
            if (!planes_[static_cast<std::size_t>(plane)])
                continue;
            second.SetBkColor(kGdiWhite);
            second.SetTextColor(kGdiBlack);
            second.BitBlt(ix, iy, w, h, *planes_[static_cast<std::size_t>(plane)], ix, iy, kGdiSrcAnd);
            second.SetBkColor(kGdiBlack);
            second.SetTextColor(RgbOf(firstPlane + plane - 1));
            second.BitBlt(ix, iy, w, h, *planes_[static_cast<std::size_t>(plane)], ix, iy, kGdiSrcPaint);
        }
        window->BitBlt(ix, iy, w, h, *second_, ix, iy, kGdiSrcCopy);
    } else {
        window->BitBlt(ix, iy, w, h, *composite_, ix, iy, kGdiSrcCopy);
    }
    lastComposite_ = {ix, iy, w, h};
    ++compositeCount_;
    compositeDirty_ = 0;
    ResetBox(compositeBox_);
}

int KgrXWindow::RestoreArea(const KgeoBox* worldBox)
{
    if (backingStore_ == 0)
        return 0;
    KgeoBox area = WindowBox();
    if (worldBox != nullptr)
        TransformBox(&area, *worldBox);
    accumulatorB_ = {area.x2, area.y2, area.x1, area.y1, 1};
    BeginBatch();
    EndBatch();
    return 1;
}

// ---- The back end ----

// The points in the raster engine's form, into gdiPoints_ (a caller that knows their box already).
// The two point types are the same pair of 32-bit integers, so the list is copied as it is stored.
void KgrXWindow::CopyToGdiPoints(const KgeoPoint* points, int count)
{
    static_assert(sizeof(GdiPoint) == sizeof(KgeoPoint) && offsetof(GdiPoint, x) == offsetof(KgeoPoint, x) &&
                  offsetof(GdiPoint, y) == offsetof(KgeoPoint, y) && std::is_trivially_copyable_v<GdiPoint> &&
                  std::is_trivially_copyable_v<KgeoPoint>);
    gdiPoints_.resize(static_cast<std::size_t>(count));
    if (count > 0)
        std::memcpy(static_cast<void*>(gdiPoints_.data()), points, static_cast<std::size_t>(count) * sizeof(GdiPoint));
}

// The points in the raster engine's form, into gdiPoints_; answers their box (right and bottom inclusive).
GdiRect KgrXWindow::ToGdiPoints(const KgeoPoint* points, int count)
{
    gdiPoints_.resize(static_cast<std::size_t>(count));
    std::int32_t x1 = points[0].x, y1 = points[0].y, x2 = x1, y2 = y1;
    for (int i = 0; i < count; ++i) {
        x1 = std::min(x1, points[i].x);
        y1 = std::min(y1, points[i].y);
        x2 = std::max(x2, points[i].x);
        y2 = std::max(y2, points[i].y);
        gdiPoints_[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
    }
    return {x1, y1, x2, y2};
}

GdiRect KgrXWindow::ToGdiPointsDroppingRepeats(const KgeoPoint* points, int count, const KgeoBoxRep* repeatFreeBox)
{
    if (const KgeoBoxRep* known = repeatFreeBox != nullptr ? repeatFreeBox : KnownRepeatFreeBox(points, count)) {   // nothing to drop, the box at hand
        CopyToGdiPoints(points, count);
        return {known->x1, known->y1, known->x2, known->y2};
    }
    gdiPoints_.resize(static_cast<std::size_t>(count));
    GdiPoint* const out = gdiPoints_.data();
    std::int32_t x1 = points[0].x, y1 = points[0].y, x2 = x1, y2 = y1;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const KgeoPoint& p = points[i];
        if (i >= 2 && p.x == out[kept - 1].x && p.y == out[kept - 1].y)
            continue;
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
        out[kept++] = {p.x, p.y};
    }
    gdiPoints_.resize(static_cast<std::size_t>(kept));
    return {x1, y1, x2, y2};
}

void KgrXWindow::BackLine(int x1, int y1, int x2, int y2)
{
    GdiDC* dc = BeginDraw();
    AddDirtyPoint(x1, y1);
    AddDirtyPoint(x2, y2);
    if (dc != nullptr) {
        const GdiPoint line[2] = {{x1, y1}, {x2, y2}};
        dc->Polyline(line, 2);
    }
    EndDraw();
}

void KgrXWindow::BackPolyline(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    GdiDC* dc = BeginDraw();
    const GdiRect box = ToGdiPoints(points, count);   // the dirty box grows by the corners
    AddDirtyPoint(box.left, box.top);
    AddDirtyPoint(box.right, box.bottom);
    if (dc != nullptr)
        dc->Polyline(gdiPoints_.data(), count);
    EndDraw();
}

void KgrXWindow::BackPixel(int x, int y)
{
    GdiDC* dc = BeginDraw();
    AddDirtyPoint(x, y);
    if (dc != nullptr) {
        dc->MoveTo(x, y);
        dc->LineTo(KgeoClamp32(std::int64_t{x} + 1), y);
    }
    EndDraw();
}

void KgrXWindow::BackBoxOutline(int x, int y, int width, int height)
{
    const KgeoPoint outline[5] = {{x, y},
                                  {KgeoClamp32(std::int64_t{x} + width), y},
                                  {KgeoClamp32(std::int64_t{x} + width), KgeoClamp32(std::int64_t{y} + height)},
                                  {x, KgeoClamp32(std::int64_t{y} + height)},
                                  {x, y}};
    BackPolyline(outline, 5);
}

void KgrXWindow::BackFilledBox(int left, int top, int width, int height)
{
    GdiDC* dc = BeginDraw();
    const int right = KgeoClamp32(std::int64_t{left} + width), bottom = KgeoClamp32(std::int64_t{top} + height);
    AddDirtyPoint(left, top);
    AddDirtyPoint(right, bottom);
    if (dc != nullptr)
        dc->Rectangle(left, top, right, bottom);
    EndDraw();
}

// A user pattern painted through the mask: the region takes the pattern's bits in the mask (outside it the
// mask stays white), and the mask then clears and paints the drawing DC in the current colour. Into a
// plane the region is painted directly: through the pattern, or white when erasing. The mask is made at the
// first such painting (a band of a redraw, whose buffers go with every change of its window box, would
// otherwise make and whiten a mask of the whole frame at each redraw); where it cannot be made, the region
// is painted directly through the pattern.
void KgrXWindow::PaintPatternRegion(GdiDC* dc, const GdiPoint* points, int count, const GdiRect& box, bool ellipse)
{
    if (planeSelector_ == 0 && !mask_)
        mask_ = NewPlane();
    auto paint = [&](GdiDC& target) {
        if (ellipse) {
            const GdiPen* pen = target.SelectPen(nullptr);
            target.EllipseFill(box.left, box.top, box.right, box.bottom);
            target.SelectPen(pen);
        } else {
            target.PaintRegion(points, count, GdiFillRule::Winding);
        }
    };
    if (planeSelector_ < 0) {
        paint(*dc);
        return;
    }
    if (planeSelector_ > 0 || !mask_) {
        const GdiBrush* brush = dc->SelectBrush(patternBrush_.get());
        paint(*dc);
        dc->SelectBrush(brush);
        return;
    }
    GdiDC maskDC(mask_.get());
    maskDC.SelectBrush(patternBrush_.get());
    maskDC.SetTextColor(kGdiBlack);
    maskDC.SetBkColor(kGdiWhite);
    paint(maskDC);
    const KgeoBox& w = WindowBox();
    const int left = std::max(box.left, 1), top = std::max(box.top, 1);
    const int right = static_cast<int>(std::min<std::int64_t>(box.right, w.x2)) - 1;
    const int bottom = static_cast<int>(std::min<std::int64_t>(box.bottom, w.y2)) - 1;
    if (right > left && bottom > top) {
        const GdiColor text = dc->SetTextColor(kGdiBlack);
        const GdiColor back = dc->SetBkColor(kGdiWhite);
        dc->BitBlt(left, top, right - left, bottom - top, *mask_, left, top, kGdiSrcAnd);
        dc->SetBkColor(kGdiBlack);
        dc->SetTextColor(CurrentRgbRead());
        dc->BitBlt(left, top, right - left, bottom - top, *mask_, left, top, kGdiSrcPaint);
        dc->SetTextColor(text);
        dc->SetBkColor(back);
    }
    mask_->Fill(kGdiWhite);
}

// The inside of a ring painted with the brush. A ring of four points that is an upright box covers the
// pixels [left, right) x [top, bottom) by the fill rule, which the box fill of a DC without a pen paints
// without scanning the ring (a DC sending its drawing to a sink keeps the ring).
void KgrXWindow::PaintRegionOrBox(GdiDC* dc, const GdiPoint* p, int count)
{
    const bool box = count == 4 && dc->Sink() == nullptr &&
                     ((p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y) ||
                      (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x));
    if (!box) {
        dc->PaintRegion(p, count, GdiFillRule::Winding);
        return;
    }
    const GdiPen* pen = dc->SelectPen(nullptr);
    dc->Rectangle(p[0].x, p[0].y, p[2].x, p[2].y);
    dc->SelectPen(pen);
}

void KgrXWindow::BackPolygon(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    BackGdiPolygon(ToGdiPoints(points, count), count);
}

void KgrXWindow::BackGdiPolygon(const GdiRect& box, int count)
{
    const int x1 = box.left, y1 = box.top, x2 = box.right, y2 = box.bottom;
    const KgeoBox& w = WindowBox();
    GdiDC* dc = BeginDraw();
    AddDirtyPoint(x1, y1);
    AddDirtyPoint(x2, y2);
    if (dc != nullptr && !(x2 < 0 || y2 < 0 || x1 > w.x2 || y1 > w.y2)) {
        if (patternFill_ && patternBrush_) {
            PaintPatternRegion(dc, gdiPoints_.data(), count, {x1, y1, x2, y2}, false);
        } else if (paintRegion_) {
            PaintRegionOrBox(dc, gdiPoints_.data(), count);
            paintRegion_ = 0;
        } else {
            dc->SetPolyFillMode(GdiFillRule::Winding);
            if (notedFill_ != nullptr) {   // the fill of a kept outline: its shape noted for the next one
                notedFill_->filled = count;
                dc->Polygon(gdiPoints_.data(), count, &notedFill_->ticket);
                notedFill_ = nullptr;
            } else {
                dc->Polygon(gdiPoints_.data(), count);
            }
        }
    }
    EndDraw();
}

void KgrXWindow::BackEllipseOutline(int x, int y, int width, int height)
{
    GdiDC* dc = BeginDraw();
    const int r = KgeoClamp32(std::int64_t{x} + width), b = KgeoClamp32(std::int64_t{y} + height);
    AddDirtyPoint(x, y);
    AddDirtyPoint(r, b);
    if (dc != nullptr)
        dc->EllipseOutline(x, y, KgeoClamp32(std::int64_t{r} + 1), KgeoClamp32(std::int64_t{b} + 1));
    EndDraw();
}

void KgrXWindow::BackEllipseFill(int left, int top, int width, int height)
{
    GdiDC* dc = BeginDraw();
    const int r = KgeoClamp32(std::int64_t{left} + width), b = KgeoClamp32(std::int64_t{top} + height);
    AddDirtyPoint(left, top);
    AddDirtyPoint(r, b);
    if (dc != nullptr) {
        if (patternFill_ && patternBrush_)
            PaintPatternRegion(dc, nullptr, 0, {left, top, r, b}, true);
        else
            dc->EllipseFill(left, top, r, b);
    }
    EndDraw();
}

void KgrXWindow::BackCopyArea(int sx, int sy, int width, int height, int dx, int dy)
{
    const int selector = std::exchange(planeSelector_, 0);
    GdiDC* dc = BeginDraw();
    AddDirtyPoint(dx, dy);
    AddDirtyPoint(KgeoClamp32(std::int64_t{dx} + width + 1), KgeoClamp32(std::int64_t{dy} + height + 1));
    if (dc != nullptr && dc->Surface() != nullptr) {
        const GdiSurface& source = *dc->Surface();
        dc->BitBlt(dx, dy, KgeoClamp32(std::int64_t{width} + 1), KgeoClamp32(std::int64_t{height} + 1), source, sx, sy,
                   kGdiSrcCopy);
    }
    EndDraw();
    planeSelector_ = selector;
}

void KgrXWindow::BackText(const GdiFont* font, int x, int y, const char* text, int length)
{
    if (font == nullptr || text == nullptr || length <= 0)
        return;
    GdiDC* dc = BeginDraw();
    const GdiFont* previous = dc != nullptr ? dc->SelectFont(font) : nullptr;
    const GdiSize size = dc != nullptr ? dc->TextExtent(text, length) : GdiSize{};
    AddDirtyPoint(x, KgeoClamp32(std::int64_t{y} - size.cy));
    AddDirtyPoint(KgeoClamp32(std::int64_t{x} + 2 * std::int64_t{size.cx}), KgeoClamp32(std::int64_t{y} + size.cy));
    if (dc != nullptr) {
        if (xorMode_ == 1) {
            // Exclusive-or text goes through a mono mask so that every glyph pixel is inverted once.
            auto mask = GdiSurface::Create(std::max(1, 2 * size.cx), std::max(1, 2 * size.cy), 1);
            if (mask) {
                mask->Fill(kGdiWhite);
                GdiDC maskDC(mask.get());
                maskDC.SelectFont(font);
                maskDC.SetTextColor(kGdiBlack);
                maskDC.SetBkMode(GdiBkMode::Transparent);
                maskDC.TextOut(1, size.cy, text, length);
                dc->SetBkColor(kGdiBlack);
                dc->SetTextColor(kGdiWhite);
                // The mask's glyph pixels are 0 (text colour: white), the rest 1 (background: black).
                dc->BitBlt(x, KgeoClamp32(std::int64_t{y} - size.cy), 2 * size.cx, 2 * size.cy, *mask, 0, 0,
                           kGdiSrcInvert);
            }
        } else {
            if (planeSelector_ == 0)
                dc->SetTextColor(CurrentRgbRead());
            dc->SetBkMode(GdiBkMode::Transparent);
            dc->TextOut(KgeoClamp32(std::int64_t{x} + 1), y, text, length);
        }
        dc->SelectFont(previous);
    }
    EndDraw();
}

void KgrXWindow::BackBitmap(const GdiSurface& bitmap, int x, int y, int width, int height)
{
    GdiDC* dc = BeginDraw();
    if (dc != nullptr) {
        dc->SetBkColor(kGdiBlack);
        if (xorMode_ == 0) {
            dc->SetTextColor(CurrentRgbRead());
            dc->BitBlt(x, y, width, height, bitmap, 0, 0, kGdiSrcCopy);
        } else {
            dc->SetTextColor(kGdiWhite);
            dc->BitBlt(x, y, width, height, bitmap, 0, 0, kGdiSrcInvert);
        }
    }
    AddDirtyPoint(x, y);
    AddDirtyPoint(KgeoClamp32(std::int64_t{x} + width), KgeoClamp32(std::int64_t{y} + height));
    EndDraw();
}

void KgrXWindow::BackPatBltDotted(int x, int y, int width, int height, bool vertical, bool gap3, int originX,
                                  int originY)
{
    static const std::uint8_t kHorizontalGap3[8] = {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    static const std::uint8_t kHorizontalGap1[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    static const std::uint8_t kVerticalGap3[8] = {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF};
    static const std::uint8_t kVerticalGap1[8] = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
    static const GdiBrush brushes[4] = {GdiBrush::Pattern8x8(kHorizontalGap3), GdiBrush::Pattern8x8(kHorizontalGap1),
                                        GdiBrush::Pattern8x8(kVerticalGap3), GdiBrush::Pattern8x8(kVerticalGap1)};
    GdiDC* dc = BeginDraw();
    AddDirtyPoint(x, y);
    AddDirtyPoint(KgeoClamp32(std::int64_t{x} + width + 1), KgeoClamp32(std::int64_t{y} + height + 1));
    if (dc != nullptr) {
        const GdiBrush* brush = dc->SelectBrush(&brushes[(vertical ? 2 : 0) + (gap3 ? 0 : 1)]);
        dc->SetBrushOrigin(originX, originY);
        if (planeSelector_ == 0)
            dc->SetTextColor(CurrentRgbRead());
        dc->SetBkColor(kGdiBlack);
        dc->PatBlt(x, y, width, height, kGdiPatCopy);
        dc->SelectBrush(brush);
    }
    EndDraw();
}

void KgrXWindow::BackLineWithPen(const GdiPen& pen, const KgeoPoint* points, int count)
{
    if (count < 2)
        return;
    GdiDC* dc = BeginDraw();
    gdiPoints_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        AddDirtyPoint(points[i].x, points[i].y);
        gdiPoints_[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
    }
    if (dc != nullptr) {
        const GdiPen* previous = dc->SelectPen(planeSelector_ == 0 ? &pen : dc->Pen());
        dc->Polyline(gdiPoints_.data(), count);
        dc->SelectPen(previous);
    }
    EndDraw();
}
