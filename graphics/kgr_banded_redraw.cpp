// The banded full redraw (kgr_banded_redraw.h), and what a device needs to draw beside others: taking
// over another device's state, and the window's checks and pens made ahead.
#include "graphics/kgr_banded_redraw.h"

#include <algorithm>
#include <ctime>

#include "geometry/kgeo_box.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_row_costs.h"
#include "graphics/kgr_thread_pool.h"
#include "graphics/kgr_xwindow.h"
#include "graphics/kgr_xwindow_shared.h"

void KgrDevice::FollowDrawingState(const KgrDevice& from)
{
    markerSize_.value = from.markerSize_.value;
    markerType_.value = from.markerType_.value;
    savedLineWidth_ = from.savedLineWidth_;
    savedLineStyle_ = from.savedLineStyle_;
    savedFillPattern_ = from.savedFillPattern_;
    savedPatternOutline_ = from.savedPatternOutline_;
    savedCirclePrecision_ = from.savedCirclePrecision_;
    overrides_ = from.overrides_;
    circlePrecision_ = from.circlePrecision_;
    lineWidth_ = from.lineWidth_;
    dashTable_ = from.dashTable_;
    lineStyle_ = from.lineStyle_;
    wideLineMode_ = from.wideLineMode_;
    auxLineMode_ = from.auxLineMode_;
    fillPattern_ = from.fillPattern_;
    textAngle_ = from.textAngle_;
    charAngle_ = from.charAngle_;
    dashPitch_ = from.dashPitch_;
    patternOutline_ = from.patternOutline_;
    currentFontIndex_ = from.currentFontIndex_;
    currentFont_ = from.currentFont_;
    lineWidthMode_ = from.lineWidthMode_;
    dashPitchMode_ = from.dashPitchMode_;
    colourStackLock_ = from.colourStackLock_;
    attributeStackLock_ = from.attributeStackLock_;
    colour_ = from.colour_;
    for (int i = 0; i < 5; ++i)
        stacks_[i] = from.stacks_[i];
    radiusInWorld_ = from.radiusInWorld_;
    coordinateShift_ = from.coordinateShift_;
    // The view last: SetWorldBox derives the transforms, the visible box and the world lengths (and the
    // device line width) from the boxes and flips just as the other device did.
    flipX_ = from.flipX_;
    flipY_ = from.flipY_;
    SetWindowBox(from.windowBox_);
    SetWorldBox(from.worldBox_);
}

bool KgrXWindow::CanDrawInBands() const
{
    // The view's transform, and the mirror over it when the view is flipped (which FollowDrawingState
    // makes again): nothing pushed by a caller.
    const int viewDepth = IsFlippedX() != 0 || IsFlippedY() != 0 ? 2 : 1;
    return canvas_ != nullptr && (!HasPlaneColours() || backingAllowed_ != 0) && xorMode_ == 0 &&
           GetDrawingMode() == nullptr && TransformDepth() == viewDepth;
}

void KgrXWindow::ReadyBand(KgrXWindow& band) const
{
    const bool buffered = HasPlaneColours() && backingAllowed_ != 0;
    band.drawn_ = buffered ? DrawnColours::Base : DrawnColours::All;
    band.planeSelector_ = planeSelector_;   // the window's colour may be a plane's (the last overlay drawn)
    band.backingAllowed_ = buffered ? 0 : backingAllowed_;   // the band's own buffers stay unused
    band.planeDrawSkipped_ = false;
    band.planeClears_.clear();
    band.ResetBox(band.accumulatorA_);
    band.ResetBox(band.accumulatorB_);
}

bool KgrXWindow::TakeBands(const std::vector<KgrXWindow*>& bands)
{
    const bool planeDrawing =
        std::any_of(bands.begin(), bands.end(), [](const KgrXWindow* band) { return band->planeDrawSkipped_; });
    for (KgrXWindow* band : bands) {
        // Clears of planes commute with drawing in the base colours (they touch other bitmaps): done here,
        // after the bands, they leave the planes as the window's own drawing would.
        if (!planeDrawing)
            for (const auto& [plane, box] : band->planeClears_)
                ClearPlaneBox(box, plane);
        for (const DirtyBox* drawn : {&band->accumulatorA_, &band->accumulatorB_}) {
            if (!drawn->used)
                continue;
            accumulatorB_.x1 = std::min(accumulatorB_.x1, drawn->x1);
            accumulatorB_.y1 = std::min(accumulatorB_.y1, drawn->y1);
            accumulatorB_.x2 = std::max(accumulatorB_.x2, drawn->x2);
            accumulatorB_.y2 = std::max(accumulatorB_.y2, drawn->y2);
            accumulatorB_.used = 1;
        }
    }
    return planeDrawing;
}

void KgrXWindow::FollowWindow(const KgrXWindow& window)
{
    FollowDrawingState(window);
    monochrome_ = window.monochrome_;
    monochromeValue_ = window.monochromeValue_;
    hasClip_ = window.hasClip_;
    clip_ = window.clip_;
    smallClip_ = window.smallClip_;
    backingAllowed_ = window.backingAllowed_;
    patternFill_ = window.patternFill_;
    if (window.patternBrush_ != nullptr)
        patternBrush_ = std::make_unique<GdiBrush>(*window.patternBrush_);
    else
        patternBrush_.reset();
    currentPen_ = window.currentPen_ == &window.ownPen_ ? &ownPen_ : window.currentPen_;
    currentBrush_ = window.currentBrush_ == &window.ownBrush_ ? &ownBrush_ : window.currentBrush_;
    ownPen_ = window.ownPen_;
    ownBrush_ = window.ownBrush_;
    penBrushReady_ = 1;
}

void KgrXWindow::MakeEveryPen()
{
    const KgrXWinColor* table = Colours();
    if (Context() == nullptr || table == nullptr)
        return;
    KgrPenBrushSet& set = Context()->PenBrushSet();
    for (int c = 0; c < table->Total(); ++c) {
        const auto key = static_cast<std::uint16_t>(monochrome_ ? (monochromeValue_ & 0xFF) : c);
        set.FindOrAdd(key, RgbOf(key));
    }
}

namespace {

// The window's frame as a band window sees it: a drawing context of its own on the same surface, bounded
// to the band's rows.
class BandCanvas : public KgrCanvas {
public:
    BandCanvas(KgrCanvas& window, const GdiRect& rows) : window_(window), rows_(rows) {}
    void SetRows(const GdiRect& rows) { rows_ = rows; }
    // The bitmap drawn into instead of the frame (the window's composite bitmap), or null.
    void SetTarget(GdiSurface* target) { target_ = target; }

    GdiDC* WindowDC() override
    {
        GdiDC* frame = window_.WindowDC();
        if (frame == nullptr || frame->Surface() == nullptr)
            return nullptr;
        GdiSurface* surface = target_ != nullptr ? target_ : frame->Surface();
        if (dc_.Surface() != surface)
            dc_.SelectSurface(surface);
        dc_.SetBounds(&rows_);
        return &dc_;
    }
    void EndDrawing() override {}
    KgeoPoint ScreenSize() const override { return window_.ScreenSize(); }

private:
    KgrCanvas& window_;
    GdiRect rows_;
    GdiSurface* target_ = nullptr;
    GdiDC dc_;
};

}  // namespace

struct KgrBandedRedraw::Band {
    Band(KgrXWindow& window, const GdiRect& rows) : canvas(*window.Canvas(), rows), device(&canvas), rows(rows)
    {
        window.Context()->AddDevice(&device);
        device.SetDrawsBesideOthers(true);
    }
    ~Band()
    {
        if (device.Context() != nullptr)
            device.Context()->RemoveDevice(&device);
    }
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    // The band's rows grown by `margin` rows and its columns by `columns`, in world units: a box its
    // records are tested against. Where `withinWindow`, the rows stop at the window's top and bottom: the
    // window alone tests records against its own box, and a band at its edge must draw no record beyond
    // it that the window alone would leave out.
    KgeoBox WorldRows(const KgrXWindow& window, int margin, int columns, bool withinWindow) const
    {
        const KgeoBox& w = window.WindowBox();
        int top = rows.top - margin, bottom = rows.bottom + margin;
        if (withinWindow) {
            top = std::max(top, std::min(w.y1, w.y2));
            bottom = std::min(bottom, std::max(w.y1, w.y2));
        }
        KgeoBox world;
        const KgeoBox device(std::min(w.x1, w.x2) - columns, top, std::max(w.x1, w.x2) + columns, bottom);
        window.InverseTransformBox(&world, device);
        return world;
    }

    void SetRows(const GdiRect& to)
    {
        rows = to;
        canvas.SetRows(to);
    }

    // Draws the band with `draw`, its records tested against its boxes, and keeps the processor time its
    // thread spent on it.
    template <class Drawing>
    void Timed(const Drawing& draw)
    {
        const double start = ThreadSeconds();
        device.SetPaintedRowsBox(&painted);
        draw();
        device.SetPaintedRowsBox(nullptr);
        seconds = ThreadSeconds() - start;
    }

    static double ThreadSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }

    BandCanvas canvas;
    KgrXWindow device;
    GdiRect rows;
    // The rows grown by kMarginRows within the window, in world units: what every record is tested against.
    KgeoBox within;
    KgeoBox painted;   // the rows grown by kPaintedMarginRows (KgrDevice::PaintedRowsBox)
    double seconds = 0;   // the last drawing's processor time
};

KgrBandedRedraw::KgrBandedRedraw(KgrXWindow& window, int bands) : window_(window), bands_(std::max(bands, 1)) {}

KgrBandedRedraw::~KgrBandedRedraw() = default;

int KgrBandedRedraw::BandCount() const
{
    if (bands_ < 2 || !window_.CanDrawInBands() || window_.Context() == nullptr)
        return 1;
    GdiDC* frame = window_.Canvas()->WindowDC();
    if (frame == nullptr || frame->Surface() == nullptr)
        return 1;
    return std::clamp(frame->Surface()->Height() / kMinimumRows, 1, bands_);
}

bool KgrBandedRedraw::MakeBands(int count, const KgrBesideWork& beside)
{
    const int height = window_.Canvas()->WindowDC()->Surface()->Height();
    const int width = window_.Canvas()->WindowDC()->Surface()->Width();
    if (static_cast<int>(made_.size()) == count && made_.front()->rows.right == width &&
        made_.back()->rows.bottom == height && made_.front()->device.Context() == window_.Context())
        return false;
    made_.clear();
    for (int i = 0; i < count; ++i) {
        const GdiRect rows{0, height * i / count, width, height * (i + 1) / count};
        made_.push_back(std::make_unique<Band>(window_, rows));
    }
    // The records' costs of the window's display list.
    KgrDisplayList* list = window_.Context()->DisplayList();
    if (list == nullptr)
        return false;
    KgrRowCosts costs = KgrRecordCostsByRow(*list, window_, height, count, beside);
    costs.marginRows = kMarginRows;
    CutAt(KgrEdgesOfLeastCost(costs, count, kMinimumRows));
    return true;
}

void KgrBandedRedraw::PrepareBands(int count, const KgrBesideWork& beside)
{
    // Each band passes over the records that cannot reach its rows without reading them.
    if (KgrDisplayList* list = window_.Context()->DisplayList())
        list->ReadyRecordIndex(count);
    if (!MakeBands(count, beside))
        beside.Run(count);
    window_.MakeEveryPen();
    KgrXWindowShared::Get().SyncCount();   // read the setting here, not on the bands' threads
    GdiSurface* target = window_.BandTarget();
    for (const auto& band : made_) {
        band->device.FollowWindow(window_);
        window_.ReadyBand(band->device);
        band->canvas.SetTarget(target);
        band->device.DefaultFont();   // realized here: it opens files and reads settings
        band->within = band->WorldRows(window_, kMarginRows, 0, true);
        // Rounding moves a point by a pixel across the columns as across the rows (a figure a fraction of
        // a pixel left of the window lands in its first column).
        band->painted = band->WorldRows(window_, kPaintedMarginRows, kPaintedMarginRows, false);
    }
}

void KgrBandedRedraw::DrawBands(const std::function<void(Band&)>& draw, const std::function<void()>& drawPlanes)
{
    KgrThreadPool::Shared().Run(static_cast<int>(made_.size()), static_cast<int>(made_.size()),
                                [&](int band, int) { draw(*made_[static_cast<std::size_t>(band)]); });
    std::vector<KgrXWindow*> devices;
    for (const auto& band : made_)
        devices.push_back(&band->device);
    if (window_.TakeBands(devices)) {
        window_.SetDrawnColours(KgrXWindow::DrawnColours::Planes);
        drawPlanes();
        window_.SetDrawnColours(KgrXWindow::DrawnColours::All);
    }
    window_.SetBackingStore(1);
    Rebalance();
}

int KgrBandedRedraw::Draw(KgrDisplayList& list)
{
    const int count = BandCount();
    window_.BeginBatch();
    window_.ClearAll();
    if (count == 1) {
        list.DrawAll(&window_);
        window_.EndBatch();
        return 1;
    }
    PrepareBands(count, {});
    DrawBands([&list](Band& band) {
        band.Timed([&] {
            band.device.BeginBatch();
            list.DrawAllWithin(&band.device, band.within);
            band.device.EndBatch();
        });
    }, [&] { list.DrawAll(&window_); });
    window_.EndBatch();
    return count;
}

int KgrBandedRedraw::Draw(const Drawing& drawing, const KgrBesideWork& beside)
{
    const int count = BandCount();
    window_.BeginBatch();
    if (count == 1) {
        beside.Run(bands_);
        drawing(window_);
        window_.EndBatch();
        return 1;
    }
    PrepareBands(count, beside);
    DrawBands([&drawing](Band& band) {
        band.Timed([&] {
            band.device.SetReplayBox(&band.within);
            band.device.BeginBatch();
            drawing(band.device);
            band.device.EndBatch();
            band.device.SetReplayBox(nullptr);
        });
    }, [&] { drawing(window_); });
    window_.EndBatch();
    return count;
}

std::vector<double> KgrBandedRedraw::BandSeconds() const
{
    std::vector<double> seconds;
    for (const auto& band : made_)
        seconds.push_back(band->seconds);
    return seconds;
}

// Moves the bands' edges so that each band would have taken the same time: the time each band took is
// taken as spread evenly over its rows. Where the edges lie changes nothing of the picture, only who paints
// what.
void KgrBandedRedraw::Rebalance()
{
    std::vector<double> cost(static_cast<std::size_t>(made_.back()->rows.bottom), 0.0);
    for (const auto& band : made_) {
        const int rows = band->rows.bottom - band->rows.top;
        for (int r = band->rows.top; r < band->rows.bottom; ++r)
            cost[static_cast<std::size_t>(r)] = band->seconds / rows;
    }
    CutByCost(cost);
}

void KgrBandedRedraw::CutByCost(const std::vector<double>& cost)
{
    CutAt(KgrEdgesOfEvenCost(cost, static_cast<int>(made_.size()), kMinimumRows));
}

void KgrBandedRedraw::CutAt(const std::vector<int>& edges)
{
    if (edges.size() != made_.size() + 1)
        return;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        GdiRect rows = made_[i]->rows;
        rows.top = edges[i];
        rows.bottom = edges[i + 1];
        made_[i]->SetRows(rows);
    }
}

std::vector<int> KgrEdgesOfEvenCost(const std::vector<double>& cost, int bands, int leastRows)
{
    double total = 0;
    for (double c : cost)
        total += c;
    const int height = static_cast<int>(cost.size());
    if (total <= 0 || bands < 1 || height < bands * leastRows)
        return {};
    std::vector<int> edges{0};
    double before = 0;   // the cost of the rows above row r
    int r = 0;
    for (int i = 1; i < bands; ++i) {
        const double goal = total * i / bands;
        while (r < height && before + cost[static_cast<std::size_t>(r)] <= goal)
            before += cost[static_cast<std::size_t>(r++)];
        edges.push_back(std::clamp(r, edges.back() + leastRows, height - (bands - i) * leastRows));
    }
    edges.push_back(height);
    return edges;
}
