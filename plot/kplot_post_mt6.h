// KplotPostMT6: writes the native binary plot file of the MT-6400 design system. Unlike the other posts it
// keeps the plot's structure: page geometry, layer attributes, drawing modes, hatching and dashes travel
// as records, and board shapes, texts and dimensions are written whole (their direct operations below).
//
// A record: identifier (32-bit), payload length in bytes (32-bit), payload; all big-endian, no padding.
// Integers are 32-bit unless marked, reals IEEE single floats, coordinates and sizes database units,
// angles degrees unless marked radians, texts their bytes after their length, vertex records 16 bytes
// (flags, x, y, width or radius).
//
//   id   length     payload                                          written by
//   1    12         1, paper width, paper height                     Open
//   50   32         the dimension settings (DimensionSettings)       Open, after record 1
//   2    8          paper width, paper height                        NewPage
//   999  0          end of plot                                      Close
//   0    0          plot abandoned                                   Abort
//   3    4          line mode                                        SetLineMode
//   10   16         x1, y1, x2, y2                                   SetDataWindow
//   11   16         x1, y1, x2, y2                                   SetClipWindow
//   12   4          mirror                                           SetMirror
//   13   4          rotation                                         SetRotation
//   14   4          scale (float)                                    SetScale
//   15   8          offset x, y                                      SetOffset
//   21   4          pen number                                       SetPen
//   22   4          line type                                        SetLineType
//   23   4          fill code of the drawing mode (FillCode)         SetFillPattern
//   24   12         hatch width, hatch angle, cross-hatch angle      SetFillPattern (modes 1004, 1005)
//   25   4          pen width                                        SetFillPattern (mode 1003)
//   27   32         the eight dash values                            SetDashTable
//   28   4          dash kind                                        SetDashKind
//   29   4          line width                                       SetLineWidth
//   4    4 + 8n     n, n points (n >= 2)                             DrawPolyline, DrawLine, DrawBox, arcs
//   4    4          the layer number                                 WriteLayerNumber
//   21   4 + 8n     n, n points (n >= 4)                             DrawPolygon
//   48   20         centre x, y, width, height, angle (float)        PlotOval
//   60   4 + p + q  16-bit length p, p bytes, 16-bit length q, ...   PutStringPair
//   70   18 + 16n   n, flags (16-bit), 3 dash lengths, n vertices    PlotOutline
//   900  4          the value                                        PutExtraValue
//   and the board shapes, texts and dimensions of kplot_post_mt6_shapes.cpp (26, 44-47, 52, 53, 71, 72, 74).
//
// Records 4 and 21 tell their forms by length. A point list longer than 1023 points is written as several
// records, each after the first starting with the last point of the one before (at most 1024 points).
// Every operation answers 0 once the file could not be written.
#pragma once

#include "foundation/k_string.h"
#include "plot/kplot_base_post.h"

class KgeoText;
class KpatDimArrow;
class KpatDimAstArrow;
class KpatDimLeaderText;
class KpatDimText;
class KpatDimension;
class KpatMeshPlane;
class KpatRectangle;
class KpatSquareHole;
class KpatSurface;
class KpatThermalLand;
class KplotBytes;
struct KpatDimSettings;
struct KpatVertex;

class KplotPostMT6 : public KplotBasePost {
public:
    explicit KplotPostMT6(KString path) : m_path(path) {}

    int PutExtraValue(std::int32_t value) override;
    int Open(const KplotPaper& paper) override;
    int Close() override;
    int Abort() override;
    int NewPage(const KplotPaper& paper) override;
    int SetLineMode(std::int32_t mode) override;
    int SetDataWindow(const KgeoBox& box) override;
    int SetClipWindow(const KgeoBox& box) override;
    int SetMirror(std::int32_t mirror) override;
    int SetRotation(std::int32_t rotation) override;
    int SetScale(float scale) override;
    int SetOffset(const KgeoPoint& offset) override;
    int SetPen(std::int32_t pen) override;
    int SetLineType(std::int32_t type) override;
    int SetFillPattern(std::int32_t drawingMode) override;
    int SetPenWidth(std::int32_t width) override;
    int SetHatchWidth(std::int32_t width) override;
    int SetHatchAngle(std::int32_t angle) override;
    int SetCrossHatchAngle(std::int32_t angle) override;
    int SetDashTable(const std::int32_t (&table)[8]) override;
    int SetLineWidth(std::int32_t width) override;
    int SetDashKind(std::int32_t kind) override;
    int PutStringPair(const char* first, const char* second) override;
    int PlotFigure(const KpatPolygon&) override { return 1; }   // areas come as surface records
    int PlotOutline(const KgeoFigure& polyline) override;
    int DrawPolygon(const KgeoPolygon& polygon) override;
    int DrawPolyline(const KgeoPolyline& polyline) override;
    int PlotOval(const KgeoOval& oval) override;
    int DrawLine(const KgeoLine& line) override;
    int DrawCircle(const KgeoCircle& circle) override;
    int DrawBox(const KgeoBox& box) override;
    int DrawArc(const KgeoArc& arc) override;

    // Direct operations for board shapes, texts and dimensions (kplot_post_mt6_shapes.cpp).
    int WriteLayerNumber(std::int32_t layer);
    // Record 26 with the parts of both paths after the local root ($KLOCALROOT/ksys, backslashes taken as
    // slashes); 0 and nothing written when either path lacks it or KLOCALROOT is unset.
    int WriteFontNames(const char* fontPath, const char* wideFontPath);
    int WriteSquareHole(const KpatSquareHole& hole);
    int WriteThermalLand(const KpatThermalLand& land);   // 0 for a land neither round nor square
    int WriteRectangle(const KpatRectangle& rectangle);
    int WriteSurface(const KpatSurface& surface);
    int WriteMeshPlane(const KpatMeshPlane& plane);
    int WriteVectorText(const KgeoText& text);          // nothing for a text without a string
    int WriteDimension(const KpatDimension& dimension);
    int WriteLeaderText(const KpatDimLeaderText& text);

    // The fill code of record 23 for a drawing mode number.
    static std::int32_t FillCode(std::int32_t drawingMode);
    // The 32 bytes of record 50 for the settings.
    static void DimensionSettings(const KpatDimSettings& settings, KplotBytes& out);

private:
    int Record(std::int32_t id, const KplotBytes& payload);
    int IntRecord(std::int32_t id, std::int32_t value);
    int PointRecords(std::int32_t id, const KgeoPoint* points, int count);

    KString m_path;
    std::int32_t m_penWidth = 0;
    std::int32_t m_hatchWidth = 0;
    std::int32_t m_hatchAngle = 0;
    std::int32_t m_crossHatchAngle = 0;
};

// Vertex records as 16 big-endian bytes each, appended to out.
void KplotPutVertices(KplotBytes& out, const KpatVertex* records, int count);
