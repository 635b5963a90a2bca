// A plot core whose post records the calls it receives (plot_support.h), opened as a device of the stroke
// posts (HP-GL unless told) so that the figures take their road, and a few board figures for its layers.
#pragma once

#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "plot/kplot_core.h"
#include "plot/tests/plot_support.h"

#include <memory>

class RecordingCore : public KplotCore {
public:
    RecordingPost* post = nullptr;

    explicit RecordingCore(const char* device = "HP-GL")
    {
        OpenDevice(device, "unused");
        SetPaperName("A3");
    }
    // A layer of the mode with its figures (the core owns them from now on).
    KplotLayerEntry& AddLayer(int mode, std::initializer_list<KgeoFigure*> figures)
    {
        KplotLayerEntry& layer = Layers().ElementAt(Layers().Count());
        layer.drawingMode = mode;
        for (KgeoFigure* f : figures)
            layer.figures.Add(f);
        return layer;
    }
    // The data window and extent of the page.
    void Page(const KgeoBox& box)
    {
        SetDataWindow(box);
        SetDataExtent(box);
    }

protected:
    std::unique_ptr<KplotBasePost> CreatePost() override
    {
        auto recording = std::make_unique<RecordingPost>();
        post = recording.get();
        return recording;
    }
};

inline KpatSurface* Square(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const KgeoPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    return new KpatSurface(corners, 4);
}

inline KpatPolyline* Line(KgeoPoint a, KgeoPoint b, std::int32_t width)
{
    auto* line = new KpatPolyline;
    line->AppendPoint(a);
    line->AppendPoint(b);
    line->SetWidth(width, -1);
    return line;
}
