// Read helpers: see khbv_read_helpers.h.
#include "viewer/core/khbv_read_helpers.h"

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_angle.h"
#include "geometry/kgeo_dot.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_sub_board.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_figure_arena.h"

#include <numbers>
#include <optional>
#include <vector>

namespace {

// Carries figures, shape lists, points and angles from the current board through its chain of
// assemblies into the main board. The placing functions check their arguments and CanPlace, then
// hand the target to PlaceInto, a template that needs only Move, Rotate, MirrorX and MirrorY. The
// pad functions first get the database and mapped layer from PadSetup, then the padstack look-up
// from LookupOf, and place the shapes it gives. LookupOf depends on PadSetup having succeeded with
// the same cache, because that is where the cache's look-up is set.
constexpr std::int32_t kMsgMissing = 21118;
constexpr std::int32_t kMsgKindNotTaken = 21119;
constexpr std::int32_t kMsgNoData = 20016;
constexpr double kPi = 3.141592653589793;

// The 0 doubles as false, so int and bool callers can push and fail in one statement.
int Missing()
{
    KErrorStack::Push(kMsgMissing, KSeverityStatus);
    return 0;
}

// False also when there is no current assembly or its linked object is not a KpcbSubBoard.
bool CanPlace(const KhbvBoardNav& nav)
{
    const KlayBoardAssy* assembly = nav.CurrentAssembly();
    const auto* record = assembly != nullptr ? dynamic_cast<const KpcbSubBoard*>(assembly->GetLinkedObject()) : nullptr;
    return record != nullptr && (record->Type() == 0 || record->Type() == 2);
}

// Applies `place(position, radians, flip)` for every assembly from the current one up to depth 1.
template <class Place>
void ForEachPlacement(KhbvBoardNav& nav, Place place)
{
    // Order matters: the chain starts at the current assembly, and each placement acts on the
    // result of the one before it.
    std::vector<int> chain;
    nav.AssemblyChain(chain, nav.CurrentAssemblyId());
    for (int index : chain) {
        const KlayBoardAssy* assembly = nav.AssemblyAt(index);
        if (assembly == nullptr)
            continue;
        KgeoPoint origin;
        assembly->GetOrigin(&origin);
        // Assemblies store degrees while the figures turn by radians: 90 becomes about 1.5708.
        place(origin, assembly->GetAngle() * kPi / 180.0, assembly->GetMirrorMode());
    }
}

template <class Target>
void PlaceInto(KhbvBoardNav& nav, Target& target)
{
    // The move comes first because rotation and mirroring are about the moved origin p. With p =
    // (10, 0) and 180 degrees, the point (1, 0) moves to (11, 0) and turns to (9, 0); turning
    // about p before the move would give (29, 0).
    ForEachPlacement(nav, [&](const KgeoPoint& p, double radians, std::int32_t flip) {
        target.Move(p);
        target.Rotate(radians, p);
        if (flip == 1 || flip == 3)
            target.MirrorX(p);
        if (flip == 2 || flip == 3)
            target.MirrorY(p);
    });
}

bool IsPadKind(int kind) { return kind == KlayPrimPadRefer || kind == KlayPrimPadInst; }
bool IsPadstkKind(int kind) { return kind == KlayPrimPadstkRefer || kind == KlayPrimPadstkInst; }

// Steps 1 and 2 shared by the pad helpers: the current database, the item and the layer of the current
// board that the layer argument stands for. False (with the message pushed) when one is missing.
bool PadSetup(KhbvBoardNav& nav, KhbvPlacementCache* cache, const PkObject* layerArgument, KlayDatabase** database,
              const KtechLayer** layer)
{
    *database = nav.CurrentDatabase();
    // A cache set up for this database found its layer stack then.
    const bool cachedDatabase = cache != nullptr && cache->database != nullptr && cache->database == *database;
    if (*database == nullptr || (!cachedDatabase && KhbvLayerStack(*database) == nullptr))
        return Missing();
    const KpcbLayerMap* map = nullptr;
    if (nav.CurrentAssembly() != nullptr) {
        const auto* record = dynamic_cast<const KpcbSubBoard*>(nav.CurrentAssembly()->GetLinkedObject());
        const std::int32_t flip = nav.CurrentAssembly()->GetMirrorMode();
        // The flag is true for a single mirror only. Mode 3 mirrors in both directions, which
        // amounts to a half turn and leaves the board's side unchanged, so it takes the same map
        // as no mirror.
        map = record != nullptr ? record->LayerMap(flip == 1 || flip == 2) : nullptr;
        if (map == nullptr)
            return Missing();
    }
    // The pad helpers use CurrentItem() without testing it after this call, so a missing item has
    // to fail here.
    if (nav.CurrentItem() == nullptr) {
        KErrorStack::Push(kMsgNoData, KSeverityError);
        return false;
    }
    PkObject* mapped = nullptr;
    // All three keys must match. A fresh cache holds a null database, which cannot equal the one
    // tested above, so it never counts as a hit.
    if (cache != nullptr && cache->layerArgument == layerArgument && cache->database == *database && cache->map == map) {
        mapped = cache->mappedLayer;
    } else {
        mapped = const_cast<PkObject*>(layerArgument);
        // With no current assembly the argument is already a layer of the board shown and is used
        // unmapped.
        if (nav.CurrentAssembly() != nullptr)
            mapped = nav.MapLayerDown(mapped, nav.CurrentAssemblyId());
        if (mapped == nullptr)
            return Missing();
        if (cache != nullptr) {
            // The look-up is made first: damaged library data that throws there leaves the cache whole.
            const KhbvPadstkLookup lookup(*database);
            *cache = {layerArgument, *database, mapped, map};
            // Set after the assignment above, which resets every member it does not list, lookup
            // and the remembered pad among them.
            cache->lookup = lookup;
        }
    }
    *layer = KlayClassCast<KtechLayer>(mapped);
    return *layer != nullptr || Missing();
}

// The padstack look-up of the database PadSetup answered: the cache's (set up for that database, and
// remembering its answers across calls), else one made in `own` for this call.
const KhbvPadstkLookup& LookupOf(const KhbvPlacementCache* cache, KlayDatabase* database,
                                 std::optional<KhbvPadstkLookup>& own)
{
    // The caller owns the optional, so the reference returned lives as long as the caller's own
    // variable or the cache.
    return cache != nullptr ? cache->lookup : own.emplace(database);
}

}  // namespace

const KhbvLayerPad* KhbvPlacementCache::KnownPad(const KlayLayoutPrim* item, const KtechLayer* layer,
                                                 const KlayDatabase* database) const
{
    // The null test keeps a null item from matching a cache whose padItem was reset by a helper.
    if (padItem == nullptr || padItem != item || padLayer != layer || padDatabase != database)
        return nullptr;
    return &pad;
}

double KhbvPanelAngle(KhbvBoardNav* nav, const float* degrees)
{
    // A null pointer counts as 0 degrees. Without an assembly that can be placed, the angle comes
    // back as given, not normalised.
    double t = degrees != nullptr ? *degrees : 0.0;
    if (nav == nullptr || nav->CurrentAssembly() == nullptr || !CanPlace(*nav))
        return t;
    std::vector<int> chain;
    nav->AssemblyChain(chain, nav->CurrentAssemblyId());
    for (int index : chain) {
        const KlayBoardAssy* assembly = nav->AssemblyAt(index);
        if (assembly == nullptr)
            continue;
        // The assembly's angle is added before the mirror, in the order PlaceInto uses. For 30
        // degrees in an assembly at 90 the sum is 120; mode 1 makes it -120, normalised to 240,
        // mode 2 makes it 60 and mode 3 makes it 300.
        t += assembly->GetAngle();
        switch (assembly->GetMirrorMode()) {
        case 1: t = -t; break;
        case 2: t = 180.0 - t; break;
        case 3: t = t + 180.0; break;
        default: break;
        }
        KgeoAngle angle(t * kPi / 180.0);
        angle.Normalize();
        t = angle.Value() * 180.0 / kPi;
    }
    return t;
}

int KhbvPlaceFigureInPanel(KhbvBoardNav* nav, KgeoFigure* figure)
{
    if (nav == nullptr || figure == nullptr)
        return Missing();
    // With no assembly the figure is already in main-board coordinates, so this is a success; a
    // sub-board that cannot be placed answers 0 below without pushing a message.
    if (nav->CurrentAssembly() == nullptr)
        return 1;
    if (!CanPlace(*nav))
        return 0;
    PlaceInto(*nav, *figure);
    return 1;
}

int KhbvPlaceShapesInPanel(KhbvBoardNav* nav, KlayGeoList* shapes)
{
    if (nav == nullptr || shapes == nullptr)
        return Missing();
    if (nav->CurrentAssembly() == nullptr)
        return 1;
    if (!CanPlace(*nav))
        return 0;
    PlaceInto(*nav, *shapes);
    return 1;
}

void KhbvPointInPanel(KgeoPoint* out, KhbvBoardNav* nav, const KgeoPoint& point)
{
    // The point travels as a dot figure so that it takes the same path as other figures. Where no
    // placement happens, out keeps the unchanged point.
    KgeoDot dot(point);
    *out = point;
    if (nav != nullptr && nav->CurrentAssembly() != nullptr && KhbvPlaceFigureInPanel(nav, &dot))
        dot.ReferencePoint(out);
}

KgeoFigure* KhbvItemFigureInPanel(KhbvBoardNav* nav, KhbvFigureArena* arena)
{
    KlayLayoutPrim* item = nav != nullptr ? nav->CurrentItem() : nullptr;
    if (item == nullptr) {
        KErrorStack::Push(kMsgNoData, KSeverityError);
        return nullptr;
    }
    if (nav->CurrentDatabase() == nullptr) {
        Missing();
        return nullptr;
    }
    const int kind = item->PrimKind();
    KgeoFigure* figure = nullptr;
    // The circle, donut and land primitives (24 to 27) are figures like the others: a design's silkscreen
    // marks and lands drawn with them would otherwise be missing from the picture without a word.
    if ((kind >= KlayPrimText && kind <= KlayPrimObHole) || (kind >= KlayPrimBoardAssy && kind <= KlayPrimRuleArea)) {
        const KgeoFigure* own = item->GetFigure();
        // A copy is needed because placing changes the figure, and the item's own must keep its
        // board coordinates.
        figure = own != nullptr ? KhbvCopyFigure(arena, *own) : nullptr;
    } else if (kind == KlayPrimNounRefer) {
        figure = KhbvNounReferenceFigure(item);
    } else {
        KErrorStack::Push(kMsgKindNotTaken, KSeverityStatus);
        return nullptr;
    }
    // A figure on a sub-board that cannot be placed is still returned, in that board's own
    // coordinates.
    if (figure != nullptr && nav->CurrentAssembly() != nullptr && CanPlace(*nav))
        PlaceInto(*nav, *figure);
    return figure;
}

KhbvShapeList KhbvPadShapesInPanel(KhbvBoardNav* nav, KhbvPlacementCache* cache, const PkObject* layerArgument,
                                   int virtualPadCheck)
{
    // Forgets the previous call's pad before any early return, so KnownPad cannot answer with it
    // after a failure.
    if (cache != nullptr)
        cache->padItem = nullptr;
    KlayDatabase* database = nullptr;
    const KtechLayer* layer = nullptr;
    if (nav == nullptr || !PadSetup(*nav, cache, layerArgument, &database, &layer))
        return KhbvNoShapes();
    if (layer->IsSubLayer()) {
        Missing();
        return KhbvNoShapes();
    }
    const KlayLayoutPrim* item = nav->CurrentItem();
    if (!IsPadKind(item->PrimKind())) {
        KErrorStack::Push(kMsgKindNotTaken, KSeverityStatus);
        return KhbvNoShapes();
    }
    std::optional<KhbvPadstkLookup> own;
    const KhbvPadstkLookup& lookup = LookupOf(cache, database, own);
    KlayPadTemp* pad = lookup.PadOnLayer(item, nullptr);
    // This refusal pushes no message, so the error stack does not tell it from a pad without
    // shapes.
    if (virtualPadCheck != 0 && pad != nullptr && lookup.IsVirtualPad(*pad))
        return KhbvNoShapes();
    KhbvShapeList shapes = lookup.PrimFigureOnLayer(item, layer);
    // The placing result is ignored: shapes that could not be placed are returned where they are.
    if (shapes != nullptr)
        KhbvPlaceShapesInPanel(nav, shapes.get());
    return shapes;
}

KhbvShapeList KhbvPadShapesInPanelNoCache(KhbvBoardNav* nav, const PkObject* layer, int virtualPadCheck)
{
    return KhbvPadShapesInPanel(nav, nullptr, layer, virtualPadCheck);
}

namespace {

// Moves, rotates and mirrors a run of figures together, as a shape list does its shapes.
struct FigureRun {
    // Held by reference, so the vector has to outlive the run.
    const std::vector<KgeoFigure*>& figures;

    void Move(const KgeoPoint& p) { ForEach([&](KgeoFigure& f) { f.Move(p); }); }
    void Rotate(double radians, const KgeoPoint& p) { ForEach([&](KgeoFigure& f) { f.Rotate(radians, p); }); }
    void MirrorX(const KgeoPoint& p) { ForEach([&](KgeoFigure& f) { f.MirrorX(p); }); }
    void MirrorY(const KgeoPoint& p) { ForEach([&](KgeoFigure& f) { f.MirrorY(p); }); }

    template <class Op>
    void ForEach(Op op)
    {
        for (KgeoFigure* figure : figures) {
            // Null entries are skipped, so callers may pass a vector with gaps.
            if (figure != nullptr)
                op(*figure);
        }
    }
};

}  // namespace

int KhbvPlaceFiguresInPanel(KhbvBoardNav* nav, const std::vector<KgeoFigure*>& figures)
{
    if (nav == nullptr)
        return Missing();
    if (nav->CurrentAssembly() == nullptr)
        return 1;
    if (!CanPlace(*nav))
        return 0;
    FigureRun run{figures};
    PlaceInto(*nav, run);
    return 1;
}

KhbvPadShapes KhbvPadstkShapeSourceInPanel(KhbvBoardNav* nav, KhbvPlacementCache* cache, const PkObject* layerArgument,
                                          PkObject** mappedLayer, int virtualPadCheck, int* virtualPad)
{
    KhbvPadShapes none;
    // Outputs are reset before anything can fail, so the caller never reads values left from an
    // earlier call.
    if (virtualPad != nullptr)
        *virtualPad = 0;
    if (mappedLayer != nullptr)
        *mappedLayer = nullptr;
    if (cache != nullptr)
        cache->padItem = nullptr;
    KlayDatabase* database = nullptr;
    const KtechLayer* layer = nullptr;
    if (nav == nullptr || !PadSetup(*nav, cache, layerArgument, &database, &layer))
        return none;
    // Set before the virtual-pad and sub-layer tests, so the caller learns the layer even when no
    // shapes come back.
    if (mappedLayer != nullptr)
        *mappedLayer = const_cast<KtechLayer*>(layer);
    const KlayLayoutPrim* item = nav->CurrentItem();
    std::optional<KhbvPadstkLookup> own;
    const KhbvPadstkLookup& lookup = LookupOf(cache, database, own);
    KhbvLayerPad found;
    if (virtualPadCheck != 0) {
        found = lookup.LayerPadOf(item, layer);
        // Kept before the virtual test, so KnownPad also answers for a refused pad. Without
        // virtualPadCheck nothing is kept and found stays empty.
        if (cache != nullptr) {
            cache->padItem = item;
            cache->padLayer = layer;
            cache->padDatabase = database;
            cache->pad = found;
        }
        if (found.pad != nullptr && lookup.IsVirtualPad(*found.pad)) {
            if (virtualPad != nullptr)
                *virtualPad = 1;
            return none;
        }
    }
    // Of the sub-layers only the hole layer is taken, and only for padstack kinds. Another kind on
    // the hole layer pushes a message; other sub-layers answer none silently.
    if (layer->IsSubLayer() && (layer->GetNumber() != KtechPurposeHole || !IsPadstkKind(item->PrimKind()))) {
        if (layer->GetNumber() == KtechPurposeHole)
            KErrorStack::Push(kMsgKindNotTaken, KSeverityStatus);
        return none;
    }
    KhbvPadShapes shapes = lookup.PrimShapesOfPad(item, layer, found);
    if (shapes.Empty())
        return none;
    // Only a copy may be moved. Shapes given through source are left unplaced for the caller to
    // copy and place.
    if (shapes.copy != nullptr)
        KhbvPlaceShapesInPanel(nav, shapes.copy.get());
    return shapes;
}

KhbvShapeList KhbvPadstkShapesInPanel(KhbvBoardNav* nav, KhbvPlacementCache* cache, const PkObject* layerArgument,
                                      PkObject** mappedLayer, int virtualPadCheck, int* virtualPad)
{
    KhbvPadShapes shapes = KhbvPadstkShapeSourceInPanel(nav, cache, layerArgument, mappedLayer, virtualPadCheck, virtualPad);
    // Without a source the copy has already been placed, or is null; placing it again would shift
    // it twice.
    if (shapes.source.shapes == nullptr)
        return std::move(shapes.copy);
    // The copy is in current-board coordinates at this point, so the panel placement below is
    // still due.
    KhbvShapeList copy(shapes.placement->CopyOfShapes(shapes.source), KlayGeoList::Delete);
    if (copy != nullptr)
        KhbvPlaceShapesInPanel(nav, copy.get());
    return copy;
}
