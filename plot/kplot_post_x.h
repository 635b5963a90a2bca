// KplotPostX: the preview post. Instead of a file it asks the plot-window module of the Scheme library
// for a window of the paper's size, takes the window's canvas (kplot_canvas.h) and turns every plot
// operation into a record of the canvas's display list, which the window replays whenever it is exposed.
// Every record goes under the keys (1, 1).
//
// Scheme texts, each evaluated as one expression:
//   load     (klocal-load 'kplot-window "system/kplotwin.scm")
//   window   (kplot-window 'new <width> <height>)         -> the window number
//   canvas   (kplot-window 'func <window> 'context)       -> the canvas number
//   show     (kplot-window 'func <window> 'map)
// A paper side below 1 asks for 297000 by 210000. Pens above 151 wrap to (pen mod 152) + 1; while the line
// mode is 1 the records draw with pen 0. Without a canvas (a failed Open) the drawing operations answer 0.
#pragma once

#include "plot/kplot_base_post.h"

#include <string>

class KplotCanvas;

class KplotPostX : public KplotBasePost {
public:
    KplotPostX() = default;

    int SetColorTable(KgrXWinColor* table) override;
    int SetColorResource(KgrColorResource* resource) override;
    int Open(const KplotPaper& paper) override;
    int Close() override;
    int SetLineMode(std::int32_t mode) override;
    int SetPen(std::int32_t pen) override;
    int SetFillPattern(std::int32_t drawingMode) override;
    int SetFillStyle(KpatDsmBase* mode) override;
    int PlotFigure(const KpatPolygon& polygon) override;
    int PlotOutline(const KgeoFigure& polyline) override { return PlotOutlineAsPolyline(polyline); }
    int DrawPolygon(const KgeoPolygon& polygon) override;
    int DrawPolyline(const KgeoPolyline& polyline) override;
    int DrawLine(const KgeoLine& line) override;
    int DrawCircle(const KgeoCircle& circle) override;
    int DrawBox(const KgeoBox& box) override;
    int DrawArc(const KgeoArc& arc) override;

    int WindowNumber() const { return m_window; }
    KplotCanvas* Canvas() const { return m_canvas; }

private:
    int AddPen(std::int32_t pen);

    int m_window = 0;
    KplotCanvas* m_canvas = nullptr;
    std::int32_t m_drawingPen = 1;
    std::int32_t m_selectedPen = 1;
    std::int32_t m_lineMode = 0;
    std::int32_t m_fillPattern = 3;
    KpatDsmBase* m_fillStyle = nullptr;
};

// Evaluates one Scheme expression; true on success, with the printed value in result.
bool KplotEvalScheme(const std::string& text, std::string& result);
