// The region front-ends of the pattern figures (kpat_region_front.h).
#include "pattern/kpat_region_front.h"

#include <algorithm>
#include <memory>

#include "pattern/kpat_surface.h"
#include "relations/crossing/kpat_offsets.h"
#include "relations/crossing/kpat_region_entries.h"

namespace {

// A surface copy of a figure that has an outline; null for any other figure.
std::unique_ptr<KpatSurface> SurfaceCopy(const KgeoFigure& f)
{
    // Surfaces and mesh planes are copied with their windows. Polygons and windows go through the
    // polygon constructor, which gives a surface without windows.
    switch (f.TypeCode()) {
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return std::make_unique<KpatSurface>(static_cast<const KpatSurface&>(f));
    case KgeoTypePatPolygon:
    case KgeoTypePatWindow: return std::make_unique<KpatSurface>(static_cast<const KpatPolygon&>(f));
    default: return nullptr;
    }
}

using OffsetEntry = int (*)(KObjArray<KgeoFigure>&, const KgeoFigure&, int, int);

// The entry of the flags: [polygons][inward], each called with the corner limit.
constexpr OffsetEntry kEntries[2][2] = {{KpatOffsetSurfaceACorner, KpatOffsetSurfaceBCorner},
                                        {KpatOffsetPolygonACorner, KpatOffsetPolygonBCorner}};

}  // namespace

int KpatUniteFigureList(const KObjArray<KgeoFigure>& figures, KObjArray<KgeoFigure>& out)
{
    KpatRegionUnite(out, figures, 0);
    return 1;
}

int KpatPolygon::Subtract(const KObjArray<KgeoFigure>& figures, KObjArray<KgeoFigure>& out) const
{
    KpatRegionSubtract(out, *this, figures, 0);
    return 1;
}

// The list holds the addresses of the two figures themselves, not copies; KpatIntersectAsSurfaces
// passes objects on its stack through here, so nothing on this path may delete the entries.
int KpatIntersectFigures(const KgeoFigure& a, const KgeoFigure& b, KObjArray<KgeoFigure>& out)
{
    KObjArray<KgeoFigure> pair;
    pair.Add(const_cast<KgeoFigure*>(&a));
    pair.Add(const_cast<KgeoFigure*>(&b));
    KpatRegionIntersect(out, pair, 0);
    return 1;
}

int KpatIntersectAsSurfaces(const KpatSurface& surface, const KgeoFigure& box, KObjArray<KgeoFigure>& out)
{
    const KpatSurface copy(surface);
    // The parameter's static type picks the bounding-box constructor, even when the figure behind
    // it is itself a surface or polygon.
    const KpatSurface corners(box);
    return KpatIntersectFigures(copy, corners, out);
}

int KpatOffsetFigure(const KgeoFigure& figure, int d, int flags, KObjArray<KgeoFigure>& out, int extra)
{
    const bool inward = (flags & KpatOffsetInward) != 0;
    std::unique_ptr<KpatSurface> flattened;
    if (extra > 0) {
        flattened = SurfaceCopy(figure);
        if (flattened == nullptr)
            return 0;
        // Summed in 64 bits because neither the negation of INT32_MIN nor d + extra need fit an
        // int. For d = -300 and extra = 50 the limit is 350; a sum past INT32_MAX stays at
        // INT32_MAX.
        const long long sum = std::clamp<long long>(static_cast<long long>(d < 0 ? -static_cast<long long>(d) : d) + extra,
                                                    0, INT32_MAX);
        const int limit = static_cast<int>(sum);
        flattened->FlattenSmallArcs(inward ? limit : 0, inward ? 0 : limit);
    }
    // From here on the flattened copy stands in for the figure, so a zero offset with extra > 0
    // appends the flattened outline; the caller's figure is not changed.
    const KgeoFigure& source = flattened != nullptr ? *flattened : figure;
    if (d == 0) {
        std::unique_ptr<KpatSurface> copy = SurfaceCopy(source);
        if (copy == nullptr)
            return 0;
        out.Add(copy.release());
        return 1;
    }
    const int corner = (flags & KpatOffsetCorners) != 0 ? 1 : 0;
    // Flags 0x11, for example, give row 1, column 1: KpatOffsetPolygonBCorner. The entry receives
    // d with its sign; only the flattening limit uses the magnitude.
    const OffsetEntry entry = kEntries[(flags & KpatOffsetPolygons) != 0 ? 1 : 0][inward ? 1 : 0];
    return entry(out, source, d, corner) != 0 ? 1 : 0;
}
