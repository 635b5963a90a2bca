// KtkMapWidgetExt: the Qt peer of the drawing widget (toolkit/grid/ktk_widget_ext.h). It is the canvas peer
// of the toolkit's Qt binding (its widget, scroll bars, tooltip and input) with the drawing engine of the
// drawing widget on top: every drawing call lands in the canvas's raster surface, and the pixels it
// changed are shown at once, without asking the widget to paint them again (a paint of a region the peer
// drew itself only shows the surface, so that exclusive-or marks stay as drawn; any other paint is an
// expose, painted by the widget as usual). The surface always holds every pixel of the window, so pixel
// copies never need to paint off-screen.
//
// The peer also scrolls by the mouse wheel when the widget leaves a notch to it (one line per 120 units,
// horizontally with Shift alone when the horizontal bar shows; the window under the pointer scrolls, as
// the desktop's windows do, whether or not it has the keyboard focus), and runs the calls posted to it
// from the event loop; a call still queued when the peer goes is never run.
#pragma once

#include "toolkit/grid/ktk_ext_peer.h"
#include "toolkit/qt/ktk_map_graphics.h"

#include <QRegion>

#include <memory>

class QWidget;
class KtkMapWidgetExtRelay;

class KtkMapWidgetExt : public KtkExtPeerOn<KtkMapGraphics> {
public:
    explicit KtkMapWidgetExt(KtkWidgetExt* widget);
    ~KtkMapWidgetExt() override;

    void CreatePeerWindow(KtkObjectBase* parent) override;

    // ---- the window the drawing engine draws into ----
    GdiSurface* WindowPixels() override;
    void PixelsChanged(const GdiRect& box) override;
    void PostCall(KtkPostedCall function, void* data) override;

    // A wheel notch the widget left unused: scrolls by it; 1 when it was taken.
    int ScrollByWheel(int delta, bool shiftAlone);

private:
    friend class KtkMapWidgetExtRelay;
    KtkWidgetExt* widget_;
    std::unique_ptr<KtkMapWidgetExtRelay> relay_;   // event filter of the window, receiver of posted calls
    QRegion drawnRegion_;                            // pixels drawn since the window last showed them
};

// Width and height of a window's client area; 0 and 0 without a window.
void KtkMapGetClientSize(QWidget* window, KgeoPoint& size);

// Makes drawing widgets created from now on get Qt peers.
void KtkMapInstallWidgetExtPeers();
