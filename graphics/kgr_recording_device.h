// KgrRecordingDevice: a device that writes down, one line of text each, the drawing calls it receives, for
// the tests of the layers above the device (drawing modes, display list, viewer). Primitives show their
// device points, record operations their world records, as "Name args": points "(x,y)", boxes
// "[x1,y1 x2,y2]", circles "(cx,cy) r". Accepted colour changes are written as "SetColor c". The view,
// attributes and figure decomposition are the base device's, so figure operations record the primitives
// they end in.
#pragma once

#include <string>
#include <vector>

#include "graphics/kgr_device.h"

class KgrRecordingDevice : public KgrDevice {
public:
    const std::vector<std::string>& Calls() const { return calls_; }
    std::string Text() const;   // the calls joined by newlines, each ended by one
    void Clear() { calls_.clear(); }

    int SetColor(int colour) override;
    void FillPolygons(const KgrPolygonSet& set) override;
    void DrawPolyline(const KgeoPoint* points, int count) override;
    void DrawLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void DrawWideDot(const KgeoPoint& p) override;
    void DrawCircle(const KgeoCircle& circle) override;
    void DrawArc(const KgeoArc& arc) override;
    void DrawRectangle(const KgeoBoxRep& box) override;
    void DrawLineFigure(const KgeoLine& line) override;
    void DrawThinPolyline(const KgeoPoint* points, int count) override;
    void DrawArc3Points(const KgeoPoint& start, const KgeoPoint& pass, const KgeoPoint& end) override;
    void DrawThinLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void DrawPoint(const KgeoPoint& p) override;
    void DrawShortPoints(const KgeoPoint* points, int count) override;
    void DrawClosedPolyline(const KgeoPoint* points, int count) override;
    void FillPolygonPattern(const KgeoPoint* points, int count) override;
    void FillRectangle(const KgeoBoxRep& box) override;
    void FillCircle(const KgeoCircle& circle) override;
    void FillArc(const KgeoArc& arc) override;
    void DrawBoxCross(const KgeoBoxRep& box) override;
    void CopyArea(const KgeoBoxRep& box, const KgeoPoint& to) override;
    void DrawPolygon(const KgeoPoint* points, int count) override;
    void DrawPoints(const KgeoPoint* points, int count) override;
    int ClearBox(const KgeoBoxRep& box) override;
    void EraseBox(const KgeoBoxRep& box) override;
    void DrawMeshPlaneRecord(const KgrMeshPlane& mesh) override;
    void DrawOvalRecord(const KgrOval& oval) override;
    void DrawRectangleRecord(const KgrRectangle& rectangle) override;
    void DrawOblongRecord(const KgrOblong& oblong) override;
    void DrawDonutRecord(const KgrDonut& donut) override;
    void DrawArcRecord(const KgrArc& arc) override;
    void DrawCircleRecord(const KgrCircle& circle) override;
    void DrawLineRecord(const KgrLine& line) override;
    void DrawBoxRecord(const KgrBox& box) override;
    void DrawDotRecord(const KgrDot& dot) override;
    void DrawAreaRecord(const KgeoSurface& surface) override;
    void DrawMarker(const KgeoPoint& p) override;
    void DrawPolyPointsRecord(const KgeoPoint* points, int count) override;
    void DrawPolylineRecord(const KgeoPoint* points, int count) override;
    void DrawPolygonRecord(const KgeoPoint* points, int count) override;

private:
    void Add(const std::string& name, const std::string& args);

    std::vector<std::string> calls_;
};
