// The window device: construction, resizing, batches and paints, colour selection (pens and brushes by
// colour index, planes addressed through colours, monochrome output), exclusive-or mode, user fill
// patterns, clearing and erasing, markers and the cursor table.
#include "graphics/kgr_xwindow.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/k_config.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_cursor.h"
#include "graphics/kgr_image.h"
#include "graphics/kgr_xwindow_shared.h"

// The count is thread_local, so drawing on one thread never moves another thread's progress count.
thread_local int KgrXWindowShared::paintCounter = 0;

// An unset variable gives -9999 and text without a number gives 0. Both are not above 0, so
// EndBatch keeps to its short path and no progress is shown.
int KgrXWindowShared::ReadSyncCount()
{
    const char* value = KGetConfigVar("KSYNC_COUNT");
    syncCount = value == nullptr ? -9999 : std::atoi(value);
    return syncCount;
}

KgrXWindow::KgrXWindow(KgrCanvas* canvas) : canvas_(canvas)
{
    // The screen size must be known before the ResetBox calls, because an empty dirty box is
    // written with the screen size as its minimum corner.
    screen_ = canvas_ != nullptr ? canvas_->ScreenSize() : KgeoPoint{0, 0};
    ResetBox(compositeBox_);
    ResetBox(accumulatorA_);
    ResetBox(accumulatorB_);
}

// Defined here rather than in the header because deleting the cursors held in cursors_ needs the
// complete KgrCursor type.
KgrXWindow::~KgrXWindow() = default;

// The arguments come as top, left, bottom, right, while the box is built as left, top, right,
// bottom. The closing RefreshBox sets the clip to the new window box.
int KgrXWindow::Resize(int top, int left, int bottom, int right)
{
    const KgeoBox box{KgeoBoxRep{left, top, right, bottom}};
    SetWindowBox(box);
    // UpdatePenAndBrush returns 1 every time, so the loop body runs once, at the first Resize, and
    // is passed over afterwards.
    while (!penBrushReady_) {
        if (UpdatePenAndBrush(0) == 1)
            penBrushReady_ = 1;
    }
    return RefreshBox(box.Rep());
}

void KgrXWindow::WindowBoxChanging()
{
    // The buffers are of the window's size, so they cannot outlive a change of it. The backing
    // store flag goes with them, since nothing is left to repaint from.
    ReleaseBuffers();
    backingStore_ = 0;
}

// Only the setting is stored here. The pen and brush already selected stay until SetColor next
// selects another colour, when KeptColourOf sees the changed value and empties its memo.
void KgrXWindow::SetMonochrome(int flag, int value)
{
    monochrome_ = flag;
    monochromeValue_ = value;
}

int KgrXWindow::Pan(int dx, int dy)
{
    // The sums are made in 64 bits so that an edge near the 32-bit limit cannot wrap before it is
    // clamped. A clamped edge moves less than its opposite one, which changes the size of the box.
    const KgeoBox& w = WorldBox();
    const KgeoBox moved(KgeoBoxRep{KgeoClamp32(std::int64_t{w.x1} + dx), KgeoClamp32(std::int64_t{w.y1} + dy),
                                   KgeoClamp32(std::int64_t{w.x2} + dx), KgeoClamp32(std::int64_t{w.y2} + dy)});
    return SetWorldBox(moved);
}

// ---- Colours ----

bool KgrXWindow::HasPlaneColours() const
{
    const KgrXWinColor* table = Colours();
    return table != nullptr && table->PlaneCount() > 0;
}

GdiColor KgrXWindow::RgbOf(int colour) const
{
    // The two reserved indices need no table. Other colours are cut to their low 24 bits, and
    // without a table they are white.
    if (colour == 0xFFFF)
        return kGdiBlack;
    if (colour == 0xFFFE)
        return kGdiWhite;
    const KgrXWinColor* table = Colours();
    return table != nullptr ? table->GetColor(colour) & 0xFFFFFF : kGdiWhite;
}

// Table, stamp, planes and colour are read together, because TableHolds compares only the first
// two and then vouches for the rest.
void KgrXWindow::ReadTable(const KgrXWinColor* table)
{
    tableRead_.table = table;
    tableRead_.stamp = table != nullptr ? table->Stamp() : 0;
    tableRead_.planes = HasPlaneColours();
    ReadColour();
}

void KgrXWindow::ReadColour()
{
    tableRead_.colour = Color();
    tableRead_.rgb = RgbOf(Color());
}

// Chooses pen, brush and plane selector in one of four ways: reserved black or white, raw plane,
// table colour, or no table. Selector 0 means the composite, a positive one a plane colour and a
// negative one a raw plane.
int KgrXWindow::SetColor(int colour)
{
    // The index is kept to 16 bits, so -1 becomes 0xFFFF (black) and -2 becomes 0xFFFE (white).
    const int c = colour & 0xFFFF;
    if (c == Color())
        return 1;
    if (KgrDevice::SetColor(c) == 0)
        return 0;
    const KgrXWinColor* table = Colours();
    // The reserved indices must be tested before the table's total, or they would count as raw
    // planes beyond its end.
    if (c == 0xFFFF || c == 0xFFFE) {
        currentPen_ = c == 0xFFFF ? &blackPen_ : &whitePen_;
        currentBrush_ = c == 0xFFFF ? &blackBrush_ : &whiteBrush_;
        planeSelector_ = 0;
    } else if (table != nullptr && c >= table->Total()) {
        // Indices past the table address planes directly: with a total of 20, colour 21 is raw
        // plane 1 and gets selector -2.
        SetRawColor(c - table->Total());
        return 1;
    } else if (table != nullptr) {
        const KeptColour& kept = KeptColourOf(c, *table);
        planeSelector_ = kept.selector;
        currentPen_ = kept.pen;
        currentBrush_ = kept.brush;
        if (Color() == c && TableHolds(table)) {   // what ReadColour would read at the next drawing call
            tableRead_.colour = c;
            tableRead_.rgb = kept.rgb;
        }
    } else {
        planeSelector_ = 0;   // no colour table: no plane colours
        const std::uint16_t key = static_cast<std::uint16_t>(monochrome_ ? (monochromeValue_ & 0xFF) : c);
        // Colours() is null both without a context and with a context that has no table. Only the
        // second has a shared pen and brush set; otherwise the window's own pair is remade.
        if (Context() != nullptr) {
            const KgrPenBrush& entry = PenBrushOf(key);
            currentPen_ = &entry.pen;
            currentBrush_ = &entry.brush;
        } else {
            ownPen_ = GdiPen::Solid(RgbOf(key));
            ownBrush_ = GdiBrush::Solid(RgbOf(key));
            currentPen_ = &ownPen_;
            currentBrush_ = &ownBrush_;
        }
    }
    return 1;
}

// The context must not be null. SetColor tests it, and KeptColourOf is given a table that came
// from the context.
const KgrPenBrush& KgrXWindow::PenBrushOf(std::uint16_t key)
{
    // Bands of one frame ask at once: the look-up and the making of a missing entry are one step.
    return *Context()->PenBrushSet().FindOrAdd(key, RgbOf(key));
}

// Colour c of a table in the context as SetColor selects it: its plane selector, the context's pen and brush
// of its index (of the monochrome value in monochrome mode) and its RGB. Kept by colour while the context,
// the table, the table's entries (its stamp) and the monochrome setting stay; the context's pens and brushes
// stay where they are for its life (a recolouring changes them in place).
const KgrXWindow::KeptColour& KgrXWindow::KeptColourOf(int c, const KgrXWinColor& table)
{
    ColourMemo& memo = colourMemo_;
    // Monochrome values lie in 0 to 255, so -1 can stand for the mode being off.
    const int mono = monochrome_ ? (monochromeValue_ & 0xFF) : -1;
    if (memo.contextLinks != ContextLinks() || memo.table != &table || memo.stamp != table.Stamp() ||
        memo.mono != mono) {
        memo.contextLinks = ContextLinks();
        memo.table = &table;
        memo.stamp = table.Stamp();
        memo.mono = mono;
        // Emptying every slot matters: a slot left over from another table would match by colour
        // number alone and hand out the wrong pen.
        for (KeptColour& k : memo.kept)
            k.colour = -1;
    }
    // A colour has one possible slot, its index modulo 32. Colours 5 and 37 share slot 5, and the
    // later one replaces the earlier.
    KeptColour& kept = memo.kept[static_cast<std::size_t>(c) % memo.kept.size()];
    if (kept.colour != c) {
        const std::uint16_t key = static_cast<std::uint16_t>(mono >= 0 ? mono : c);
        const KgrPenBrush& entry = PenBrushOf(key);
        // Plane selectors count from 1: with the first plane index at 16, colour 17 gets 2 and
        // colour 15 gets 0. The RGB is that of the colour itself even in monochrome mode, where
        // pen and brush follow the monochrome value.
        kept = {c, c < table.FirstPlaneIndex() ? 0 : c - table.FirstPlaneIndex() + 1, RgbOf(c), &entry.pen, &entry.brush};
    }
    return kept;
}

int KgrXWindow::PushColor(int colour)
{
    return KgrDevice::PushColor(colour) != 0 ? 1 : 0;
}

int KgrXWindow::PopColor()
{
    return KgrDevice::PopColor() != 0 ? 1 : 0;
}

int KgrXWindow::SetRawColor(int plane)
{
    const KgrXWinColor* table = Colours();
    const int total = table != nullptr ? table->Total() : 0;
    KgrDevice::SetColor(plane + total);
    // The offset of one keeps plane 0 apart from selector 0, the composite. The absolute value is
    // the plane's slot in planes_. Pen and brush stay as they were.
    planeSelector_ = -(plane + 1);
    return plane + total;
}

// The argument is ignored. The pen and brush are the window's own, made from the current colour
// without going through the context's set or the colour memo.
int KgrXWindow::UpdatePenAndBrush(int)
{
    ownPen_ = GdiPen::Solid(RgbOf(Color()));
    ownBrush_ = GdiBrush::Solid(RgbOf(Color()));
    currentPen_ = &ownPen_;
    currentBrush_ = &ownBrush_;
    return 1;
}

int KgrXWindow::SetXorMode(int mode)
{
    xorMode_ = mode;
    return 1;
}

int KgrXWindow::SetFillPattern(int pattern)
{
    // Setting the pattern already in force does not select its image again.
    if (pattern == FillPattern())
        return KgrDevice::SetFillPattern(pattern);
    if (KgrDevice::SetFillPattern(pattern) == 0)
        return 0;
    // Patterns from 7 up are images of the context: pattern 7 is image 0, pattern 9 is image 2.
    // The image then selects itself through SetPatternBitmap.
    if (pattern >= 7) {
        KgrImage* image = Context() != nullptr ? Context()->ImageAt(pattern - 7) : nullptr;
        if (image == nullptr)
            return 0;
        image->SelectAsPattern(this);
    }
    return 1;
}

void KgrXWindow::SetPatternBitmap(const GdiSurface* pattern)
{
    // A null or non-monochrome surface leaves no pattern brush at all, rather than the previous
    // one.
    if (pattern == nullptr || !pattern->IsMono())
        patternBrush_.reset();
    else
        patternBrush_ = std::make_unique<GdiBrush>(GdiBrush::Pattern(*pattern));
}

// ---- Batches and paints ----

void KgrXWindow::BeginOuterBatch()
{
    batchDC_ = canvas_ != nullptr ? canvas_->WindowDC() : nullptr;
    if (batchDC_ != nullptr)
        batchDC_->SetBkMode(GdiBkMode::Transparent);
    // The depth becomes 1 even when there is no window DC. As batchDC_ then stays null, a nested
    // BeginBatch comes back here instead of counting up.
    batchDepth_ = 1;
    dcFresh_ = 1;
}

// Returns the depth left after this end, and 0 once the window DC is given up.
int KgrXWindow::EndBatchShowing()
{
    KgrXWindowShared& shared = KgrXWindowShared::Get();
    const int sync = shared.SyncCount();
    // Shows progress by closing and reopening the batch. With a sync count of 10, the 11th paint
    // at depth 3 sets the depth to 1, so that EndBatch really finishes the drawing, then
    // BeginBatch fetches a DC again and depth 3 is put back for the normal decrement to 2. The
    // inner EndBatch cannot enter this branch again, as its depth is not above 1.
    if (sync > 0 && shared.paintCounter > sync && batchDC_ != nullptr && batchDepth_ > 1) {
        shared.paintCounter = 0;
        const int depth = batchDepth_;
        batchDepth_ = 1;
        EndBatch();
        BeginBatch();
        batchDepth_ = depth;
    }
    const int depth = --batchDepth_;
    if (batchDC_ != nullptr && batchDepth_ <= 0) {
        GdiDC* window = batchDC_;
        FinishDraw(window);
        batchDC_ = nullptr;
        batchDepth_ = 0;
        return 0;
    }
    // Without a window DC, an end with no matching begin would leave the depth below 0.
    if (batchDepth_ < 0)
        batchDepth_ = 0;
    return depth;
}

void KgrXWindow::BeginPaint()
{
    // Plane colours and held drawing open no batch here. The painting flag then stays unset by
    // this call.
    if (planeSelector_ != 0 || Hold())
        return;
    BeginBatch();
    ++KgrXWindowShared::Get().paintCounter;
    windowDC_ = batchDC_;
    // IsBuffered depends on this value, so it is read before the DC is prepared.
    drawHasPlanes_ = HasPlaneColours();
    currentDC_ = PrepareDC(windowDC_);
    // Passing null when there is no clip removes one left on the DC by earlier drawing.
    if (currentDC_ != nullptr)
        currentDC_->SetClipRect(hasClip_ ? &clip_ : nullptr);
    PaintingFlag() = 1;
}

void KgrXWindow::EndPaint()
{
    // The plane selector must be 0 here as it was in BeginPaint: with a plane colour selected in
    // between, this returns before the EndBatch that matches BeginPaint's batch.
    if (PaintingFlag() != 1 || planeSelector_ != 0)
        return;
    PaintingFlag() = 0;
    if (xorMode_ != 1 && HasPlaneColours())
        currentDC_ = windowDC_;
    // EndBatch finishes the drawing only while the batch has a window DC, so without one it is
    // done here.
    if (batchDC_ == nullptr)
        FinishDraw(windowDC_);
    EndBatch();
}

// ---- Clearing, erasing, refreshing ----

// Fills the box in colour 0 on the composite (plane selector 0), with a pen and brush made for the call.
void KgrXWindow::FillInColourZero(const KgeoBoxRep& box)
{
    // The temporary pen and brush are locals, so the old pointers must be back in place before
    // returning. The colour attribute itself is not changed.
    const GdiPen* pen = currentPen_;
    const GdiBrush* brush = currentBrush_;
    const GdiPen zeroPen = GdiPen::Solid(RgbOf(0));
    const GdiBrush zeroBrush = GdiBrush::Solid(RgbOf(0));
    currentPen_ = &zeroPen;
    currentBrush_ = &zeroBrush;
    const int selector = std::exchange(planeSelector_, 0);
    FillRectangle(box);
    planeSelector_ = selector;
    currentPen_ = pen;
    currentBrush_ = brush;
}

int KgrXWindow::ClearBox(const KgeoBoxRep& box)
{
    // The batch around the plane clears and the fill defers the copy to the window to its end.
    // Planes are cleared as well as the base colours, unlike in EraseBox.
    BeginBatch();
    const KgrXWinColor* table = Colours();
    if (table != nullptr) {
        for (int k = 0; k < table->PlaneCount(); ++k)
            ClearPlaneBox(box, k);
    }
    const int pattern = ExchangeFillPattern(1);   // solid for the moment, the attribute stack untouched
    FillInColourZero(box);
    ExchangeFillPattern(pattern);
    return EndBatch();
}

void KgrXWindow::ClearPlaneBox(const KgeoBoxRep& box, int plane)
{
    // Planes 0 to 6 live in slots 1 to 7 of planes_.
    if (plane < 0 || plane > 6)
        return;
    // A band drawing base colours must not touch the planes, so the clear is noted in order for
    // the window to deal with later.
    if (drawn_ == DrawnColours::Base) {
        planeClears_.emplace_back(plane, box);
        return;
    }
    const KgeoBoxRep& window = WindowBox().Rep();
    // A box within one pixel of the window on every side counts as the whole window: for a window
    // of 0 to 799, both -1 to 800 and 1 to 798 pass. The plane is then dropped instead of filled,
    // and the window repainted.
    if (std::abs(box.x1 - window.x1) <= 1 && std::abs(box.y1 - window.y1) <= 1 && std::abs(box.x2 - window.x2) <= 1 &&
        std::abs(box.y2 - window.y2) <= 1) {
        DropPlane(plane + 1);
        RestoreArea(nullptr);
        return;
    }
    // A plane without a bitmap has nothing drawn in it, so there is nothing to clear.
    if (!planes_[static_cast<std::size_t>(plane + 1)])
        return;
    // The raw selector directs the fill to this plane. Exclusive-or mode is switched off
    // meanwhile, because in that mode drawing bypasses the buffers and goes to the window.
    const int selector = std::exchange(planeSelector_, -(plane + 1));
    const int xorMode = std::exchange(xorMode_, 0);
    FillRectangle(box);
    xorMode_ = xorMode;
    planeSelector_ = selector;
}

// Touches only the composite, so plane drawings over the box survive. The fill uses the pattern in
// force, whereas ClearBox forces solid.
void KgrXWindow::EraseBox(const KgeoBoxRep& box)
{
    FillInColourZero(box);
}

int KgrXWindow::RefreshBox(const KgeoBoxRep& box)
{
    // Paints nothing itself: it only makes the box the clip, given as corner and size. A box from
    // 10 to 110 has width 100. The difference is taken in 64 bits so that far apart corners cannot
    // overflow.
    SetClipBox(box.x1, box.y1, KgeoClamp32(std::int64_t{box.x2} - box.x1), KgeoClamp32(std::int64_t{box.y2} - box.y1));
    return 1;
}

// A world box mapped through the top transform (not clamped), for the world forms of clear, erase and refresh.
static KgeoBoxRep DeviceBoxOf(const KgrDevice& device, const KgeoBox& box)
{
    KgeoBoxRep out;
    KgeoAffine top;
    return *KgeoTransformBox(&out, *device.TopTransform(&top), box.Rep());
}

void KgrXWindow::ClearWorldBox(const KgeoBox& box)
{
    ClearBox(DeviceBoxOf(*this, box));
}

void KgrXWindow::ClearAll()
{
    ClearBox(WindowBox().Rep());
    backingStore_ = 0;
}

void KgrXWindow::ClearWorldPlaneBox(int plane, const KgeoBox& box)
{
    ClearPlaneBox(DeviceBoxOf(*this, box), plane);
}

void KgrXWindow::DeletePlane(int plane)
{
    if (plane < 0 || plane > 6)
        return;
    if (drawn_ == DrawnColours::Base) {
        planeClears_.emplace_back(plane, WindowBox().Rep());   // the whole plane: what a clear of the window does
        return;
    }
    DropPlane(plane + 1);
    RestoreArea(nullptr);
}

void KgrXWindow::EraseWorldBox(const KgeoBox& box)
{
    EraseBox(DeviceBoxOf(*this, box));
}

void KgrXWindow::EraseAll()
{
    EraseBox(WindowBox().Rep());
}

void KgrXWindow::RefreshWorldBox(const KgeoBox& box)
{
    RefreshBox(DeviceBoxOf(*this, box));
}

void KgrXWindow::RefreshAll()
{
    RefreshBox(WindowBox().Rep());
}

// ---- Markers ----

void KgrXWindow::MarkerLine(int x1, int y1, int x2, int y2)
{
    DrawThinLine({x1, y1}, {x2, y2});
}

void KgrXWindow::DrawMarker(const KgeoPoint& p)
{
    const int type = MarkerType().value;
    const int s = MarkerSize().value;
    // Integer half of the size, so a marker of size 9 reaches 4 pixels each way.
    const int b = s / 2;
    const int x = p.x, y = p.y;
    switch (type) {
    case 0: FillCircle(KgeoCircle(p, KgeoRound(s * 0.5))); break;
    case 1:
        MarkerLine(x + b, y, x - b, y);
        MarkerLine(x, y + b, x, y - b);
        break;
    case 2: {
        // Three strokes 60 degrees apart: for size 20, b is 10, h is 9 and a is 5, so the slanted
        // strokes end at (9, 5) and (9, -5) from the centre, about 10 away like the upright one.
        const int h = KgeoRound(b * std::sqrt(3.0) / 2.0);
        const int a = s / 4;
        MarkerLine(x, y + b, x, y - b);
        MarkerLine(x + h, y + a, x - h, y - a);
        MarkerLine(x + h, y - a, x - h, y + a);
        break;
    }
    case 3: DrawCircle(KgeoCircle(p, KgeoRound(s * 0.5))); break;
    case 4:
        MarkerLine(x + b, y + b, x - b, y - b);
        MarkerLine(x - b, y + b, x + b, y - b);
        break;
    case 5:
        // The point is the foot of the staff, not the centre. For size 20 the staff ends at y - 20
        // and the flag runs through (10, -15) back to (0, -10).
        MarkerLine(x, y, x, y - s);
        MarkerLine(x, y - s, x + s / 2, y + s / 4 - s);
        MarkerLine(x + s / 2, y + s / 4 - s, x, y - s / 2);
        break;
    case 6:
        // One closed path of top edge, diagonal, bottom edge and diagonal, which makes an
        // hourglass.
        MarkerLine(x - b, y - b, x + b, y - b);
        MarkerLine(x + b, y - b, x - b, y + b);
        MarkerLine(x - b, y + b, x + b, y + b);
        MarkerLine(x + b, y + b, x - b, y - b);
        break;
    default:
        // Types from 7 up are images of the context, as with fill patterns: type 7 is image 0. A
        // missing image or a negative type draws nothing.
        if (type >= 7 && Context() != nullptr) {
            if (KgrImage* image = Context()->ImageAt(type - 7))
                image->Draw(this, p);
        }
        break;
    }
}

// ---- Cursors ----

int KgrXWindow::AddCursor(KgrCursor* cursor)
{
    if (cursor == nullptr)
        return 0;
    cursor->SetOwnerWindow(this);
    // The window takes ownership only after this test, so a refused cursor still belongs to the
    // caller, with its owner window already set.
    if (cursor->CanAdd() == 0)
        return 0;
    // The first empty slot is reused, so the indices of the other cursors stay valid: with slots 0
    // and 2 taken, the new cursor gets 1.
    std::size_t index = 0;
    while (index < cursors_.size() && cursors_[index] != nullptr)
        ++index;
    if (index == cursors_.size())
        cursors_.emplace_back();
    cursors_[index].reset(cursor);
    currentCursor_ = static_cast<std::uint16_t>(index);
    // A cursor put in slot 0 becomes the current one without being activated here.
    if (index != 0)
        cursor->Activate();
    return static_cast<int>(index & 0xFFFF);
}

int KgrXWindow::SelectCursor(int index)
{
    // The current index is accepted before any look at the table, and its cursor is not activated
    // again.
    if (index == currentCursor_)
        return 1;
    if (index < 0 || static_cast<std::size_t>(index) >= cursors_.size() || cursors_[static_cast<std::size_t>(index)] == nullptr)
        return 0;
    cursors_[static_cast<std::size_t>(index)]->Activate();
    currentCursor_ = static_cast<std::uint16_t>(index);
    return 1;
}

int KgrXWindow::RemoveCursor(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= cursors_.size() || cursors_[static_cast<std::size_t>(index)] == nullptr)
        return 0;
    // Deletes the cursor but keeps its slot, so the indices after it do not shift.
    cursors_[static_cast<std::size_t>(index)].reset();
    currentCursor_ = 0;
    // The lowest remaining cursor becomes current, even when the removed one was not. With none
    // left, the index stays 0.
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        if (cursors_[i] != nullptr) {
            cursors_[i]->Activate();
            currentCursor_ = static_cast<std::uint16_t>(i);
            break;
        }
    }
    return 1;
}

// Gives null for an index out of range or an empty slot. The window keeps ownership, so the
// pointer is good only until the cursor is removed.
KgrCursor* KgrXWindow::GetCursor(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= cursors_.size())
        return nullptr;
    return cursors_[static_cast<std::size_t>(index)].get();
}
