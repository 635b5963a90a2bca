// KhbvBitmapMgr: the host's pictures on the canvas. The host loads a bitmap file, with an optional mask for
// transparency, and gets a bitmap number (its index, from 0, valid until the manager goes); it then places
// the bitmap at points of the design. Placements are kept in world coordinates, so they follow the view,
// while the pictures keep their pixel size: they are blitted into the window of the canvas device after the
// design has been drawn, in the order they were placed (later ones cover earlier ones).
//
// Transparency: the mask is white where the picture is opaque and black where it is transparent, and the
// image is white in its transparent parts. The mask is ORed into the window (opaque parts turn white),
// then the image ANDed over it; without a mask the image is copied.
//
// A placement is identified by (bitmap number, x, y): the same bitmap at the same point is placed once.
// Numbers below 0 mean "every bitmap" for RemoveAllDots, SetShown, DotsBox and DrawDots.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

#include <cstdint>
#include <vector>

class GdiSurface;
class KgrDevice;
class KtkBitmap;

struct KhbvBitmapDot {
    std::int32_t number = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t shown = 1;
};

class KhbvBitmapMgr {
public:
    // The device is the canvas's window device (not owned): its transform places the pictures and its
    // window receives them.
    explicit KhbvBitmapMgr(KgrDevice* device);
    ~KhbvBitmapMgr();
    KhbvBitmapMgr(const KhbvBitmapMgr&) = delete;
    KhbvBitmapMgr& operator=(const KhbvBitmapMgr&) = delete;

    // Loads the image (and the mask, when a non-empty path is given) as toolkit bitmaps; the new bitmap
    // number, or -1 with nothing kept when either cannot be loaded.
    int LoadBitmap(const char* imagePath, const char* maskPath);
    int BitmapCount() const { return static_cast<int>(bitmaps_.size()); }
    // 1 when placed (shown); 0 for a number never loaded, a negative one, or a placement that exists.
    int AddDot(const KgeoPoint& point, int number);
    // 1 when that placement was removed.
    int RemoveDot(const KgeoPoint& point, int number);
    void RemoveAllDots(int number);
    void SetShown(int shown, int number);
    const KhbvBitmapDot* FindDot(const KgeoPoint& point, int number) const;
    const std::vector<KhbvBitmapDot>& Dots() const { return dots_; }

    // The world box that the placement's picture covers at the current view: 1, or 0 when there is no such
    // placement or no picture.
    int DotBox(const KgeoPoint& point, int number, KgeoBox& box) const;
    // The union of the boxes of every placement of the number, and how many there are; (0, 0)-(0, 0)
    // when there is none.
    int DotsBox(KgeoBox& box, int number) const;

    // Blits shown placements into the window of the manager's device, or of another window device (a
    // printed page) placed by that device's transform. 1 when something was blitted.
    int DrawDot(const KhbvBitmapDot& dot, KgrDevice* device = nullptr) const;
    int DrawDots(int number, KgrDevice* device = nullptr) const;
    int Draw(KgrDevice* device = nullptr) const { return DrawDots(-1, device); }

    // 0: a placement point is the picture's upper-left corner; 1: its centre.
    std::int32_t centred = 0;

private:
    struct Pictures {
        KtkBitmap* image = nullptr;   // owned
        KtkBitmap* mask = nullptr;    // owned, null without a mask
    };
    const GdiSurface* ImageOf(int number) const;
    const GdiSurface* MaskOf(int number) const;

    KgrDevice* device_;
    std::vector<Pictures> bitmaps_;
    std::vector<KhbvBitmapDot> dots_;
};

// The device pixel of the picture's upper-left corner for a placement: the world point through the
// device's transform, moved left and up by half the picture's size (halved toward zero) when centred.
KgeoPoint KhbvBitmapDotPosition(const KhbvBitmapDot& dot, const KgeoPoint& imageSize, const KgrDevice& device,
                                int centred);
