// KplotCanvas: the drawing area of a plot window, as the preview post reaches it. The plot windows belong
// to the design system's Scheme library: its plot-window module makes a window and hands out the window's
// canvas as a decimal number, which names the canvas here. Whatever implements the module registers the
// canvas of each window it makes and prints the number KplotRegisterCanvas gave it.
#pragma once

#include <functional>

class KgeoBox;
class KgrContext;
class KgrDevice;

class KplotCanvas {
public:
    virtual ~KplotCanvas() = default;
    // The graphics context whose display list holds the window's picture.
    virtual KgrContext* Context() = 0;
    // The device that draws the window.
    virtual KgrDevice* Device() = 0;
    // What the window runs when a part of it is exposed.
    virtual void SetExposeCallback(std::function<void(const KgeoBox&)> callback) = 0;
};

// A number (1 or more) for the canvas, valid until it is unregistered.
int KplotRegisterCanvas(KplotCanvas* canvas);
void KplotUnregisterCanvas(int number);
// The canvas of a number, or null.
KplotCanvas* KplotFindCanvas(int number);
