// Board figures on the device: square holes, thermal lands, surfaces with windows and pattern polylines
// and polygons (vertex records with widths and arcs). With a drawing mode set the mode writes the figure's
// primitive stream and the device plays it back; without one the device decomposes the figure into world
// lines, arcs, polygons and areas. Also the drawing of compact figure lists, the payload of the display
// list's drawing-mode records.
//
// Every operation runs inside a batch; play-back and compact lists draw with the drawing-mode type 0, so
// that the figures they make are decomposed rather than sent through the mode again.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_surface.h"
#include "graphics/kgr_batch.h"
#include "graphics/kgr_dsm_data.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_window.h"

namespace {

// The most points the compact lists' buffer keeps between lists. It grows with the lists it takes, doubling
// from 64 points (the few-point figures of most lists need a page of it, where a buffer made this size up
// front cost every new device half a megabyte cleared); past this a list's buffer goes back when the list is
// drawn. A power of two, so that the doubled buffer of a list of 32,769 to 65,536 points stays.
constexpr std::size_t kCompactBlock = 65536;

// Length of the stream record at pos; 1 for a word that begins no record.
int StreamRecordLength(const std::int32_t* words, int pos, int count)
{
    const std::int32_t kind = words[pos];
    if ((kind == 0 || kind == 1) && pos + 2 < count)
        return 4 + 4 * std::max(words[pos + 2], 0);
    return kind == 2 || kind == 3 ? 8 : 1;
}

// A hole record (value 1) after a record of another value.
bool StreamHasHoles(const std::int32_t* words, int count)
{
    bool solid = false;
    for (int pos = 0; pos + 1 < count; pos += StreamRecordLength(words, pos, count)) {
        if (words[pos] < 0 || words[pos] > 3)
            continue;
        if (words[pos + 1] == 1 && solid)
            return true;
        solid = solid || words[pos + 1] != 1;
    }
    return false;
}

// Swaps the device's drawing-mode type for the life of the object.
class ModeTypeOff {
public:
    explicit ModeTypeOff(int& type) : type_(type), saved_(std::exchange(type, 0)) {}
    ~ModeTypeOff() { type_ = saved_; }
    ModeTypeOff(const ModeTypeOff&) = delete;
    ModeTypeOff& operator=(const ModeTypeOff&) = delete;

private:
    int& type_;
    int saved_;
};

}  // namespace

// ---- Board figures ----

bool KgrDevice::PlayThroughMode(KgrModeEntry entry, const KgeoFigure& figure)
{
    if (drawingModeType_ == 0)
        return false;
    if (KgrModeDrawFigure(drawingMode_, entry, figure) != 0) {
        int cursor = 0;
        const std::int32_t* stream = KgrPrimitiveStream(&cursor);
        PlayPrimitiveBuffer(stream, cursor);
    }
    return true;
}

void KgrDevice::DrawSquareHole(const KpatSquareHole& hole)
{
    KgrBatch batch(this);
    if (PlayThroughMode(KgrModeEntry::SquareHole, hole))
        return;
    if (std::unique_ptr<KpatPolygon> polygon = hole.ToPolygon())
        DrawPatternPolygon(*polygon);
}

void KgrDevice::DrawThermalLand(const KpatThermalLand& land)
{
    KgrBatch batch(this);
    if (PlayThroughMode(KgrModeEntry::ThermalLand, land))
        return;
    KpatThermalLand::Pieces pieces;
    const int count = land.CopperPieces(pieces);
    for (int i = 0; i < count && i < KpatThermalMaxSpokes; ++i) {
        if (pieces[static_cast<std::size_t>(i)] != nullptr)
            DrawPatternPolygon(*pieces[static_cast<std::size_t>(i)]);
    }
}

void KgrDevice::DrawSurface(const KpatSurface& surface)
{
    KgrBatch batch(this);
    if (PlayThroughMode(KgrModeEntry::Surface, surface))
        return;
    if (surface.WindowCount() == 0) {
        FlattenPatternPolygon(surface, 1);
        return;
    }
    const std::unique_ptr<KgeoPolygon> outline = FlattenPatternPolygon(surface, 0);
    KgeoSurface area(*outline);
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w)) {
        const std::unique_ptr<KgeoPolygon> window = FlattenPatternPolygon(*w, 0);
        if (window->PointCount() > 2)
            area.AddWindow(*window);
    }
    if (outline->PointCount() > 2)
        DrawAreaRecord(area);
}

// Walks a figure's elements: arcs larger than two pixels as arc records, smaller ones as chords, lines as
// line records; elements out of view (at the view's own depth) are skipped, except the chords.
template <typename Walk>
static void DrawElements(KgrDevice* device, Walk& walk)
{
    const KgeoBox& visible = device->GetVisibleBox();
    auto inView = [&](const KgeoFigure& element) {
        KgeoBoxRep box;
        element.BoundingBox(&box);
        return device->TransformDepth() > 1 || KgeoBox(box).Overlaps(visible) != 0;
    };
    for (; walk.IsValid(); walk.Next()) {
        const KgeoFigure* element = walk.Current();
        if (element == nullptr)
            break;
        if (element->TypeCode() == KgeoTypeArc) {
            const auto* arc = static_cast<const KgeoArc*>(element);
            if (arc->radius > device->WorldLength(0)) {
                if (inView(*arc))
                    device->DrawWorldArc(*arc);
            } else {
                device->DrawWorldLine(arc->start, arc->end);
            }
        } else if (element->TypeCode() == KgeoTypeLine && inView(*element)) {
            device->DrawWorldLineFigure(*static_cast<const KgeoLine*>(element));
        }
    }
}

void KgrDevice::DrawPatternPolyline(const KgeoFigure& polyline)
{
    KgrBatch batch(this);
    if (PlayThroughMode(KgrModeEntry::Polyline, polyline))
        return;
    if (GetLineWidth() != 0 && fillPattern_ != 0) {
        FlattenPatternPolyline(polyline, 1);
        return;
    }
    KpatVertexItr walk(polyline);
    DrawElements(this, walk);
}

void KgrDevice::DrawPatternPolygon(const KpatPolygon& polygon)
{
    KgrBatch batch(this);
    if (PlayThroughMode(KgrModeEntry::Polygon, polygon))
        return;
    if (fillPattern_ != 0) {
        FlattenPatternPolygon(polygon, 1);
        return;
    }
    KpatVertexItr walk(polygon);
    DrawElements(this, walk);
}

// ---- Play-back of a primitive stream ----

void KgrDevice::PlayPrimitiveBuffer(const std::int32_t* words, int count)
{
    if (words == nullptr || count <= 0)
        return;
    KgrBatch batch(this);
    const ModeTypeOff direct(drawingModeType_);
    const bool holes = fillPattern_ != 0 && StreamHasHoles(words, count);
    // Every solid with the holes after it becomes one surface; all of them are drawn at the end.
    std::vector<std::unique_ptr<KpatSurface>> surfaces;
    for (int pos = 0; pos < count; pos += StreamRecordLength(words, pos, count)) {
        const std::int32_t kind = words[pos];
        const int length = StreamRecordLength(words, pos, count);
        if (kind < 0 || kind > 3 || std::int64_t{pos} + length > count)
            continue;
        const std::int32_t value = words[pos + 1];
        const auto* records = reinterpret_cast<const KpatVertex*>(words + pos + 4);
        const int n = (length - 4) / 4;
        if (kind == 2) {
            DrawWorldCircle(KgeoCircle(KgeoPoint{words[pos + 4], words[pos + 5]}, words[pos + 6]));
        } else if (kind == 3) {
            DrawWorldBox(KgeoBox(words[pos + 4], words[pos + 5], words[pos + 6], words[pos + 7]));
        } else if (!holes) {
            if (kind == 0)
                DrawPatternPolyline(KpatPolyline(records, n));
            else
                DrawPatternPolygon(KpatPolygon(records, n));
        } else if (value == 0) {
            surfaces.push_back(std::make_unique<KpatSurface>(records, n));
        } else if (!surfaces.empty()) {
            surfaces.back()->AddNewWindow(records, n);
        }
    }
    for (const auto& surface : surfaces)
        DrawSurface(*surface);
}

// ---- Compact figure lists ----

void KgrDevice::DrawCompactFigureList(const std::int32_t* words, int count, int flags)
{
    const int n = count < 0 ? -count : count;
    if (words == nullptr || n == 0)
        return;
    KgrBatch batch(this);
    const int savedWidth = savedLineWidth_;
    SetLineWidth(0);
    const ModeTypeOff direct(drawingModeType_);
    const int sign = count < 0 ? -1 : 1;
    std::vector<KgrPolygonSet> areas;
    for (int i = 0; i < n;) {
        const std::int32_t h = words[i];
        const std::int32_t type = h & 0x0F000000, layer = h & 0x30000000, length = h & KgrItemWordsMask;
        if (type == 0 || std::int64_t{i} + 1 + length > n) {
            ++i;   // not an item (or one that runs past the list): skipped word by word
            continue;
        }
        const std::int32_t* item = words + i + 1;
        if (type == KgrItemPolyline) {
            const bool areaOutline = fillPattern_ != 0 && layer != 0 && (flags & KgrDsmArea) != 0;
            if ((overrides_ & 2) == 0 && !areaOutline)
                DrawCompactPolyline(item, sign * length);
        } else if (type == KgrItemPolygon && (layer == 0 || fillPattern_ == 0)) {
            DrawCompactPolygon(item, sign * length, layer == KgrItemHole);
        } else if (type == KgrItemPolygon && layer == KgrItemSolid) {
            const int m = CompactToDevicePoints(compactPoints_, item, sign * length, 0);
            if (m > 0 && m < 3)
                DrawWideDot(compactPoints_[0]);
            else if (m >= 3)
                areas.emplace_back(compactPoints_.data(), m);
        } else if (type == KgrItemPolygon && !areas.empty()) {
            const int m = CompactToDevicePoints(compactPoints_, item, sign * length, 1);
            if (m > 2)
                areas.back().AddRing(compactPoints_.data(), m);
        } else if (type == KgrItemCircle && layer == 0 && length >= 4) {
            DrawCircleRecord(KgrCircle(item));
        } else if (type == KgrItemBox && layer == 0 && length >= 5) {
            DrawBoxRecord(KgrBox(item));
        }
        i += length + 1;
    }
    for (const KgrPolygonSet& area : areas)
        FillPolygons(area);
    SetLineWidth(savedWidth);
    if (compactPoints_.capacity() > kCompactBlock)
        std::vector<KgeoPoint>().swap(compactPoints_);   // a grown buffer goes back; the next list starts anew
}

void KgrDevice::DrawCompactPolyline(const std::int32_t* words, int count)
{
    compactPolyline_ = 1;
    const int m = CompactToDevicePoints(compactPoints_, words, count, 0);
    compactPolyline_ = 0;
    if (m < 2) {
        if (m == 1)
            DrawWideDot(compactPoints_[0]);
        return;
    }
    if (TransformDepth() > 1) {
        DrawPolyline(compactPoints_.data(), m);
        return;
    }
    compactScratch_.resize(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i)
        InverseTransformPoint(&compactScratch_[static_cast<std::size_t>(i)], compactPoints_[static_cast<std::size_t>(i)]);
    DrawPolylineRecord(compactScratch_.data(), m);
}

void KgrDevice::DrawCompactPolygon(const std::int32_t* words, int count, int holeEntry)
{
    const int m = CompactToDevicePoints(compactPoints_, words, count, holeEntry);
    if (m <= 2)
        return;
    if (compactBoxKnown_) {
        knownPoints_ = compactPoints_.data();
        knownCount_ = m;
    }
    DrawPolygon(compactPoints_.data(), m);
    knownPoints_ = nullptr;
    knownCount_ = 0;
}
