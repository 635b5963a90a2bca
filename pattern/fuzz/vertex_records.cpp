// Fuzz target of the vertex-record codec and the figures built from raw records: the input is a stored
// vertex array (16 bytes per record, a ragged tail dropped), read back and walked by every iterator, open
// and closed, and handed to the polygon and polyline operations (measures, transforms, repairs, inset
// outlines, crossings); the arcs and fillets read from the records are turned into their outlines and
// flanks. The same bytes also build a surface (an outline and a window split from the records), a mesh
// plane (the first bytes as its grid fields, the rest as its bitmap) and thermal lands (the first words
// as their fields, the spoke count bound as a reader binds it). A walk must end within a few steps per
// record; one that does not is reported as a crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"

#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"
#include "relations/crossing/kpat_outline_cross.h"

namespace {

constexpr std::size_t kMaxRecords = 256;

// Walks to the end, asking every element for its box; aborts when the walk does not end.
void Exhaust(KpatVertexItr& it, std::size_t records)
{
    const std::size_t limit = 4 * records + 8;
    std::size_t steps = 0;
    for (; it.IsValid(); it.Next()) {
        if (++steps > limit)
            std::abort();
        KgeoBoxRep box;
        if (it.Current() != nullptr)
            it.Current()->BoundingBox(&box);
    }
}

// The outline pieces that the drawing modes build from a wide arc read from the records.
void BuildArcOutlines(const KpatArc& arc)
{
    KpatVertex outline[KpatArc::kMaxOutlineRecords];
    arc.OutlineVertices(outline);
    arc.TaperedOutlineVertices(outline);
    arc.StartCapVertices(outline);
    arc.EndCapVertices(outline);
    KgeoBoxRep box;
    arc.BoundingBox(&box);
    arc.IsEndCovered(arc.start, 1);
}

// The flanks and box of a fillet read from the records, in both flank styles.
void BuildFilletFlanks(KpatFillet fillet)
{
    for (int option = 0; option <= 1; ++option) {
        fillet.option = option;
        KgeoLine right, left;
        fillet.SideLines(&right, &left);
        KgeoArc rightArc, leftArc;
        fillet.SideArcs(&rightArc, &leftArc);
        KgeoPoint touch[4];
        fillet.ArcTangentPoints(touch);
        KgeoBoxRep box;
        fillet.BoundingBox(&box);
    }
}

void ReadEveryRecord(const std::vector<KpatVertex>& records)
{
    for (const KpatVertex& r : records) {
        KgeoArc arc;
        KpatArc wide;
        KgeoLine chord;
        KpatFillet fillet;
        r.GetArc(arc, records);
        if (r.GetPatArc(wide, records))
            BuildArcOutlines(wide);
        r.GetTangentArc(arc, records);
        r.GetOmitTanArcLine(chord, records);
        if (r.GetFillet(fillet, records))
            BuildFilletFlanks(fillet);
    }
}

void Polyline(const std::vector<KpatVertex>& records)
{
    KpatPolyline polyline(records.data(), static_cast<int>(records.size()));
    const int count = polyline.VertexCount();
    for (int i = -1; i <= count; ++i) {
        polyline.VertexKind(i);
        polyline.VertexPoint(i);
        polyline.WidthAt(i);
    }
    polyline.FirstPoint();
    polyline.LineStartPoint();
    KgeoBoxRep box;
    polyline.BoundingBox(&box);
    KpatPolyline reversed(polyline);
    reversed.Reverse();
    KpatPolyline compact(polyline);
    compact.Compact(1);
    polyline.SetWidth(7, -1);
}

void Polygon(const std::vector<KpatVertex>& records)
{
    KpatPolygon polygon(records.data(), static_cast<int>(records.size()));
    KgeoBoxRep box;
    polygon.BoundingBox(&box);
    KgeoPoint p;
    polygon.FirstPoint(p);
    polygon.LastPoint(p);
    polygon.IsSinglePoint();
    for (int i = 0; i < polygon.VertexCount(); ++i)
        polygon.VertexPoint(i);
    polygon.Reverse();
}

// The measures, repairs and transforms of a polygon made from the records.
void PolygonOperations(const std::vector<KpatVertex>& records)
{
    KpatPolygon polygon(records.data(), static_cast<int>(records.size()));
    polygon.Area();
    polygon.IsClockwise();
    const KgeoPoint probes[3] = {{0, 0}, records.empty() ? KgeoPoint{1, 1} : KgeoPoint{records[0].x, records[0].y}, {-1000, 7}};
    for (const KgeoPoint& p : probes) {
        polygon.ContainsPoint(p);
        polygon.DistanceToPoint(p);
        KgeoPoint nearest;
        polygon.NearestToPoint(p, &nearest);
    }
    std::vector<KpatVertex> inset;
    polygon.InsetOutline(inset);
    if (records.size() <= 64) {
        std::vector<KpatCrossPoint> crossings;
        polygon.OutlineCrossPoints(polygon, -1, -1, &crossings, 1);
    }
    KpatPolygon resolved;
    polygon.ResolveTangentArcs(resolved);
    KpatPolygon repaired(polygon);
    repaired.Repair(0x813F);
    repaired.RestoreRoundedCorners();
    repaired.FlattenSmallArcs(100, 100);
    KgeoAffine t;
    t.Rotate(0.3);
    t.Scale(KgeoRatio(3, 2));
    t.MirrorX(5);
    polygon.Transform(t);
    polygon.Rotate(1.0, {3, 4});
    polygon.Scale(0.5, {0, 0});
    polygon.MirrorY({0, 0});
}

// A surface whose outline is the first part of the records and whose window is the rest.
void Surface(const std::vector<KpatVertex>& records, std::uint8_t split)
{
    const std::size_t at = records.empty() ? 0 : split % (records.size() + 1);
    KpatSurface surface(records.data(), static_cast<int>(at));
    surface.AddNewWindow(records.data() + at, static_cast<int>(records.size() - at));
    surface.Area();
    surface.ContainsPoint({0, 0});
    surface.DistanceToPoint({100, 100});
    surface.Repair(0x13);
    surface.MirrorX({0, 0});
    surface.Rotate(0.7, {0, 0});
    void* table = nullptr;
    KpatVertex* block = nullptr;
    KpatSurface copy;
    copy.CopyWithWindowTable(surface, &table, &block);
    copy.RepairWindows();
    copy.ReleaseWindowTable(table, block);
}

template <typename T>
T Field(const std::uint8_t* data, std::size_t size, std::size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= size)
        std::memcpy(&value, data + offset, sizeof(T));
    return value;
}

// A mesh plane over the records' outline with its grid fields read from the first 36 bytes and the rest
// of the input as its bitmap block.
void MeshPlane(const std::vector<KpatVertex>& records, const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 36;
    KpatMeshGrid grid;
    grid.origin = {Field<std::int32_t>(data, size, 0), Field<std::int32_t>(data, size, 4)};
    grid.pitch = Field<std::int32_t>(data, size, 8) % 100000;
    grid.diameter = Field<std::int32_t>(data, size, 12);
    grid.clearance = Field<std::int32_t>(data, size, 16);
    grid.bytesPerRow = Field<std::uint16_t>(data, size, 20);
    grid.holeShape = Field<std::uint8_t>(data, size, 22);
    grid.arrangement = Field<std::uint8_t>(data, size, 23);
    grid.arrangeAngle = Field<std::int16_t>(data, size, 24) / 1000.0;
    grid.rotationCentre = {Field<std::int16_t>(data, size, 26), Field<std::int16_t>(data, size, 28)};
    grid.meshAngle = Field<std::int16_t>(data, size, 30) / 1000.0;
    const std::uint32_t claimed = Field<std::uint32_t>(data, size, 32);
    std::vector<std::uint8_t> block(data + std::min(size, kHeader), data + size);
    grid.bitmap = block.empty() ? nullptr : block.data();
    grid.bitmapBlockSize = static_cast<std::uint32_t>(block.size());
    grid.bitmapSize = std::min<std::uint32_t>(claimed, grid.bitmapBlockSize);
    grid.shapeRecords = const_cast<KpatVertex*>(records.data());
    grid.shapeRecordCount = static_cast<std::int32_t>(std::min<std::size_t>(records.size(), 16));
    KpatMeshPlane plane(KpatSurface(records.data(), static_cast<int>(records.size())), grid);
    plane.AddPattern(KpatMeshPattern());
    KgeoPoint centre;
    int run = 0;
    for (int index = 0, steps = 0; steps < 100000; ++steps) {
        index = plane.NextHoleCentre(&centre, &run, index);
        if (index == 0 || run == 0)
            break;
    }
    plane.Area();
    if (grid.bitmapSize <= 64) {
        KObjArray<KgeoFigure> holes;
        const KgeoBox box(-1000, -1000, 1000, 1000);
        plane.MakeHolesInBox(holes, &box);
        holes.DeleteAll();
        KpatSurface surface;
        plane.ToSurface(surface);
    }
    KpatMeshPlane copy(plane);
    copy.MirrorY({1, 2});
    copy.MirrorX({3, 4});
    copy.Rotate(1.5707963267948966, {0, 0});
    copy.Rotate(0.25, {0, 0});
    KgeoAffine t;
    t.Scale(KgeoRatio(1, 3));
    copy.Transform(t);
}

// Thermal lands with their fields read from the first words of the input.
void ThermalLands(const std::uint8_t* data, std::size_t size)
{
    KpatThrmRndLand round;
    round.centre = {Field<std::int32_t>(data, size, 0), Field<std::int32_t>(data, size, 4)};
    round.radius = Field<std::int32_t>(data, size, 8);
    round.inner = Field<std::int32_t>(data, size, 12);
    round.spokeWidth = Field<std::int32_t>(data, size, 16);
    round.spokeCount = KpatThermalLand::BoundSpokeCount(Field<std::int32_t>(data, size, 20));
    round.spokeAngle = Field<std::int16_t>(data, size, 24);
    const KpatThrmSqrLand square(round);
    for (const KpatThermalLand* land : {static_cast<const KpatThermalLand*>(&round), static_cast<const KpatThermalLand*>(&square)}) {
        KpatThermalLand::Pieces pieces;
        land->CopperPieces(pieces);
        KpatThermalLand::Spokes spokes;
        land->SpokePolygons(spokes);
        land->ContainsPoint({0, 0});
        land->DistanceToPoint({123, -456});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t whole = std::min(size / KpatVertex::kStoredSize, kMaxRecords) * KpatVertex::kStoredSize;
    std::vector<KpatVertex> records;
    if (!KpatLoadVertices(data, whole, &records))
        std::abort();
    const int n = static_cast<int>(records.size());
    for (int closed = 0; closed <= 1; ++closed) {
        KpatVertexItr plain(records.data(), n, closed);
        Exhaust(plain, records.size());
    }
    KpatWideVertexItr wide(records.data(), n);
    Exhaust(wide, records.size());
    KpatTanVertexItr tan(records.data(), n);
    Exhaust(tan, records.size());
    KpatTanWideVertexItr tanWide(records.data(), n);
    Exhaust(tanWide, records.size());
    ReadEveryRecord(records);
    Polyline(records);
    Polygon(records);
    PolygonOperations(records);
    Surface(records, size > 0 ? data[0] : 0);
    MeshPlane(records, data, size);
    ThermalLands(data, size);
    KErrorStack::Clear();
    return 0;
}
