// A small design for the plot tests, on a page of A4 in landscape: wide lines and an arc (wide mode,
// pen 1), an area with a hole, a round thermal land and a square hole (draw mode, pen 2), a text and a
// linear dimension (draw mode, pen 3). Its text needs the demo stroke font, written into the local root.
#pragma once

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "plot/kplot_core.h"
#include "testing/font_maker.h"

#include <cmath>
#include <string>

// Writes the demo stroke font where the plot layers look for it: below the local root.
inline void WriteDesignFont(const std::string& root)
{
    font_maker::WriteFile(root + "/ksys/font/eng/_kafont0.vec", font_maker::MakeVectorFont(font_maker::DemoStrokeFont()));
}

inline void AddDesignLayers(KplotCore& core)
{
    const KgeoBox page(0, 0, 1000000, 700000);
    core.SetDataWindow(page);
    core.SetDataExtent(page);
    core.SetPaperName("A4");

    KplotLayerEntry& traces = core.Layers().ElementAt(0);
    traces.drawingMode = 3;
    traces.pen = 1;
    auto* line = new KpatPolyline;
    line->AppendPoint({100000, 100000});
    line->AppendPoint({600000, 100000});
    line->AppendPoint({600000, 250000});
    line->SetWidth(20000, -1);
    traces.figures.Add(line);
    auto* arc = new KpatPolyline;
    arc->AppendArc(KgeoArc(KgeoPoint{250000, 300000}, 100000, M_PI, 0.0, KgeoArc::Clockwise));
    arc->SetWidth(10000, -1);
    traces.figures.Add(arc);

    KplotLayerEntry& copper = core.Layers().ElementAt(1);
    copper.drawingMode = 4;
    copper.pen = 2;
    const KgeoPoint corners[4] = {{400000, 300000}, {700000, 300000}, {700000, 600000}, {400000, 600000}};
    auto* area = new KpatSurface(corners, 4);
    area->AddWindow(new KpatWindow(KgeoBox(500000, 400000, 600000, 500000)));
    copper.figures.Add(area);
    auto* land = new KpatThrmRndLand;
    land->centre = {850000, 200000};
    land->radius = 60000;
    land->inner = 30000;
    land->spokeWidth = 10000;
    copper.figures.Add(land);
    auto* hole = new KpatSquareHole({850000, 450000}, KgeoEVector(0x40000000, 0), 60000, 40000, 0);
    copper.figures.Add(hole);

    KplotLayerEntry& notes = core.Layers().ElementAt(2);
    notes.drawingMode = 5;
    notes.pen = 3;
    notes.figures.Add(new KgeoVectorText({100000, 500000}, "HB", 50000, 80000, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    auto* dimension = new KpatLinearDimension(1);
    dimension->first.foot = {100000, 620000};
    dimension->first.tip = {100000, 650000};
    dimension->second.foot = {350000, 620000};
    dimension->second.tip = {350000, 650000};
    dimension->first.length = dimension->second.length = 20000;
    dimension->first.style = dimension->second.style = 1;
    notes.figures.Add(dimension);
}
