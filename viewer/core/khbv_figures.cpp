// Figures of the display database as display records, and small text helpers: see khbv_figures.h.
#include "viewer/core/khbv_figures.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_text.h"
#include "graphics/kgr_display_list.h"
#include "viewer/core/khbv_display_db.h"
#include "graphics/kgr_drawing_modes.h"
#include "viewer/core/khbv_draw_mode.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"

#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kTargetOuter = 100000;   // a dot's target: circles of 1 mm and 0.7 mm, lines of +-2 mm
constexpr std::int32_t kTargetInner = 70000;
constexpr std::int32_t kTargetArm = 200000;

// The kinds whose records need a figure of their own made first, each out of line so that the dispatch
// below, taken for every figure of a board, keeps no stack frame of its own and tail-calls its builder.

// The geometry library's surface has no record: its outline and each window as polygons.
[[gnu::noinline]] std::intptr_t AddGeometrySurface(KgrDisplayList& list, int key1, int key2, int pass,
                                                   const KgeoSurface& surface)
{
    // Only the outline's result is returned. A surface with two windows makes three add calls
    // under the same keys, and the results of the window calls are dropped.
    std::intptr_t added = list.AddPolygon(surface, key1, key2, pass);
    for (const KgeoWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        list.AddPolyline(*w, key1, key2, pass);
    return added;
}

[[gnu::noinline]] std::intptr_t AddGeometryRectangle(KgrDisplayList& list, int key1, int key2, int pass,
                                                     const KgeoRectangle& rectangle, KpatDsmBase* mode)
{
    // The record call used here takes a pattern figure, so the plain rectangle is converted first.
    // The converted one lives only until this function returns.
    const KpatRectangle board(rectangle);
    return list.AddPatternRectangle(mode, board, key1, key2, pass);
}

// A surface of a two-pass layer is drawn without its paint width.
[[gnu::noinline]] std::intptr_t AddUnpaintedSurface(KgrDisplayList& list, int key1, int key2, int pass,
                                                    const KpatSurface& surface, KpatDsmBase* mode)
{
    // The width is cleared on a copy because the figure belongs to the caller and is read again
    // for the other pass. A two-pass surface is therefore copied twice, once for pass 2 and once
    // for pass 3.
    KpatSurface copy(surface);
    copy.paintWidth = 0;
    return list.AddSurface(mode, copy, key1, key2, pass);
}

[[gnu::noinline]] std::intptr_t AddMeshPlane(KgrDisplayList& list, int key1, int key2, int pass,
                                             const KpatMeshPlane& plane, KpatDsmBase* mode)
{
    // Without the own-transform bit the plane goes to the list as it is. With the bit set,
    // ToSurface first expands it into an ordinary surface, and the record is made from that.
    if ((plane.grid.arrangement & KpatMeshOwnTransform) == 0)
        return list.AddMeshPlane(mode, plane, key1, key2, pass);
    KpatSurface surface;
    plane.ToSurface(surface);
    return list.AddSurface(mode, surface, key1, key2, pass);
}

// Kinds without a record of their own (arcs and fillets of board polylines, tangent arcs, ...): their
// defining points, else their box.
[[gnu::noinline]] std::intptr_t AddPointsOrBox(KgrDisplayList& list, int key1, int key2, int pass,
                                               const KgeoFigure& figure)
{
    // A polyline needs two points at least, so a figure that reports one point or none is shown by
    // its bounding box instead.
    if (figure.PointCount() > 1)
        return list.AddPolyline(figure, key1, key2, pass);
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    return list.AddBox(KgeoBox(box), key1, key2, pass);
}

// One record under (key1, key2, pass) for the figure of the given kind (its type code, asked once by the
// caller for both passes).
std::intptr_t AddRecord(KgrDisplayList& list, int key1, int key2, int pass, const KgeoFigure& figure, int type,
                        bool twoPass, KpatDsmBase* mode)
{
    // The casts below are unchecked, so `type` must be the figure's own type code; another value
    // would read the object as the wrong class. A kind with no case here still shows, through the
    // default branch, as its points or its box. Dots are taken out by KhbvAddFigureToDisplayList
    // before this switch.
    switch (type) {
    case KgeoTypeArc: return list.AddArc(static_cast<const KgeoArc&>(figure), key1, key2, pass);
    case KgeoTypeBox: return list.AddBox(static_cast<const KgeoBox&>(figure), key1, key2, pass);
    case KgeoTypeCircle: return list.AddCircle(static_cast<const KgeoCircle&>(figure), key1, key2, pass);
    case KgeoTypeDonut: return list.AddDonut(static_cast<const KgeoDonut&>(figure), key1, key2, pass);
    case KgeoTypeLine: return list.AddLine(static_cast<const KgeoLine&>(figure), key1, key2, pass);
    case KgeoTypeText: return list.AddText(static_cast<const KgeoText&>(figure), key1, key2, pass, nullptr);
    case KgeoTypeOblong: return list.AddOblong(static_cast<const KgeoOblong&>(figure), key1, key2, pass);
    case KgeoTypePolyline: return list.AddPolyline(figure, key1, key2, pass);
    case KgeoTypePolygon:
    case KgeoTypeWindow: return list.AddPolygon(figure, key1, key2, pass);
    case KgeoTypeSurface: return AddGeometrySurface(list, key1, key2, pass, static_cast<const KgeoSurface&>(figure));
    case KgeoTypeRectangle:
        return AddGeometryRectangle(list, key1, key2, pass, static_cast<const KgeoRectangle&>(figure), mode);
    case KgeoTypeOval: return list.AddOval(static_cast<const KgeoOval&>(figure), key1, key2, pass);
    case KgeoTypePatLine:
    case KgeoTypePatPolyline: return list.AddWideLine(mode, figure, key1, key2, pass);
    case KgeoTypePatPolygon: return list.AddPatternPolygon(mode, figure, key1, key2, pass);
    case KgeoTypePatSurface:
        // This is the one kind for which `twoPass` changes what is added; the other cases make the
        // same call for pass 2 and pass 3 apart from the pass number.
        if (!twoPass)
            return list.AddSurface(mode, figure, key1, key2, pass);
        return AddUnpaintedSurface(list, key1, key2, pass, static_cast<const KpatSurface&>(figure), mode);
    case KgeoTypePatRectangle: return list.AddPatternRectangle(mode, figure, key1, key2, pass);
    case KgeoTypePatSquareHole: return list.AddSquareHole(mode, figure, key1, key2, pass);
    case KgeoTypePatThermalLand:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: return list.AddThermalLand(mode, figure, key1, key2, pass);
    case KgeoTypePatLinearDimension: return list.AddLinearDimension(mode, figure, key1, key2, pass);
    case KgeoTypePatAngleDimension: return list.AddAngleDimension(mode, figure, key1, key2, pass);
    case KgeoTypePatDiameterDimension: return list.AddDiameterDimension(mode, figure, key1, key2, pass);
    case KgeoTypePatRadiusDimension: return list.AddRadiusDimension(mode, figure, key1, key2, pass);
    case KgeoTypePatDimText:
    case KgeoTypePatDimLeaderText: return list.AddDimensionText(mode, figure, key1, key2, pass);
    case KgeoTypePatMeshPlane:
        return AddMeshPlane(list, key1, key2, pass, static_cast<const KpatMeshPlane&>(figure), mode);
    default: return AddPointsOrBox(list, key1, key2, pass, figure);
    }
}

// A dot as its target: two circles and a cross, each added as a figure of its own.
[[gnu::noinline]] std::intptr_t AddTarget(KgrDisplayList& list, int key1, int key2, const KgeoFigure& dot,
                                          bool twoPass, KpatDsmBase* mode)
{
    // The target is built around the dot's reference point: a dot at (0, 0) gets a horizontal line
    // from (-200000, 0) to (200000, 0), and a vertical one likewise.
    KgeoPoint centre;
    dot.ReferencePoint(&centre);
    const KgeoCircle outer(centre, kTargetOuter);
    const KgeoCircle inner(centre, kTargetInner);
    const KgeoLine across({centre.x - kTargetArm, centre.y}, {centre.x + kTargetArm, centre.y});
    const KgeoLine along({centre.x, centre.y - kTargetArm}, {centre.x, centre.y + kTargetArm});
    std::intptr_t added = 0;
    // The parts go back through the public function, so the pass rules apply to them too: four add
    // calls with one pass, eight with two. None of the parts is a dot, so the recursion stops
    // after one level. The result is that of the last part, the vertical line.
    for (const KgeoFigure* part : std::initializer_list<const KgeoFigure*>{&outer, &inner, &across, &along})
        added = KhbvAddFigureToDisplayList(list, key1, key2, *part, twoPass, mode);
    return added;
}

}  // namespace

std::intptr_t KhbvAddFigureToDisplayList(KgrDisplayList& list, int key1, int key2, const KgeoFigure& figure,
                                         bool twoPass, KpatDsmBase* mode)
{
    const int type = figure.TypeCode();
    if (type == KgeoTypeDot)
        return AddTarget(list, key1, key2, figure, twoPass, mode);
    if (!twoPass)
        return AddRecord(list, key1, key2, 1, figure, type, false, mode);
    // The result of pass 2 is dropped and the caller gets that of pass 3, so one returned value
    // stands for two records.
    AddRecord(list, key1, key2, 2, figure, type, true, mode);
    return AddRecord(list, key1, key2, 3, figure, type, true, mode);
}

int KhbvAddPrimToDisplayList(KgrDisplayList& list, int key1, int key2, const KhbvDBPrim& prim)
{
    // The vector holds the primitive's own figures, not copies. The const_cast only fits them to
    // the vector's element type; they are read through const pointers from there on. The figures
    // go under pass 1.
    std::vector<KgeoFigure*> figures;
    for (int i = 0; i < prim.FigureCount(); ++i)
        figures.push_back(const_cast<KgeoFigure*>(prim.FigureAt(i)));
    return KhbvAddFiguresToDisplayList(list, key1, key2, figures, false);
}

int KhbvAddFiguresWithMode(KgrDisplayList& list, int key1, int key2, const KgeoFigure* const* figures, int count,
                           bool twoPass, KpatDsmBase* mode)
{
    // Null entries are skipped and the results of the single adds are dropped. The function
    // returns 1 even for a count of 0, so its result does not tell whether anything was added.
    for (int i = 0; i < count; ++i) {
        if (figures[i] != nullptr)
            KhbvAddFigureToDisplayList(list, key1, key2, *figures[i], twoPass, mode);
    }
    return 1;
}

int KhbvAddFiguresToDisplayList(KgrDisplayList& list, int key1, int key2, const std::vector<KgeoFigure*>& figures,
                                bool twoPass)
{
    // One mode serves the whole vector, and it is made and destroyed on every call, so a caller
    // with many small sets does better to keep a mode and use KhbvAddFiguresWithMode. Making it
    // may open the default fonts, which two threads must not do at once.
    KpatDsmBase* mode = KhbvCreateDrawMode();
    KhbvAddFiguresWithMode(list, key1, key2, figures.data(), static_cast<int>(figures.size()), twoPass, mode);
    KgrDestroyMode(mode);
    return 1;
}

int KhbvMeshHoleCount(const KpatMeshPlane* plane)
{
    if (plane == nullptr)
        return 0;
    int holes = 0;
    KgeoPoint centre;
    int run = 0;
    // Index 0 starts the walk, each answer is handed back to get the next, and 0 ends it. Every
    // step reports a run of holes, so runs of 4, 4 and 2 give 10.
    for (int index = plane->NextHoleCentre(&centre, &run, 0); index != 0; index = plane->NextHoleCentre(&centre, &run, index))
        holes += run;
    return holes;
}

int KhbvMeshParamsHoleCount(const KpatMeshPattern* pattern)
{
    if (pattern == nullptr)
        return 0;
    int holes = 0;
    KgeoPoint centre;
    int run = 0;
    // The same walk as in KhbvMeshHoleCount, for a pattern that has no plane around it.
    for (int index = KpatMeshParamsNextHoleCentre(*pattern, &centre, &run, 0); index != 0;
         index = KpatMeshParamsNextHoleCentre(*pattern, &centre, &run, index))
        holes += run;
    return holes;
}

void KhbvSplitString(const char* text, KStringArray& out, const char* delimiters)
{
    // Null text counts as empty, and null delimiters as an empty set, which leaves a non-empty
    // text in one piece. Pieces are added after whatever `out` already holds.
    std::string copy(text != nullptr ? text : "");
    const char* cut = delimiters != nullptr ? delimiters : "";
    // Each character of `cut` separates by itself, and a row of them counts as one. With "," the
    // text "a,,b," gives "a" at 0, continues at 3 with "b", and finds nothing after 4, so no empty
    // pieces arise.
    std::size_t at = copy.find_first_not_of(cut);
    bool first = true;
    while (at != std::string::npos) {
        const std::size_t end = copy.find_first_of(cut, at);
        out.Add(copy.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str());
        first = false;
        at = end == std::string::npos ? end : copy.find_first_not_of(cut, end);
    }
    // Text that is empty or made of delimiters alone still adds one empty string, so each call
    // adds at least one entry.
    if (first)
        out.Add("");
}

int KhbvStripDocPrefix(const char* name, KString& out)
{
    // The prefix matches in either case: "[doc]A1" gives "A1" and 1, and "[DOC]" alone gives an
    // empty string and 1. A name without it is passed on whole with 0.
    if (name != nullptr && KStrNCaseCmp(name, "[DOC]", 5) == 0 && std::strlen(name) >= 5) {
        out = name + 5;
        return 1;
    }
    out = name;
    return 0;
}
