// Fuzz target of the vertex-record codec and the walks over record lists: the input is a stored vertex
// array (16 bytes per record, a ragged tail dropped), read back and walked by every iterator, open and
// closed, and handed to the polygon and polyline operations that read records; the arcs and fillets read
// from the records are turned into their outlines and flanks. A walk must end within a
// few steps per record; one that does not is reported as a crash.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_vertex_itr.h"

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
    return 0;
}
