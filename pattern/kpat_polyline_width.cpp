// Width setting and fillet removal of the board polyline. Both work on the records in place of the rules of
// the record array: a point record's width applies to the piece that starts at it, a rounded corner's
// fourth word is its radius, an arc triple carries its own widths, a fillet record its width.
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_polyline.h"

int KpatPolyline::SetWidth(std::int32_t width, int index)
{
    if (index == -1)
        return SetAllWidths(width);
    if (index < 0 || index >= VertexCount())
        return KReportError(KgeoStatusNullDirection);
    KpatVertex* records = Records();
    while (index >= 0 && records[index].IsRoundedCorner())
        --index;
    if (index < 0)
        return 0;
    KpatVertex& r = records[index];
    if (r.IsArcCentre()) {
        if (index + 1 >= VertexCount())
            return 0;
        records[index + 1].width = width;
    } else if (r.IsPoint() || r.IsArcRecord() || r.IsFilletRecord()) {
        r.width = width;
    } else {
        return 0;
    }
    return 1;
}

int KpatPolyline::SetAllWidths(std::int32_t width)
{
    const int count = VertexCount();
    KpatVertex* records = Records();
    // A fillet at the end: the second-to-last record, anchored at the last vertex.
    auto isEndFillet = [count, records](int i) { return i == count - 2 && records[i].ValueHalf() == 0; };
    int firstMiddle = -1;
    for (int i = 0; i < count; ++i) {
        KpatVertex& r = records[i];
        if ((r.IsPoint() && !r.Has(KpatVertexRounded)) || (r.IsArcRecord() && !r.IsArcCentre())) {
            r.width = width;
        } else if (r.IsFilletRecord()) {
            const bool startFillet = i == 1 && r.ValueHalf() != 0;
            if (startFillet || isEndFillet(i)) {
                if (r.width != -1)
                    r.width = width;
            } else if (firstMiddle < 0) {
                firstMiddle = i;
            }
        }
    }
    if (firstMiddle < 0)
        return 1;
    int write = firstMiddle;
    for (int i = firstMiddle; i < count; ++i) {
        if (!records[i].IsFilletRecord() || isEndFillet(i))
            records[write++] = records[i];
    }
    for (int i = write; i < count; ++i)
        records[i] = KpatVertex{};
    return 1;
}

int KpatPolyline::Compact(int keepWidths)
{
    const KpatVertexSpan used = UsedRecords();
    const int count = static_cast<int>(used.size());
    std::vector<KpatVertex> kept;
    kept.reserve(used.size());
    bool holding = false;
    std::int32_t held = 0;
    for (int i = 0; i < count; ++i) {
        const KpatVertex& r = used[static_cast<std::size_t>(i)];
        if (!r.IsFilletRecord()) {
            kept.push_back(r);
            if (holding && kept.size() >= 2)
                kept[kept.size() - 2].width = held;
            holding = false;
            continue;
        }
        if (keepWidths != 1 || i == 0)
            continue;
        const KpatVertex& front = used[static_cast<std::size_t>(i - 1)];
        KgeoArc arc;
        KpatArc wide;
        KpatVertex point;
        if (front.IsRoundedCorner() && kept.size() > 1 && front.GetTangentArc(arc, used)) {
            point.SetPoint(arc.end);
        } else if (front.IsArcRecord() && front.Has(KpatVertexArcEnd) && front.GetPatArc(wide, used) &&
                   !wide.IsUniform()) {
            point.SetPoint(wide.end);
        } else {
            holding = true;
            held = r.width;
            continue;
        }
        point.width = r.width;
        kept.push_back(point);
    }
    const int n = static_cast<int>(kept.size());
    if (!store_.Assign(*this, kept.data(), n, n))
        KReportSevereError(KgeoStatusNoMemory);
    return 0;
}
