// The design grid on the canvas: a short-lived drawer that paints two lattices of the grid (the finer
// one every `first` pitches, the coarser every `second`) through a grid set of the device's graphics
// context. Each lattice is added to the set as an area grid over the visible world box, drawn at once and
// replaced by the next, so after Release nothing of the grid stays in the graphics context; the grid is
// painted again with every redraw. A lattice whose points would come closer than the given number of
// pixels is left out.
#pragma once

#include "foundation/kgeo_point.h"

class KgrContext;
class KgrDevice;

class KhbvGrid {
public:
    // Origin and pitch in database units; the per-axis multiples of the pitch for the two lattices.
    void Set(const KgeoPoint& origin, const KgeoPoint& pitch, const int first[2], const int second[2]);
    // Paints the grid once: `emphasis` marks the points with larger markers, `minPixels` is the least
    // spacing of a lattice, `style` the area grid's style (1 lines, else dots), `withFirst` and
    // `withSecond` choose the lattices.
    void Draw(KgrDevice* device, int emphasis, int minPixels, int style, int withFirst, int withSecond);
    // Gives the grid set back: 1 when it existed, 0 when not; without a graphics context 0; with no set
    // taken its key (-1).
    int Release();

private:
    // Adds, draws and keeps (replacing the previous) one lattice, when its pitch is at least `least` world
    // units in both directions.
    void Emit(KgrDevice* device, const KgeoPoint& pitch, const KgeoPoint& multiples, int markerSize, int least,
              int style);

    KgrContext* context_ = nullptr;
    int setKey_ = -1;
    int areaIndex_ = -1;
    KgeoPoint origin_{0, 0};
    KgeoPoint pitch_{0, 0};
    KgeoPoint first_{-1, -1};
    KgeoPoint second_{-1, -1};
};
