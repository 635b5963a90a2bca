// KplotPostHPGL: writes a plot as HP-GL text for pen plotters. Every stroke is a relative pen-up move
// followed by relative pen-down moves in plotter units (0.025 mm: database units * 40 / 100000, rounded
// half away from zero); pens are selected by number; arcs and circles are sent as chords of the posts'
// chord tolerance; polygons are drawn as their outlines.
//
// The text: "INSP1PU;" at the start of the plot, then "PUPR dx,dy" moves joined by "," while the pen stays
// up, ";PDPR dx,dy" draws joined by ",", "PU;SP n;" pen changes, ";PDER dx,dy" boxes, and at the end
// ";PUPA0,0;SP0;PG;". A new page ends the page the same way and starts the next in the same file.
//
// Sequence states: -1 after a pen selection (and at the start), 0 inside pen-up moves, 1 inside pen-down
// moves; they decide which separator the next move needs.
#pragma once

#include "foundation/k_string.h"
#include "plot/kplot_base_post.h"

class KplotPostHPGL : public KplotBasePost {
public:
    explicit KplotPostHPGL(KString path) : m_path(path) {}

    int Open(const KplotPaper& paper) override;
    int Close() override;
    int NewPage(const KplotPaper& paper) override;
    int SetPen(std::int32_t pen) override;
    int PlotFigure(const KpatPolygon& polygon) override { return PlotFigureAsPolygons(polygon); }
    int PlotOutline(const KgeoFigure& polyline) override { return PlotOutlineAsPolyline(polyline); }
    int DrawPolygon(const KgeoPolygon& polygon) override;
    int DrawPolyline(const KgeoPolyline& polyline) override;
    int DrawLine(const KgeoLine& line) override;
    int DrawCircle(const KgeoCircle& circle) override;
    int DrawBox(const KgeoBox& box) override;
    int DrawArc(const KgeoArc& arc) override;

    // Database units to plotter units.
    static std::int32_t PlotterUnits(std::int32_t units);

private:
    void StartPage();
    void MoveUpTo(const KgeoPoint& p);
    int Format(const char* format, std::int32_t a, std::int32_t b);

    KString m_path;
    int m_state = -1;
    KgeoPoint m_last{0, 0};
    KgeoPoint m_pen{0, 0};   // plotter units
    std::int32_t m_currentPen = 1;
};
