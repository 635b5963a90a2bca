// Drawing the display layers: see khbv_canvas_draw.h.
#include "viewer/core/khbv_canvas_draw.h"

#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_record_index.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_replay.h"
#include "graphics/kgr_thread_pool.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_own_load.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kBackground = 0;
constexpr int kText = 1;
constexpr int kSolid = 1;
constexpr int kHollow = 0;
constexpr int kRound = 1;   // wide-line ends and joins
// Fewer look-ups of a drawing's replays than this are done on one thread.
constexpr std::int64_t kLeastLookUpsOnThreads = 20000;
// Nets of a layer whose replays one task of the look-ups finds: a layer that holds most of a large board's
// nets would otherwise be found by one thread while the others wait for it.
constexpr int kNetsPerLookUp = 2048;

int ColourOf(const KhbvDisp& settings) { return settings.Colour() < 0 ? kText : settings.Colour(); }
int FillOf(const KhbvDisp& settings) { return settings.Mode() == 1 ? kSolid : kHollow; }

// The replays of one drawing, found once: each (key1, key2, pass) that holds records with its colour and
// fill, and its entry in the list's record index, in drawing order. Bands drawing the same picture share
// one plan instead of each looking up every layer's every net and every leaf's entry.
struct LayerReplay {
    const KgrDisplayNode* leaf;
    const KgrIndexedLeaf* indexed;   // null: replayed from its chain
    int colour;
    int fill;
};

// The index data of the replays a few ahead of the one drawn, asked for from memory in stages: a band draws
// a record or two of most leaves, scattered through the list and its index, and would otherwise wait on
// each leaf's entry, its records' rows and its first records' words in turn.
class Lookahead {
public:
    // Over the replays of `parts` (each with its `found` replays), in drawing order; inactive where
    // `active` is false.
    template <class Parts>
    Lookahead(const Parts& parts, bool active)
    {
        if (!active)
            return;
        for (const auto& part : parts) {
            if (!part.found.empty())
                spans_.push_back({part.found.data(), part.found.data() + part.found.size()});
        }
        for (std::size_t stage = 0; stage < kStages; ++stage) {
            cursors_[stage].at = spans_.empty() ? nullptr : spans_.front().first;
            for (int i = 0; i < kDistance[stage]; ++i)
                Next(cursors_[stage]);
        }
    }
    // Asks for the data of the replays ahead, each stage one replay further on.
    void Step(const KgrLeafRows& rows)
    {
        if (spans_.empty())
            return;
        if (const KgrIndexedLeaf* leaf = Leaf(cursors_[0]))
            __builtin_prefetch(leaf);
        if (const KgrIndexedLeaf* leaf = Leaf(cursors_[1]))
            __builtin_prefetch(leaf->records);
        if (const KgrIndexedLeaf* leaf = Leaf(cursors_[2]))
            rows.Prefetch(*leaf);
        for (Cursor& cursor : cursors_)
            Next(cursor);
    }

private:
    // A place in the replays (null past the last).
    struct Cursor {
        std::size_t span = 0;
        const LayerReplay* at = nullptr;
    };

    static const KgrIndexedLeaf* Leaf(const Cursor& cursor) { return cursor.at != nullptr ? cursor.at->indexed : nullptr; }
    void Next(Cursor& cursor) const
    {
        if (cursor.at != nullptr && ++cursor.at == spans_[cursor.span].second)
            cursor.at = ++cursor.span < spans_.size() ? spans_[cursor.span].first : nullptr;
    }

    // How far ahead of the replay drawn each stage works: the leaf's entry, then its records' rows, then
    // its first reached records' words.
    static constexpr std::size_t kStages = 3;
    static constexpr int kDistance[kStages] = {12, 8, 4};
    std::vector<std::pair<const LayerReplay*, const LayerReplay*>> spans_;   // each part's replays, where it has any
    Cursor cursors_[kStages];
};

class DrawingPlan {
public:
    // The layers to draw, their replays not yet looked up (LookUps); `threaded`: the look-ups may be run
    // on the shared pool's threads. The leaves' index entries are those of the list's record index as it
    // stands: the plan is drawn before the list or its index changes.
    DrawingPlan(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view, bool threaded)
        : list_(device.Context() != nullptr ? device.Context()->DisplayList() : nullptr), nets_(database.DisplayNets())
    {
        KhbvDispLayerList& order = database.LayerListB();
        KhbvDispLayerList& settings = database.LayerListA();
        const int count = order.Count();
        for (int k = 0; k < count; ++k) {
            const KhbvDispLayer* entry = order.At(view.reverse != 0 ? count - 1 - k : k);
            const KhbvDispLayer* layer = settings.Find(entry->Name().Text(), entry->Documentation());
            if (layer != nullptr && layer->Key() > 0 && layer->Visible() != 0)
                shown_.push_back(layer);
        }
        // A few look-ups are done sooner than threads are woken, a layer at a time.
        alone_ = !threaded ||
                 std::int64_t{nets_.Count() + 3} * static_cast<std::int64_t>(shown_.size()) < kLeastLookUpsOnThreads;
        netCount_ = std::max(nets_.Count(), 0);
        chunks_ = alone_ ? 1 : std::max((netCount_ + kNetsPerLookUp - 1) / kNetsPerLookUp, 1);
        parts_.resize(1 + shown_.size() * 2 * static_cast<std::size_t>(chunks_));
        Add(parts_[0], PassesOf(Find(Find(Root(), 0, 1), 1, 1))[1], kText, kHollow);   // no display layer, no net
    }

    // The look-ups, a task for each layer's nets up to kNetsPerLookUp: to be run on the shared pool's
    // threads, or done here on the calling thread when they are few.
    KgrBesideWork LookUps()
    {
        const auto find = [this](int task, int) { AddNets(task / chunks_, task % chunks_); };
        KgrBesideWork work{static_cast<int>(shown_.size()) * chunks_, find};
        if (!alone_)
            return work;
        for (int task = 0; task < work.tasks; ++task)
            find(task, 0);
        return {};
    }

    // Clears the device and replays the plan; the device's colour and fill are left as the last replay set
    // them, whether it held records or not. The device is readied for the list once, at the first replay
    // (each band of a drawing replays every leaf of the plan). A leaf that the list's record index shows
    // clear of the device's box is passed over before its fill and batch are set: its replay would read
    // none of its records, and every replay sets its own fill, which the device always takes. Its colour is
    // set all the same: a colour the device refuses leaves it in the one set before, which the next leaf
    // then draws in, whether or not the leaf before it reaches the box.
    void Draw(KgrDevice& device) const
    {
        device.ClearAll();
        std::optional<KgrBox> clip;
        std::optional<KgrLeafRows> rows;
        // One thread reads the list in order, which the memory follows by itself: only a band looks ahead.
        Lookahead ahead(parts_, device.PaintedRowsBox() != nullptr && list_ != nullptr && list_->RecordIndex() != nullptr);
        for (const Replays& part : parts_) {
            for (const LayerReplay& replay : part.found) {
                if (!clip) {
                    clip = list_->ReadyForLeaves(&device, device.ReplayBox());
                    rows.emplace(&device, &*clip);
                }
                ahead.Step(*rows);
                const KgrIndexedLeaf* indexed = replay.indexed;
                device.SetColor(replay.colour);
                if (indexed != nullptr && !rows->Reaches(*indexed))
                    continue;
                device.SetFillPattern(replay.fill);
                device.BeginBatch();
                if (indexed != nullptr) {
                    rows->Replay(*indexed);
                } else {
                    list_->DrawReadyLeaf(&device, replay.leaf, *clip);
                    rows.emplace(&device, &*clip);   // its chain may have moved the view
                }
                device.EndBatch();
            }
        }
        device.SetColor(parts_.back().lastColour);
        device.SetFillPattern(parts_.back().lastFill);
    }

private:
    // The replays of a part of the drawing, and the colour and fill the last one (held records or not) sets.
    struct Replays {
        std::vector<LayerReplay> found;
        int lastColour = kText;
        int lastFill = kHollow;
    };

    const KgrDisplayNode* Root() const { return list_ != nullptr ? list_->Root() : nullptr; }
    // The child of a node of the list (null: none).
    const KgrDisplayNode* Find(const KgrDisplayNode* node, int level, int key) const
    {
        return node != nullptr ? list_->FindChild(node, level, key) : nullptr;
    }

    // The nodes of a (layer, net) node's passes 1 to 3 (index 0 unused; null where it has none), found in
    // one walk of its few children instead of a look-up each.
    using Passes = std::array<const KgrDisplayNode*, 4>;
    static Passes PassesOf(const KgrDisplayNode* net)
    {
        Passes passes{};
        KgrDisplayList::ChildrenByKey(net, passes.data(), static_cast<int>(passes.size()));
        return passes;
    }

    // The replay of a pass's node, if it holds records.
    void Add(Replays& replays, const KgrDisplayNode* leaf, int colour, int fill) const
    {
        replays.lastColour = colour;
        replays.lastFill = fill;
        if (leaf != nullptr)
            replays.found.push_back({leaf, list_->IndexedLeaf(leaf), colour, fill});
    }

    // A layer's figures without a net in the layer's colour and fill, its nets' figures in the net's colour
    // and fill when the net is shown (else the layer's), its clearances filled in the background and
    // outlined in the layer's colour, then its nets' clearances. Each look-up task finds the replays of a
    // range of the layer's nets (`chunk`: kNetsPerLookUp of them on threads, else all), the first range also
    // those without a net. The layer's parts are its ranges' first passes, then their clearances, so that
    // they replay in that order. Each net's node is found once, its three passes by a walk of its children.
    void AddNets(int layerAt, int chunk)
    {
        const KhbvDispLayer& layer = *shown_[static_cast<std::size_t>(layerAt)];
        // Found into the task's own parts, moved into place at the end: parts side by side share cache lines,
        // which tasks adding to them at once would pass between their processors at every replay.
        Replays passOne;
        Replays clearances;
        const int colour = ColourOf(layer);
        const int fill = FillOf(layer);
        const KgrDisplayNode* node = Find(Root(), 0, layer.Key());
        if (chunk == 0) {
            const Passes withoutNet = PassesOf(Find(node, 1, 1));
            Add(passOne, withoutNet[1], colour, fill);
            Add(clearances, withoutNet[2], kBackground, kSolid);
            Add(clearances, withoutNet[3], colour, kHollow);
        }
        const int perChunk = chunks_ == 1 ? netCount_ : kNetsPerLookUp;
        const int begin = chunk * perChunk;
        const int end = std::min(netCount_, begin + perChunk);
        std::vector<Passes> netPasses;
        netPasses.reserve(static_cast<std::size_t>(std::max(end - begin, 0)));
        for (int i = begin; i < end; ++i) {
            const KhbvDispNet& net = *nets_.At(i);
            const bool own = net.Visible() != 0;
            netPasses.push_back(PassesOf(Find(node, 1, net.Key())));
            Add(passOne, netPasses.back()[1], own ? ColourOf(net) : colour, own ? FillOf(net) : fill);
        }
        for (int i = begin; i < end; ++i) {
            const KhbvDispNet& net = *nets_.At(i);
            const Passes& passes = netPasses[static_cast<std::size_t>(i - begin)];
            Add(clearances, passes[2], kBackground, kSolid);
            Add(clearances, passes[3], net.Visible() != 0 ? ColourOf(net) : colour, kHollow);
        }
        const std::size_t layerParts = 2 * static_cast<std::size_t>(chunks_);
        Replays* const first = &parts_[1 + static_cast<std::size_t>(layerAt) * layerParts];
        first[chunk] = std::move(passOne);
        first[chunks_ + chunk] = std::move(clearances);
    }

    KgrDisplayList* list_;
    KhbvDispNetMgr& nets_;
    std::vector<const KhbvDispLayer*> shown_;
    int netCount_ = 0;
    int chunks_ = 1;   // look-up tasks for each shown layer
    // The replays of the figures without a display layer, then of each shown layer its parts (AddNets).
    std::vector<Replays> parts_;
    bool alone_ = true;
};

// The device's line modes and mirrors as the layers are drawn.
void PrepareDevice(KgrDevice& device, const KhbvViewSettings& view)
{
    // Tracks, outlines and the strokes of texts are drawn as a round aperture draws them: round ends and
    // round joins, so that a sharp corner of a letter shows no long point.
    device.SetWideLineMode(kRound);
    device.SetAuxLineMode(kRound);
    if (device.IsFlippedX() != (view.flipX != 0 ? 1 : 0))
        device.ToggleFlipX();
    if (device.IsFlippedY() != (view.flipY != 0 ? 1 : 0))
        device.ToggleFlipY();
}

}  // namespace

int KhbvIdleProcessors()
{
    double load = 0;     // as if idle when the load cannot be read
    int runnable = -1;   // not known
    KhbvReadLoad(&load, &runnable);
    // The viewer's own recent work is not what keeps processors busy now: its threads wait for this call.
    // Among those runnable now are this thread and the drawing's helpers still watching for work.
    const int ownRunnable = 1 + KgrThreadPool::Shared().HelpersAwake();
    const double others = KhbvOthersLoad(load, KhbvProcessOwnLoad(), runnable, ownRunnable);
    // The processors the process may run on (a process started on some of them is held to those) and the
    // machine's, which the others share.
    const int online = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : online;
    return std::clamp(KhbvProcessorsLeft(others, online, processors), 1, 8);
}

void KhbvDrawDisplayLayers(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view)
{
    PrepareDevice(device, view);
    DrawingPlan plan(device, database, view, false);
    plan.LookUps();   // on this thread: the plan is not threaded
    plan.Draw(device);
}

KhbvLayerPainter::KhbvLayerPainter(int threads) : threads_(threads == kMachineThreads ? kMachineThreads : std::max(threads, 1)) {}

KhbvLayerPainter::~KhbvLayerPainter() = default;

int KhbvLayerPainter::Draw(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view)
{
    KgrXWindow* window = device.AsWindow();
    const int threads = threads_ == kMachineThreads ? KhbvIdleProcessors() : threads_;
    if (threads < 2 || window == nullptr) {
        KhbvDrawDisplayLayers(device, database, view);
        // As after drawing in bands: the window's buffers hold the layers, and an expose (the paint that
        // follows every drawing) repaints from them instead of drawing everything again.
        if (window != nullptr)
            window->SetBackingStore(1);
        return lastBands_ = 1;
    }
    // The window takes the mirrors and modes first: the bands follow its state, and what is drawn over the
    // layers afterwards (marks, overlays) sees the same view.
    PrepareDevice(*window, view);
    // New bands start cut by what the built lists' records cost by the rows they span and the bands they
    // reach (the banded redraw's own measure, kgr_row_costs.h), which weighs a surface or a long track above a
    // via where a count of figures weighs them alike; later redraws move the edges by the time each band took.
    if (window != window_ || threads != bandThreads_) {
        banded_ = std::make_unique<KgrBandedRedraw>(*window, threads);
        window_ = window;
        bandThreads_ = threads;
    }
    // The record index first, so that the plan holds its leaves' entries (the bands would otherwise make
    // it, and each look up every leaf's).
    KgrDisplayList* list = window->Context() != nullptr ? window->Context()->DisplayList() : nullptr;
    if (list != nullptr && window->CanDrawInBands())
        list->ReadyRecordIndex(threads);
    // The plan's look-ups share the pool run that finds the rows' costs of new bands.
    DrawingPlan plan(*window, database, view, true);
    lastBands_ = banded_->Draw([&plan](KgrDevice& band) { plan.Draw(band); }, plan.LookUps());
    return lastBands_;
}

std::function<void()> KhbvLayerPainter::BesideBuild(KgrDevice& device) const
{
    KgrXWindow* window = device.AsWindow();
    const int threads = threads_ == kMachineThreads ? KhbvIdleProcessors() : threads_;
    if (threads < 2 || window == nullptr)
        return {};
    // The same buffer the window's own drawing makes when it draws alone, and of the same size: made early,
    // it changes no pixel. Its pages are had from the system here too: the bands would otherwise wait on
    // the first touch of each one as they clear their rows. So are those of the surface the bands' buffer is
    // copied onto at the end, which a new window's first drawing would otherwise fault in on the drawing
    // thread alone, after the bands.
    KgrCanvas* canvas = window->Canvas();
    GdiDC* screenDC = canvas != nullptr ? canvas->WindowDC() : nullptr;
    GdiSurface* screen = screenDC != nullptr ? screenDC->Surface() : nullptr;
    return [window, screen] {
        GdiSurface* target = window->BandTarget();
        if (target != nullptr && !target->IsMono())
            target->MapPages();
        if (screen != nullptr && screen != target && !screen->IsMono())
            screen->MapPages();
    };
}

std::vector<double> KhbvLayerPainter::BandSeconds() const
{
    return banded_ != nullptr ? banded_->BandSeconds() : std::vector<double>{};
}

void KhbvLayerPainter::Forget(const KgrDevice* device)
{
    if (device != nullptr && device == window_) {
        banded_.reset();
        window_ = nullptr;
    }
}
