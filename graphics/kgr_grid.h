// Grid sets: keyed chains of area grids that a graphics context holds and a device draws on request
// (KgrDevice::DrawGridSet). An area grid covers a world box with a lattice of an origin and a pitch, drawn
// as dots (minor points as pixels, every n-th point as the device's marker) or as dotted lines, in a plane
// colour of the device's colour table (its first plane index plus the grid's colour offset).
#pragma once

#include <cstdint>

#include "foundation/k_ring.h"
#include "geometry/kgeo_box.h"

class KgrDevice;
class KgrXWinColor;

class KgrGrid : public KRing {
public:
    virtual void Draw(KgrDevice*, const KgrXWinColor*) {}
};

class KgrAreaGrid : public KgrGrid {
public:
    // Major steps not above 0 are stored as -1 (none). Style 1 draws lines, any other dots.
    KgrAreaGrid(const KgeoBox& box, const KgeoPoint& origin, const KgeoPoint& pitch, const KgeoPoint& majorSteps,
                int colourOffset, int style);
    void Draw(KgrDevice* device, const KgrXWinColor* colours) override;

    const KgeoPoint& MajorSteps() const { return major_; }

private:
    void DrawDots(KgrDevice* device, const KgeoBox& c);
    void DrawLines(KgrDevice* device, const KgeoBox& c);

    int colourOffset_;
    KgeoBox box_;
    KgeoPoint origin_;
    KgeoPoint pitch_;
    KgeoPoint major_;
    int style_;
};

class KgrGridSet : public KChain {
public:
    explicit KgrGridSet(int key) : key_(key) {}
    // The new grid's position in the chain (low 16 bits), 0xFFFF when it is not found there.
    int AddAreaGrid(const KgeoBox& box, const KgeoPoint& origin, const KgeoPoint& pitch, const KgeoPoint& majorSteps,
                    int colourOffset, int style);
    int RemoveAt(int index);   // 1 when a grid was deleted there, else 0
    int Key() const { return key_; }

private:
    int key_;
};
