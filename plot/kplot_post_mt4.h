// KplotPostMT4: writes the binary plot file of the older MT-4300 design system: short big-endian records,
// coordinates in millimetres (database units / 100000) as IEEE single floats.
//
//   bytes 0-1   record kind (16-bit)
//   bytes 2-3   length of the data in bytes (16-bit)
//   bytes 4-    data: 32-bit integers or floats
//
//   kind  length  data                          written by
//   1     8       integer 0, the bytes "NULL"   Open
//   2     4       float 1.0                     Open
//   5     4       integer 0                     Open
//   8     4       pen number                    SetPen
//   9     4       line type                     SetLineType
//   10    8       x, y: move to                 DrawLine, DrawPolyline, DrawArc
//   11    8       x, y: draw to                 DrawLine, DrawPolyline, DrawArc
//   12    0       a polygon begins              DrawPolygon
//   18    8       x, y: one polygon vertex      DrawPolygon
//   13    0       the polygon ends              DrawPolygon
//   96    4       line mode                     SetLineMode
//   97    8       width, height: a new page     NewPage
//   99    0       end of plot                   Close
//   0     0       end without end of plot       Abort
//
// Circles and boxes write nothing. Every operation answers 0 once the file could not be written.
#pragma once

#include "foundation/k_string.h"
#include "plot/kplot_base_post.h"

class KplotBytes;

class KplotPostMT4 : public KplotBasePost {
public:
    explicit KplotPostMT4(KString path) : m_path(path) {}

    int Open(const KplotPaper& paper) override;
    int Close() override;
    int Abort() override;
    int NewPage(const KplotPaper& paper) override;
    int SetLineMode(std::int32_t mode) override;
    int SetPen(std::int32_t pen) override;
    int SetLineType(std::int32_t type) override;
    int PlotFigure(const KpatPolygon& polygon) override { return PlotFigureAsPolygons(polygon); }
    int PlotOutline(const KgeoFigure& polyline) override { return PlotOutlineAsPolyline(polyline); }
    int DrawPolygon(const KgeoPolygon& polygon) override;
    int DrawPolyline(const KgeoPolyline& polyline) override;
    int DrawLine(const KgeoLine& line) override;
    int DrawArc(const KgeoArc& arc) override;

private:
    int Record(std::uint16_t kind, const KplotBytes& data);
    int Point(std::uint16_t kind, const KgeoPoint& p);
    int Points(const KgeoPoint* points, int count);

    KString m_path;
};
