// Offsets of board surfaces (kpat_offsets.h).
#include "relations/crossing/kpat_offsets.h"

#include <cstdlib>
#include <vector>

#include "pattern/kpat_surface.h"
#include "relations/crossing/kg3_region.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"
#include "relations/crossing/kpat_region_entries.h"
#include "relations/crossing/kpat_region_range.h"

namespace {

// Negating INT32_MIN does not fit in 32 bits, so that one value becomes INT32_MAX instead of going
// through std::abs; -500 simply gives 500.
int Magnitude(int distance) { return distance == INT32_MIN ? INT32_MAX : std::abs(distance); }

// Decides whether KpatOffsetSurfaceRegion may cast a figure to KpatSurface and walk its windows.
bool IsSurface(const KgeoFigure& f)
{
    return f.TypeCode() == KgeoTypePatSurface || f.TypeCode() == KgeoTypePatMeshPlane;
}

// Callers cast to KpatPolygon on the strength of this answer, so a type code added here must
// belong to a class derived from it.
bool HasOutline(const KgeoFigure& f)
{
    const int code = f.TypeCode();
    return IsSurface(f) || code == KgeoTypePatPolygon || code == KgeoTypePatWindow;
}

KpatOffsetOptions Make(int distance, int keepFlat, int corner, bool walk)
{
    KpatOffsetOptions o;
    o.corner = corner;
    o.distance = Magnitude(distance);
    // The flags are cleared before the two setters run; clearing them afterwards would lose the
    // keep-flat and walk choices.
    o.flags = 0;
    o.SetKeepUndecided(keepFlat != 0);
    o.SetTraceStyle(walk);
    return o;
}

// The outward path: the outline's and the windows' results extracted together.
int Outward(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, const KpatOffsetOptions& options, bool adjust)
{
    // The serial counter is process-wide, so it restarts before the first curve of this build is
    // made.
    Kg3RegionCurveCounter() = 0;
    std::unique_ptr<Kg3Region> region = KpatOffsetSurfaceRegion(options, surface, true, adjust);
    if (region == nullptr)
        return 0;
    // Radii are taken back on the side opposite to the one used for conversion: a growing
    // clockwise outline is converted with kRight, so the extraction uses kLeft (the false).
    // KpatOffsetAndExtract does the reverse.
    return KpatAppendRegionSurfaces(list, region.get(), adjust ? options.distance : 0, false);
}

// Every surface of `made` split into simple pieces into the list; the sum of the piece counts.
int SplitInto(KObjArray<KgeoFigure>& list, KObjArray<KgeoFigure>& made)
{
    int count = 0;
    // The cast holds because the callers fill `made` through KpatAppendRegionSurfaces alone, which
    // adds KpatSurface objects.
    for (int i = 0; i < made.Count(); ++i)
        count += static_cast<const KpatSurface*>(made[i])->SplitSimple(list, true);
    // The unsplit surfaces go only after their pieces are in `list`.
    made.DeleteAll();
    return count;
}

}  // namespace

// Sets the walk flag, which KpatOffsetAndExtract turns into the leftmost trace. The record is
// returned so that the call can stand directly in an argument list.
KpatOffsetOptions* KpatMakeOffsetOptionsA(KpatOffsetOptions* record, int distance, int keepFlat, int corner)
{
    *record = Make(distance, keepFlat, corner, true);
    return record;
}

// Leaves the walk flag clear, which selects the rightmost trace when an inward offset is resolved
// again.
KpatOffsetOptions* KpatMakeOffsetOptionsB(KpatOffsetOptions* record, int distance, int keepFlat, int corner)
{
    *record = Make(distance, keepFlat, corner, false);
    return record;
}

KpatOffsetOptions* KpatOffsetOptionsForWindows(const KpatOffsetOptions& source, KpatOffsetOptions* copy)
{
    *copy = source;
    copy->SetSide(!source.GetSide());
    return copy;
}

KpatOffsetOptions* KpatOffsetOptionsForWindowsSwapped(const KpatOffsetOptions& source, KpatOffsetOptions* copy)
{
    copy->Complement(source);
    return copy;
}

// Works for either orientation by deriving the sides from it. A clockwise loop moves left to grow
// and right to shrink; a counter-clockwise one moves right to grow and left to shrink and carries
// the negative sign. The conversion side for the radii is the opposite of the moving side in all
// four cases. Null means that the loop gave no curves or does not fit the region range at this
// distance.
std::unique_ptr<Kg3Region> KpatOffsetLoopRegion(const KpatOffsetOptions& options, const KpatPolygon& loop, bool grow,
                                                bool adjust)
{
    const bool cw = loop.IsClockwise() != 0;
    const Kg3OffsetSide conversionSide = cw == grow ? Kg3OffsetSide::kRight : Kg3OffsetSide::kLeft;
    const Kg3LoopPtr curves = Kg3LoopFromPolygon(loop, adjust ? options.distance : 0, conversionSide);
    if (curves == nullptr || curves->IsEmpty() || !KpatLoopInRegionRange(*curves, options.distance))
        return nullptr;
    const bool negative = !cw;
    const bool shrink = !grow;
    return Kg3OffsetLoop(options, *curves, negative ? Kg3LoopSign::kNegative : Kg3LoopSign::kPositive,
                         negative == shrink ? Kg3OffsetSide::kLeft : Kg3OffsetSide::kRight);
}

std::unique_ptr<Kg3Region> KpatOffsetSurfaceRegion(const KpatOffsetOptions& options, const KgeoFigure& figure,
                                                   bool grow, bool adjust)
{
    if (!HasOutline(figure))
        return nullptr;
    const KpatPolygon& outline = static_cast<const KpatPolygon&>(figure);
    std::unique_ptr<Kg3Region> region = KpatOffsetLoopRegion(options, outline, grow, adjust);
    // Without an outline region there is nothing to merge windows into, so the windows are not
    // even tried.
    if (region == nullptr || !IsSurface(figure))
        return region;
    KpatOffsetOptions windowOptions;
    KpatOffsetOptionsForWindowsSwapped(options, &windowOptions);
    const KpatSurface& surface = static_cast<const KpatSurface&>(figure);
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w)) {
        // A window gets !grow: when the copper grows its holes shrink, and the other way round. A
        // window that yields no region is skipped and leaves the rest of the result as it is.
        std::unique_ptr<Kg3Region> r = KpatOffsetLoopRegion(windowOptions, *w, !grow, adjust);
        if (r != nullptr)
            region->Merge(r.get());
    }
    return region;
}

int KpatOffsetAndExtract(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, const KpatOffsetOptions& options,
                         bool adjust)
{
    Kg3RegionCurveCounter() = 0;
    std::unique_ptr<Kg3Region> region = KpatOffsetSurfaceRegion(options, surface, false, adjust);
    if (region == nullptr)
        return 0;
    // Negative loops are the holes. Without them the outline's own winding result stands and the
    // second resolution is skipped.
    if (!region->negative.IsEmpty()) {
        region->Prepare();
        const Kg3TraceMode walk = options.GetTraceStyle() ? Kg3TraceMode::kLeftmost : Kg3TraceMode::kRightmost;
        // The old region is read as the source here and is destroyed by the assignment once the
        // new one exists.
        region = Kg3RegionByWinding(1, walk, *region, Kg3CoincidentMode::kSkipReverse);
        if (region == nullptr)
            return 0;
    }
    return KpatAppendRegionSurfaces(list, region.get(), adjust ? options.distance : 0, adjust);
}

// The new surfaces stay in unique_ptrs until each is released into the list; from then on the
// list's owner must delete them.
int KpatAppendRegionSurfaces(KObjArray<KgeoFigure>& list, Kg3Region* region, int distance, bool adjust)
{
    std::vector<std::unique_ptr<KpatSurface>> made;
    const int count = Kg3RegionToPatSurfaces(region, &made, Kg3LoopSign::kPositive, distance,
                                             adjust ? Kg3OffsetSide::kRight : Kg3OffsetSide::kLeft);
    for (std::unique_ptr<KpatSurface>& s : made)
        list.Add(s.release());
    return count;
}

int KpatOffsetSurfaceA(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance)
{
    return KpatOffsetSurfaceACorner(list, surface, distance, 0);
}

int KpatOffsetSurfaceB(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance)
{
    return KpatOffsetSurfaceBCorner(list, surface, distance, 0);
}

int KpatOffsetSurfaceACorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner)
{
    KpatOffsetOptions options;
    return Outward(list, surface, *KpatMakeOffsetOptionsA(&options, distance, 0, corner), false);
}

int KpatOffsetSurfaceBCorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner)
{
    KpatOffsetOptions options;
    return KpatOffsetAndExtract(list, surface, *KpatMakeOffsetOptionsB(&options, distance, 0, corner), false);
}

int KpatOffsetPolygonA(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance)
{
    return KpatOffsetPolygonACorner(list, surface, distance, 0);
}

int KpatOffsetPolygonB(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance)
{
    return KpatOffsetPolygonBCorner(list, surface, distance, 0);
}

// Surfaces are collected in a temporary list first, because the answer must count the simple
// pieces and not the surfaces that Outward reports.
int KpatOffsetPolygonACorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner)
{
    KpatOffsetOptions options;
    KObjArray<KgeoFigure> made;
    Outward(made, surface, *KpatMakeOffsetOptionsA(&options, distance, 0, corner), true);
    return SplitInto(list, made);
}

int KpatOffsetPolygonBCorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner)
{
    KpatOffsetOptions options;
    KObjArray<KgeoFigure> made;
    KpatOffsetAndExtract(made, surface, *KpatMakeOffsetOptionsB(&options, distance, 0, corner), true);
    return SplitInto(list, made);
}

int KpatOffsetByPenWidth(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int width)
{
    // Must come before the pen width is read, since that read casts the figure to a polygon.
    if (!HasOutline(surface))
        return 0;
    const long long w = width > 0 ? width : static_cast<const KpatPolygon&>(surface).penWidth;
    KpatOffsetOptions options;
    // Halving truncates, so a width of 7 moves the outline by 3. The style A record is used on the
    // inward path, which gives the leftmost trace; the 1 keeps flat loops and the 0 keeps corners
    // round.
    KpatMakeOffsetOptionsA(&options, static_cast<int>(w / 2), 1, 0);
    return KpatOffsetAndExtract(list, surface, options, false);
}
