// Test support: a window device on a headless canvas with a context and a colour table of six colours, the
// last two of them plane colours (plane 1 green, plane 2 yellow), or without planes.
#pragma once

#include <memory>
#include <string>

#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_xwindow.h"

constexpr int kRed = 3;
constexpr int kBlue = 2;
constexpr int kPlane1 = 4;
constexpr int kPlane2 = 5;

struct KgrTestWindow {
    KgrTestWindow(int width, int height, int planes)
        : canvas(width, height), table("test", 6, planes), window(&canvas)
    {
        context.SetColorTable(&table);
        table.SetColorRGB(0, 0, 0, 0);
        table.SetColorRGB(1, 65535, 65535, 65535);
        table.SetColorRGB(kBlue, 0, 0, 65535);
        table.SetColorRGB(kRed, 65535, 0, 0);
        table.SetColorRGB(kPlane1, 0, 65535, 0);
        table.SetColorRGB(kPlane2, 65535, 65535, 0);
        context.AddDevice(&window);
        // The canvas rectangle's right and bottom are its width and height; the world box is the window box,
        // so world (x, y) lands on pixel (x, height - y).
        window.Resize(0, 0, height, width);
        window.SetWorldBox(KgeoBox(0, 0, width, height));
    }
    ~KgrTestWindow() { context.RemoveDevice(&window); }

    GdiColor At(int x, int y) const { return canvas.Surface()->Pixel(x, y); }

    KgrHeadlessCanvas canvas;
    KgrContext context;
    KgrXWinColor table;
    KgrXWindow window;
};

// The canvas as ASCII art ('.' black, '#' white, 'R' red, 'G' green, 'B' blue, 'Y' yellow).
std::string ArtOfCanvas(const KgrHeadlessCanvas& canvas);
std::string Rows(std::initializer_list<const char*> rows);
