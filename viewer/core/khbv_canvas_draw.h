// Drawing the display layers of a viewer context on a device: the device is cleared, its mirrors follow the
// view settings, the figures without a display layer are replayed in the text colour, then every visible
// display layer in drawing order (display-layer list B from its first entry to its last, or backwards with
// the reverse setting): its figures without a net in the layer's colour and fill, its nets' figures in the
// net's colour and fill when the net is shown (else the layer's), and its clearances filled in the
// background and outlined in the layer's colour.
//
// Colour indices of the board colour table: 0 background, 1 texts, the layers' and nets' own numbers.
// Fill: pattern 1 (solid) for display mode 1, pattern 0 (outline) for mode 0.
//
// The replays are found in the display list once per drawing (each layer's every net, pass by pass), and
// only those that hold records are drawn.
//
// KhbvLayerPainter draws the same picture on a window device in horizontal bands, each on a thread of its
// own (graphics/kgr_banded_redraw.h), where the window allows it; on any other device, or with one thread,
// it draws on the calling thread. The bands only read the display database and the
// records: each draws with a device of its own, so no drawing state is shared between threads.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class KgrBandedRedraw;
class KgrDevice;
class KgrXWindow;
class KhbvDisplayDB;

struct KhbvViewSettings {
    int flipX = 0;
    int flipY = 0;
    int reverse = 0;
};

void KhbvDrawDisplayLayers(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view);

// The processors the process may run on that are not busy (the load of the other processes taken from the
// machine's processors: the last minute's load average less this process's own share, but no more than the
// other threads runnable now, khbv_own_load.h), at most 8, at least 1: threads that wait for a processor
// finish later than one thread working alone.
int KhbvIdleProcessors();

class KhbvLayerPainter {
public:
    // Up to `threads` threads (at least 1); kMachineThreads: at each drawing, one per processor of the
    // machine that is not busy, at most 8.
    static constexpr int kMachineThreads = 0;
    explicit KhbvLayerPainter(int threads = kMachineThreads);
    ~KhbvLayerPainter();
    KhbvLayerPainter(const KhbvLayerPainter&) = delete;
    KhbvLayerPainter& operator=(const KhbvLayerPainter&) = delete;

    // KhbvDrawDisplayLayers on `device`; the device's mirrors and line modes are set as that function
    // sets them whichever way it draws, and a window's backing store is on afterwards. The number of bands
    // drawn (1 on the calling thread alone).
    int Draw(KgrDevice& device, KhbvDisplayDB& database, const KhbvViewSettings& view);
    // What can be readied on another thread while the display lists are built, before a Draw on `device`
    // (KhbvBesideBuild): a window's buffer that the bands draw into, which the window would otherwise make
    // on the drawing thread as the bands start, with its pages mapped (the bands would wait on them), and
    // the pages of the window's own surface mapped too, its pixels untouched. Empty when the painter draws
    // on one thread or the device is no window.
    std::function<void()> BesideBuild(KgrDevice& device) const;
    // Drops the bands made for a window (before that window goes away).
    void Forget(const KgrDevice* device);
    // The bands of the last drawing (0 before the first).
    int LastBands() const { return lastBands_; }
    // The processor time of each band of the last drawing in bands (KgrBandedRedraw::BandSeconds).
    std::vector<double> BandSeconds() const;
    // The threads given (kMachineThreads: the machine's idle processors at each drawing).
    int Threads() const { return threads_; }

private:
    int threads_;
    int lastBands_ = 0;
    int bandThreads_ = 0;            // the threads the bands were made for
    KgrXWindow* window_ = nullptr;   // the window the bands were made for
    std::unique_ptr<KgrBandedRedraw> banded_;
};
