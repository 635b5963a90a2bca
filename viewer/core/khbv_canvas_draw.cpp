// Drawing the display layers: see khbv_canvas_draw.h.
#include "viewer/core/khbv_canvas_draw.h"

#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_xwindow.h"
#include "viewer/core/khbv_display_db.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kBackground = 0;
constexpr int kText = 1;
constexpr int kSolid = 1;
constexpr int kHollow = 0;
constexpr int kRound = 1;   // wide-line ends and joins

int ColourOf(const KhbvDisp& settings) { return settings.Colour() < 0 ? kText : settings.Colour(); }
int FillOf(const KhbvDisp& settings) { return settings.Mode() == 1 ? kSolid : kHollow; }

// One batch: replays (key1, key2, pass) in a colour and fill.
void Replay(KgrDevice& device, int key1, int key2, int pass, int colour, int fill)
{
    device.SetColor(colour);
    device.SetFillPattern(fill);
    device.DrawDisplayKey3(key1, key2, pass);
}

void DrawLayer(KgrDevice& device, const KhbvDispLayer& layer, KhbvDispNetMgr& nets)
{
    const int key = layer.Key();
    const int colour = ColourOf(layer);
    const int fill = FillOf(layer);
    device.BeginBatch();
    Replay(device, key, 1, 1, colour, fill);
    device.EndBatch();
    device.BeginBatch();
    for (int i = 0; i < nets.Count(); ++i) {
        const KhbvDispNet& net = *nets.At(i);
        const bool own = net.Visible() != 0;
        Replay(device, key, net.Key(), 1, own ? ColourOf(net) : colour, own ? FillOf(net) : fill);
    }
    device.EndBatch();
    device.BeginBatch();
    Replay(device, key, 1, 2, kBackground, kSolid);
    device.EndBatch();
    device.BeginBatch();
    Replay(device, key, 1, 3, colour, kHollow);
    device.EndBatch();
    device.BeginBatch();
    for (int i = 0; i < nets.Count(); ++i) {
        const KhbvDispNet& net = *nets.At(i);
        Replay(device, key, net.Key(), 2, kBackground, kSolid);
        Replay(device, key, net.Key(), 3, net.Visible() != 0 ? ColourOf(net) : colour, kHollow);
    }
    device.EndBatch();
}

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

// Clears the device and draws the figures without a layer, then the visible layers in order.
void DrawLayers(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view)
{
    device.ClearAll();
    device.BeginBatch();
    Replay(device, 1, 1, 1, kText, kHollow);
    device.EndBatch();
    KhbvDispLayerList& order = database.LayerListB();
    KhbvDispLayerList& settings = database.LayerListA();
    const int count = order.Count();
    for (int k = 0; k < count; ++k) {
        const KhbvDispLayer* entry = order.At(view.reverse != 0 ? count - 1 - k : k);
        const KhbvDispLayer* layer = settings.Find(entry->Name().Text(), entry->Documentation());
        if (layer == nullptr || layer->Key() <= 0 || layer->Visible() == 0)
            continue;
        DrawLayer(device, *layer, database.DisplayNets());
    }
}

}  // namespace

int KhbvIdleProcessors()
{
    double load = 0;
    if (getloadavg(&load, 1) != 1)
        load = 0;
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors - static_cast<int>(std::lround(load)), 1, 8);
}

void KhbvDrawDisplayLayers(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view)
{
    PrepareDevice(device, view);
    DrawLayers(device, database, view);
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
    if (window != window_ || threads != bands_) {
        banded_ = std::make_unique<KgrBandedRedraw>(*window, threads);
        window_ = window;
        bands_ = threads;
    }
    // The window takes the mirrors and modes first: the bands follow its state, and what is drawn over the
    // layers afterwards (marks, overlays) sees the same view.
    PrepareDevice(*window, view);
    lastBands_ = banded_->Draw([&database, &view](KgrDevice& band) { DrawLayers(band, database, view); });
    return lastBands_;
}

void KhbvLayerPainter::Forget(const KgrDevice* device)
{
    if (device != nullptr && device == window_) {
        banded_.reset();
        window_ = nullptr;
    }
}
