// KplotPostLips3: writes a plot for page printers in the vector mode of the LIPS III printer language.
// Coordinates are 0.01 mm (database units / 1000, rounded half away from zero) in the vector mode's
// compact integer encoding (EncodeInteger): the last byte 0x20 + 0x10 (not negative) + |v| mod 16, before
// it the higher part |v| / 16 in groups of six bits, most significant first, each 0x40 + the group:
//   0 -> 30, 1 -> 31, -1 -> 21, 16 -> 41 30, 100 -> 46 34, -1000 -> 7E 28.
// Commands end with RS (0x1E). Single lines are joined into one polyline command ("1" and steps, at most
// 358 steps), polylines are one command each ("1E 31"; past 358 steps "1F" restarts at the point),
// polygons are filled ("2" with the fill pattern of the line type), boxes ("}:"), circles ("5") and arcs
// ("}62") are commands of their own. The page set-up names the paper by a code from its size (PaperCode).
// A new page ends the page and sets up the next in the same file.
//
// KPLOT_LIPS_DEL_SAME_POINT ("OFF" or "0", any case, switches it off): filled polygons leave out points
// closer than 5 units (0.05 mm) to the point before.
#pragma once

#include "foundation/k_string.h"
#include "plot/kplot_base_post.h"

#include <string>

class KplotPostLips3 : public KplotBasePost {
public:
    explicit KplotPostLips3(KString path);

    int Open(const KplotPaper& paper) override;
    int Close() override;
    int NewPage(const KplotPaper& paper) override;
    int SetPen(std::int32_t pen) override;
    int SetLineType(std::int32_t type) override;
    // The drawing mode's fill of the base stays the one callers reach; the private SetFillPattern() below
    // only writes the line type as the fill of the next polygon.
    using KplotBasePost::SetFillPattern;
    int PlotFigure(const KpatPolygon& polygon) override { return PlotFigureAsPolygons(polygon); }
    int PlotOutline(const KgeoFigure& polyline) override { return PlotOutlineAsPolyline(polyline); }
    int DrawPolygon(const KgeoPolygon& polygon) override;
    int DrawPolyline(const KgeoPolyline& polyline) override;
    int DrawLine(const KgeoLine& line) override;
    int DrawCircle(const KgeoCircle& circle) override;
    int DrawBox(const KgeoBox& box) override;
    int DrawArc(const KgeoArc& arc) override;

    static std::string EncodeInteger(std::int32_t value);
    // The paper code of a page of width by height (database units).
    static int PaperCode(std::int32_t width, std::int32_t height);
    // Database units to 0.01 mm.
    static std::int32_t Hundredths(std::int32_t units);

private:
    int FillPolygon(const KgeoPoint* points, int count);
    // Ends a pending polyline and writes the line type as the fill of the polygon that follows.
    void SetFillPattern();
    void PageSetUp(const KplotPaper& paper);
    void PageEnd();
    int Put(const std::string& bytes) { return WriteText(bytes); }
    std::string Encoded(const KgeoPoint& p) { return EncodeInteger(Hundredths(p.x)) + EncodeInteger(Hundredths(p.y)); }

    KString m_path;
    KgeoPoint m_last{0, 0};
    std::int32_t m_currentPen = 1;
    std::int32_t m_lineType = 1;
    int m_endPending = 0;
    int m_pointCount = 1;
    int m_polylineOpen = 0;
    int m_dropNearPoints = 1;
};
