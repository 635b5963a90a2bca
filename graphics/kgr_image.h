// KgrImage: an image of the context's image table. The window device uses an image as a user fill pattern
// (patterns 7 and up select image pattern - 7) and as a user marker (types 7 and up). The base answers as
// an image without pixels: it realizes, and draws and selects nothing.
#pragma once

#include "foundation/kgeo_point.h"

class KgrXWindow;

class KgrImage {
public:
    virtual ~KgrImage() = default;
    virtual int Realize() { return 1; }
    virtual void Release() {}
    // Draws the image with its hot spot at the device point.
    virtual void Draw(KgrXWindow*, const KgeoPoint&) {}
    // Makes the image the window's current pattern bitmap.
    virtual void SelectAsPattern(KgrXWindow*) {}
};
