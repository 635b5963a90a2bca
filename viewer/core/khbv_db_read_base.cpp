// The layout-database read base: see khbv_db_read_base.h.
#include "viewer/core/khbv_db_read_base.h"

#include "foundation/k_config.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_line.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_noun_refer.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_sub_board.h"
#include "objectdb/pk_image_prefetch.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/cam/kcam_helpers.h"
#include "viewer/core/cam/kcam_layout_helpers.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_display_db_pool.h"
#include "viewer/core/khbv_figure_arena.h"
#include "viewer/core/khbv_layer_memo.h"

#include <algorithm>
#include <iostream>

namespace {

// Walks a layout database's primitives and turns them into figures in panel coordinates, which are
// handed to Emit and dropped afterwards. AddLayer has to list the layers first, since the passes
// go through layers_, and a navigator supplies the current item that the shape helpers work on.
// WalkLayer drives a pass and ReadPrim picks the route by primitive kind. The members for the
// current layer, item layer, primitive, kind and pen are set before an emission and describe its
// figures, so their order against Emit matters.
constexpr std::int32_t kMsgOpenFailed = 55036;
constexpr std::int32_t kMsgSpanLeftOut = 55042;
constexpr int kNoPen = 0;
// Pens run from 0 to 30, and a larger number is folded to 0 before it is used as an index.
constexpr int kMaxPen = 30;

// Shared by all readers: it keeps the path of the last sub-board that failed to open until another
// failure replaces it or ForgetFailedBoardPath empties it.
KString failedBoardPath;

const char* KindName(int kind)
{
    // Indexed by kind, so the null places must stay: kinds 24 to 27 have no name and are traced by
    // number, and 28 still lands on MESHPLANE.
    static const char* const names[] = {
        nullptr, "TEXT", "AREA", "LINE", "SURF", "SYMBOL", "HOLE", "SQHOLE", "OBHOLE", "NOUNREF", "FOOTPAD", "PADREF",
        "PADINST", "FOOTPADSTKPOS", "PADSTKREF", "PADSTKINST", "NULLPRIM", "BOARDASSY", "INFOMATION", "MESSAGE",
        "GRPDIMENSION", "DIMENSION", "DIMLEADER", "BASEPOINT", nullptr, nullptr, nullptr, nullptr, "MESHPLANE",
        "HIEPORT", "RULEAREA"};
    return kind >= 0 && kind < static_cast<int>(std::size(names)) ? names[kind] : nullptr;
}

const char* GeometryName(int code)
{
    static const char* const names[] = {"KLAY_GEO_CIRCLE", "KLAY_GEO_POLYLINE", "KLAY_GEO_SURFACE", "KLAY_GEO_TEXT",
                                        "KLAY_GEO_DONUT",  "KLAY_GEO_OBLONG",   "KLAY_GEO_SQHOLE",  "KLAY_GEO_RDLAND",
                                        "KLAY_GEO_SQLAND"};
    // Codes 101 to 109 map to places 0 to 8, so 104 gives KLAY_GEO_TEXT. Codes 110 and 111 have no
    // name here, though CopyShapeFigures does copy their figures.
    return code >= 101 && code <= 109 ? names[code - 101] : nullptr;
}

// Kinds drawn from the primitive's own figure. Besides the kinds of the design system's reader these are
// the circle, donut and land primitives (24 to 27), so that nothing a design holds is silently left out.
bool IsFigureKind(int kind)
{
    return (kind >= 1 && kind <= 8) || (kind >= 21 && kind <= 30);
}

bool IsPadstackKind(int kind) { return kind == KlayPrimPadstkRefer || kind == KlayPrimPadstkInst; }

// The pen of a primitive of that kind (the caller has asked the primitive for it).
std::uint16_t PenOf(const KlayLayoutPrim& prim, int kind)
{
    // These kinds answer pen 0 without the attribute being read.
    if (kind == 2 || kind == 21 || kind == 22 || kind == 29 || kind == 30)
        return 0;
    const std::uint16_t pen = prim.Attribute2();
    return pen > kMaxPen ? 0 : pen;
}

// Figures made for one emission, dropped however the emission ends (a damaged design may raise): deleted,
// or destroyed in place when the walk's arena holds them. The list is the caller's and is left empty with
// its room kept, so that a reader emitting figure after figure allocates it once.
struct OwnedFigures {
    std::vector<KgeoFigure*>& list;
    const KhbvFigureArena* arena;
    OwnedFigures(std::vector<KgeoFigure*>& room, const KhbvFigureArena* figureArena) : list(room), arena(figureArena) {}
    OwnedFigures(const OwnedFigures&) = delete;
    OwnedFigures& operator=(const OwnedFigures&) = delete;
    ~OwnedFigures()
    {
        for (KgeoFigure* figure : list)
            KhbvDropFigure(figure, arena);
        list.clear();
    }
};

}  // namespace

KhbvDbReadBase::KhbvDbReadBase(KlayDatabase* database, KlayDatabase* second) : database_(database), second_(second)
{
    KString value(KGetConfigVar("KHB_USE_VIRTUAL_PAD"));
    value.ToUpper();
    // Only 0 or off, in either letter case, turns virtual pads off; any other value leaves them
    // on.
    virtualPads_ = value == "0" || value == "OFF" ? 0 : 1;
}

KhbvDbReadBase::~KhbvDbReadBase()
{
    // ownsNav_ is set only where OpenNavigation made the navigator. The sub-boards are closed
    // before the navigator that opened them is deleted.
    if (ownsNav_ != 0 && nav_ != nullptr) {
        nav_->CloseSubBoards();
        delete nav_;
    }
}

const KString& KhbvDbReadBase::FailedBoardPath() { return failedBoardPath; }
void KhbvDbReadBase::ForgetFailedBoardPath() { failedBoardPath = ""; }

// The extent grows by each figure's bounding box and stays null until a first figure comes.
// emitted_ counts calls that brought figures, not the figures: a pad of three figures adds 1.
void KhbvDbReadBase::Emit(std::vector<KgeoFigure*>& figures)
{
    for (const KgeoFigure* figure : figures) {
        KgeoBoxRep box;
        figure->BoundingBox(&box);
        if (extent_ == nullptr)
            extent_ = std::make_unique<KgeoBox>(box);
        else
            extent_->Include(KgeoBox(box));
    }
    if (!figures.empty())
        ++emitted_;
}

int KhbvDbReadBase::AddLayer(KtechLayer* layer, const char* name, int flag)
{
    if (layer == nullptr)
        return 0;
    KhbvReadLayerEntry entry;
    // A layer listed again moves to the end with its new name instead of appearing twice: A, B and
    // then A gives B, A.
    const auto listed = std::find_if(layers_.begin(), layers_.end(), [&](const auto& e) { return e.layer == layer; });
    if (listed != layers_.end())
        layers_.erase(listed);
    entry.layer = layer;
    entry.conductiveIndex = KhbvConductiveIndex(database_, layer);
    // A conductive layer added with a nonzero flag keeps an empty name, and the destination tests
    // of the passes let an empty name through.
    if (flag == 0 || layer->IsNonCondLayer())
        entry.name = name;
    layers_.push_back(entry);
    return 1;
}

KhbvLayerPad KhbvDbReadBase::PadOfTopPrim(KlayDatabase* current) const
{
    // Only padstack primitives are looked for in the cache; other kinds, and padstacks it does not
    // know, have their pad worked out below.
    if (topPrim_ != nullptr && itemLayer_ != nullptr && IsPadstackKind(topPrim_->PrimKind())) {
        if (const KhbvLayerPad* known = cache_.KnownPad(topPrim_, itemLayer_, current))
            return *known;
    }
    KhbvLayerPad looked;
    looked.pad = KcamPadOfPrim(topPrim_, itemLayer_, current);
    return looked;
}

KlayLayout* KhbvDbReadBase::LookUpLayout(const KlayLayoutPrim* prim)
{
    return prim != nullptr ? prim->Layout() : nullptr;
}

KtechLayer* KhbvDbReadBase::HoleLayer() const
{
    KtechTech* stack = KhbvLayerStack(database_);
    // A database without a layer stack gives null, for which WalkLayer walks nothing.
    return stack != nullptr ? stack->GetListItem(KtechPurposeHole) : nullptr;
}

KtechLayer* KhbvDbReadBase::ConductiveLayer(int index) const
{
    KtechTech* stack = KhbvLayerStack(database_);
    return stack != nullptr ? stack->LayerAt(KtechCondList, index) : nullptr;
}

int KhbvDbReadBase::OpenNavigation()
{
    // A navigator already set, whether made here or handed to a read method, is kept as it is.
    if (nav_ != nullptr)
        return 1;
    nav_ = new KhbvBoardNav(database_, second_);
    ownsNav_ = 1;
    nav_->OpenSubBoards(openArgument, 0, requestedDepth, assemblyCheck);
    bool failed = false;
    for (int g = 0; g < nav_->SubBoardCount(); ++g) {
        const KhbvSubBoardEntry& entry = nav_->PanelManager().SubBoardEntry(g);
        if (entry.database == nullptr || !entry.database->IsOpened()) {
            // An entry without a sub-board counts as type 1 and so never as a failure.
            const std::int32_t type = entry.subBoard != nullptr ? entry.subBoard->Type() : 1;
            // An unopened sub-board is a failure only if its type is not 1, 3 or 4 and the main
            // database's kind is not 0.
            if (entry.subBoard != nullptr && type != 1 && type != 3 && type != 4 && database_->GetKind() != 0) {
                const char* file = entry.subBoard->AbsolutePath() != nullptr ? entry.subBoard->AbsolutePath()
                                                                           : entry.subBoard->RelativePath();
                KcamAppErrorLog().Error(kMsgOpenFailed, file != nullptr ? file : "");
                failedBoardPath = file;
                // The loop goes on after a failure so that each failed board is logged;
                // failedBoardPath ends up with the last one.
                failed = true;
            }
        }
    }
    // One failed board undoes the whole opening. nav_ goes back to null, so a later call tries
    // again instead of returning 1 at the top.
    if (failed) {
        nav_->CloseSubBoards();
        delete nav_;
        nav_ = nullptr;
        ownsNav_ = 0;
        return 0;
    }
    // Reached only when no sub-board failed, so the 55036 entries of a failed opening stay in the
    // log.
    KcamAppErrorLog().Clear();
    return 1;
}

bool KhbvDbReadBase::PenAccepted(std::uint16_t* pen) const
{
    // The folded number is written back to the caller and keeps the index below within 0 to 30:
    // pen 45 is tested, and later recorded, as pen 0.
    if (*pen > kMaxPen)
        *pen = 0;
    // With the filter on, a pen passes when its list holds something; with penFilter 0 each pen
    // passes.
    return penFilter == 0 || !penLists[*pen].empty();
}

void KhbvDbReadBase::TraceKind(int kind) const
{
    if (const char* name = KindName(kind))
        std::cerr << "[KhbvDbReadBase]" << name << std::endl;
    else
        std::cerr << "[KhbvDbReadBase]UN KNOWN[" << kind << "]" << std::endl;
}

void KhbvDbReadBase::ReleaseRead(PkRodEntry* entry)
{
    // An entry that is modified, deleted, pinned or kept must stay loaded, so a read never unloads
    // it.
    constexpr std::uint32_t kHeld = kPkEntryModified | kPkEntryDeleted | kPkEntryPinned | kPkEntryKept;
    PkObject* object = entry != nullptr ? entry->Object() : nullptr;
    PkDatabase* database = object != nullptr ? PkDatabaseOfIndex(entry->DatabaseIndex()) : nullptr;
    if (database == nullptr || (entry->flags & kHeld) != 0)
        return;
    // Called while the object is still loaded. The members that may point to it are cleared next,
    // before ReleaseEntry, so that none is left naming a released object.
    BeforeRelease(object);
    cache_.padItem = nullptr;
    if (topPrim_ == object)
        topPrim_ = nullptr;
    if (currentPrim_ == object)
        currentPrim_ = nullptr;
    database->ReleaseEntry(entry);
}

template <class Read>
void KhbvDbReadBase::WalkLayer(KhbvBoardNav* nav, KtechLayer* layer, Read read, AfterRead after)
{
    // A null layer, or one whose layout layer owns no primitives, ends the call before BeginWalk,
    // so EndWalk is not called either.
    auto* group = layer != nullptr ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
    if (group == nullptr)
        return;
    // Runs of primitives share their layout (the board's, a component's): the layout of the previous
    // primitive's layout entry, and whether it is shown, answer the next one of the same entry (layouts
    // stay loaded while the design is read, and nothing edits a component's placement meanwhile).
    const PkRodEntry* knownEntry = nullptr;
    KlayLayout* knownLayout = nullptr;
    bool knownShown = false;
    // The primitive read last goes once the next one is read (whose emission may finish the last one's);
    // one passed over unread, once the walk has left it (the list walk holds the links of the current one).
    // A panel's walk meets the primitives of a board placed more than once again: the current one is kept.
    PkRodEntry* lastRead = nullptr;
    PkRodEntry* passedOver = nullptr;
    PkRodEntry* current = nullptr;
    // The variable is cleared even when nothing is released, so each remembered entry is offered
    // for release once.
    const auto release = [&](PkRodEntry*& entry) {
        if (after == AfterRead::kRelease && entry != current)
            ReleaseRead(entry);
        entry = nullptr;
    };
    BeginWalk();
    // stop is looked at before each primitive. Setting it to 1 lets the current read finish, and
    // EndWalk and the last releases still run.
    for (KlayLayoutPrim* prim = nav->FirstItem(group); prim != nullptr && stop != 1; prim = nav->NextItem()) {
        current = prim->GetRodEntry();
        release(passedOver);
        // The layout looked up for the test answers LayoutOf while the primitive is read.
        const PkRodEntry* entry = prim->LayoutLinks().owner.Entry();
        // Primitives without an owner entry never share the remembered answer; their layout is
        // looked up one by one.
        if (entry == nullptr || entry != knownEntry) {
            knownLayout = prim->Layout();
            knownShown = KcamIsLayoutShown(knownLayout) != 0;
            knownEntry = entry;
        }
        KlayLayout* layout = knownLayout;
        if (!knownShown) {
            passedOver = current;
            continue;
        }
        // The primitive's net is read from its linked object's image after its figures are made: asked
        // for now, that image has arrived by then.
        PkPrefetchImage(prim->GetLinkedEntry());
        // Clears layoutPrim_ when the step ends, also when the read raises, so that LayoutOf does
        // not answer from a primitive the walk has left.
        struct Forget {
            const KlayLayoutPrim*& prim;
            ~Forget() { prim = nullptr; }
        } forget{layoutPrim_};
        layoutPrim_ = prim;
        layoutOfPrim_ = layout;
        read(prim);
        // What goes here is the primitive read before this one; the one just read becomes lastRead
        // and waits for the next read.
        release(lastRead);
        lastRead = current;
    }
    EndWalk();
    // With no current primitive any more, the two releases below can also let go of the last one
    // walked.
    current = nullptr;
    release(passedOver);
    release(lastRead);
}

int KhbvDbReadBase::ReadPrim(KhbvBoardNav* nav, KtechLayer* layer, KlayLayoutPrim* prim, bool nested)
{
    // The walks hand only primitives of shown owners; a referred primitive is checked here.
    if (prim == nullptr || (nested && !KcamIsOwnerShown(prim)))
        return 1;
    const int kind = prim->PrimKind();
    // The top primitive's layout answers LayoutOf for the emissions of this call only.
    struct LayoutScope {
        KhbvDbReadBase& reader;
        bool top;
        ~LayoutScope()
        {
            if (top)
                reader.layoutPrim_ = nullptr;
        }
    } scope{*this, !nested};
    if (!nested) {
        // Asked before layoutPrim_ names this primitive; the other way round, LayoutOf could
        // answer with the layout of an earlier one.
        KlayLayout* layout = LayoutOf(prim);
        layoutPrim_ = prim;
        layoutOfPrim_ = layout;
        const std::int32_t owner = layout != nullptr ? layout->LayoutKind() : 0;
        // Layout kinds 205 and 206 count as component data. Filter slot 9 works on the owner: 1
        // leaves out component primitives, 2 leaves out the rest.
        const bool component = owner == 205 || owner == 206;
        if ((component && kindFilter[9] == 1) || (!component && kindFilter[9] == 2))
            return 1;
    }
    // A noun reference is exempt because slot 9 is taken by the owner test above. Other kinds need
    // a place in the filter table that is not 1, so kinds outside the table are dropped.
    if (kind != KlayPrimNounRefer && (kind < 0 || kind >= kKindFilterSize || kindFilter[kind] == 1))
        return 1;
    currentKind_ = kind;
    currentPrim_ = prim;
    if (trace != 0)
        TraceKind(kind);
    // A referred primitive keeps the pen of the reference that led to it and is not tested for a
    // pen of its own. Padstacks start with pen 0 here and get theirs in the padstack methods.
    if (!nested) {
        pen_ = 0;
        if (IsFigureKind(kind) || kind == KlayPrimNounRefer || kind == KlayPrimPadRefer || kind == KlayPrimPadInst) {
            std::uint16_t pen = PenOf(*prim, kind);
            if (!PenAccepted(&pen))
                return 1;
            pen_ = pen;
        }
    }
    if (IsFigureKind(kind)) {
        OwnedFigures owned(figures_, arena_);
        // The figure comes from the navigator's current item, not from prim, and may be null; Emit
        // is then not called.
        if (KgeoFigure* figure = KhbvItemFigureInPanel(nav, arena_))
            owned.list.push_back(figure);
        if (!owned.list.empty())
            Emit(owned.list);
    } else if (kind == KlayPrimNounRefer) {
        const auto* reference = KlayClassCast<KlayNounRefer>(prim);
        KlayLayoutPrim* referred = reference != nullptr ? reference->Referred() : nullptr;
        // A reference that names itself is not followed, as that would recurse without end.
        if (referred != nullptr && referred != prim)
            ReadPrim(nav, layer, referred, true);
    } else if (kind == KlayPrimPadRefer || kind == KlayPrimPadInst) {
        KhbvShapeList shapes = KhbvPadShapesInPanel(nav, &cache_, layer, virtualPads_);
        ReadGeometry(shapes.get());
    } else if (IsPadstackKind(kind)) {
        // The same padstack gives its hole in the hole pass and its pad on the given layer in the
        // others.
        if (pass_ == kPassHoles)
            ReadPadstackHole(nav, prim);
        else
            ReadPadstackOnLayer(nav, layer, prim);
    }
    return 1;
}

void KhbvDbReadBase::EmitFigures(std::vector<KgeoFigure*>& figures)
{
    // Takes over the figures: they are dropped and the caller's vector is empty when this returns
    // or raises.
    OwnedFigures owned(figures, arena_);
    if (!owned.list.empty())
        Emit(owned.list);
}

int KhbvDbReadBase::ReadGeometry(KlayGeoList* shapes)
{
    if (shapes == nullptr)
        return 0;
    // figures_ is the shared room for one emission at a time, so a caller must not hold figures in
    // it while calling this.
    OwnedFigures owned(figures_, arena_);
    CopyShapeFigures(*shapes, false, owned.list);
    Emit(owned.list);
    return 1;
}

void KhbvDbReadBase::CopyShapeFigures(const KlayGeoList& shapes, bool skipEmptySlots, std::vector<KgeoFigure*>& figures)
{
    for (std::int32_t i = 0; i < shapes.ItemCount(); ++i) {
        const KlayGeometry* shape = shapes.ShapeAt(i);
        if (shape == nullptr) {
            // An empty slot is passed over or ends the list, as the caller chooses.
            if (skipEmptySlots)
                continue;
            break;
        }
        const int code = shape->ShapeKind();
        // In the hole pass the shape decides the hole kind, which is filtered again: code 107
        // becomes kind 7, and kindFilter[7] equal to 1 drops it even though the padstack itself
        // passed.
        if (pass_ == kPassHoles && (code == 101 || code == 107 || code == 111)) {
            const int holeKind = code == 101 ? 6 : code == 107 ? 7 : 8;
            if (kindFilter[holeKind] == 1)
                continue;
            currentKind_ = holeKind;
        }
        if (trace != 0) {
            if (const char* name = GeometryName(code))
                std::cerr << "[KhbvDbReadBase]" << name << std::endl;
            else
                std::cerr << "[KhbvDbReadBase]KLAY_GEO_UNKNOWN[" << code << "]" << std::endl;
        }
        // Codes outside 101 to 111 are not asked for a figure; they are reported as unknown and
        // the loop goes on with the next shape.
        const KgeoFigure* figure = code >= 101 && code <= 111 ? shape->GetFigure() : nullptr;
        KgeoFigure* copy = figure != nullptr ? KhbvCopyFigure(arena_, *figure) : nullptr;
        if (copy != nullptr)
            figures.push_back(copy);
        else
            std::cerr << "UNKNOWN[" << code << "]" << std::endl;
    }
}

bool KhbvDbReadBase::PanelSpan(KhbvBoardNav* nav, const KlayLayoutPrim* prim, bool inclusive, int* first, int* last) const
{
    const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
    if (placement == nullptr)
        return false;
    const int start = placement->FirstLayer();
    const int end = placement->LastLayer();
    *first = -1;
    *last = -1;
    // Each end moves inwards until it meets a layer the panel knows. For layers 0 to 3 the
    // inclusive form tries 0, 1, 2, 3 for the first and 3, 2, 1, 0 for the last; the other form
    // stops one short, at 2 and at 1. An end before the start leaves both at -1, which gives
    // false.
    for (int n = start; n < end + (inclusive ? 1 : 0) && *first < 0; ++n) {
        const int mapped = KcamPanelLayerNumber(nav, n);
        *first = mapped >= 0 ? mapped : -1;
    }
    for (int n = end; n > start - (inclusive ? 1 : 0) && *last < 0; --n) {
        const int mapped = KcamPanelLayerNumber(nav, n);
        *last = mapped >= 0 ? mapped : -1;
    }
    if (*first < 0 || *last < 0 || (!inclusive && *first == *last))
        return false;
    // The panel's numbering may run against the board's: ends mapped to 5 and 2 are returned as 2
    // and 5, so that callers can count upwards.
    if (*first > *last)
        std::swap(*first, *last);
    return true;
}

// The hole of a padstack, emitted once: on the first conductive layer of its span that is listed.
void KhbvDbReadBase::ReadPadstackHole(KhbvBoardNav* nav, KlayLayoutPrim* prim)
{
    std::uint16_t pen = PenOf(*prim, prim->PrimKind());
    if (!PenAccepted(&pen))
        return;
    pen_ = pen;
    int first = 0;
    int last = 0;
    if (!PanelSpan(nav, prim, false, &first, &last))
        return;
    // The last layer is not tried: a span of 0 to 3 looks at 0, 1 and 2.
    for (int k = first; k < last; ++k) {
        KtechLayer* conductive = ConductiveLayer(k);
        const auto listed = std::find_if(layers_.begin(), layers_.end(),
                                         [&](const auto& e) { return conductive != nullptr && e.layer == conductive; });
        if (listed == layers_.end())
            continue;
        // Under the assembly check a layer not meant for this item is passed over, and the hole
        // may still go to a later layer of the span.
        if (assemblyCheck == 1 && listed->name.Length() > 0 && !nav->IsItemForDestination(listed->name.Text()))
            continue;
        // The emission must see the conductive layer as current, while the walk goes on with its
        // own; both members are put back afterwards.
        KtechLayer* savedCurrent = currentLayer_;
        KtechLayer* savedItem = itemLayer_;
        currentLayer_ = itemLayer_ = listed->layer;
        PkObject* found = nullptr;
        KhbvShapeList shapes = KhbvPadstkShapesInPanel(nav, &cache_, HoleLayer(), &found, 0, nullptr);
        ReadGeometry(shapes.get());
        currentLayer_ = savedCurrent;
        itemLayer_ = savedItem;
        return;
    }
}

void KhbvDbReadBase::ReadPadstackOnLayer(KhbvBoardNav* nav, KtechLayer* layer, KlayLayoutPrim* prim)
{
    PkObject* found = nullptr;
    int virtualPad = 0;
    KhbvPadShapes shapes = KhbvPadstkShapeSourceInPanel(nav, &cache_, layer, &found, virtualPads_, &virtualPad);
    // The warning comes before the tests for empty shapes and for the pen, so a virtual pad is
    // reported even when nothing of it is emitted.
    if (virtualPads_ == 1 && virtualPad == 1) {
        const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
        KlayPadstk* padstack = placement != nullptr ? placement->Padstack() : nullptr;
        KgeoPoint position;
        prim->ReferencePoint(&position);
        // The point is passed as a copy because the same variable receives the result.
        KhbvPointInPanel(&position, nav, KgeoPoint(position));
        double at[2] = {};
        KcamToBoardUnit(at, position);
        KcamAppErrorLog().Warning(55399, padstack != nullptr && padstack->GetName() != nullptr ? padstack->GetName() : "",
                                  at[0], at[1]);
        KcamAppErrorLog().Flush();
    }
    if (shapes.Empty())
        return;
    std::uint16_t pen = PenOf(*prim, prim->PrimKind());
    if (!PenAccepted(&pen))
        return;
    pen_ = pen;
    // The pad may come from another layer than the one asked for; itemLayer_ then names that layer
    // for the emission, while currentLayer_ stays.
    if (auto* mapped = KlayClassCast<KtechLayer>(found))
        itemLayer_ = mapped;
    // Without source shapes the helper has built a list of its own, which is emitted without
    // further placing.
    if (shapes.source.shapes == nullptr) {
        ReadGeometry(shapes.copy.get());
        return;
    }
    OwnedFigures owned(figures_, arena_);
    // A template's shapes: copies of their figures turned once for the placement's angle, moved to its
    // position. A trace names each shape, so it reads them one by one.
    const KhbvReadTurnedPads::Figures* turned =
        shapes.source.placed || trace != 0 ? nullptr
                                           : turnedPads_.Of(*shapes.source.shapes, shapes.placement->Radians());
    // Null here covers shapes already placed, a traced read and a template for which no turned
    // figures are given; those are copied shape by shape below.
    if (turned != nullptr) {
        for (const auto& figure : *turned) {
            KgeoFigure* copy = KhbvCopyFigure(arena_, *figure);
            if (copy == nullptr)
                continue;
            // Listed before it is moved, so that the copy is dropped even if the move raises.
            owned.list.push_back(copy);
            copy->Move(shapes.placement->Position());
        }
    } else {
        // The pad's own shapes copied once, straight into the figures emitted, then placed.
        CopyShapeFigures(*shapes.source.shapes, true, owned.list);
        if (!shapes.source.placed) {
            for (KgeoFigure* figure : owned.list)
                shapes.placement->PlaceFigure(*figure);
        }
    }
    // The panel comes last: the figures must already stand at the padstack's place on its board,
    // which is then carried into the panel.
    KhbvPlaceFiguresInPanel(nav, owned.list);
    Emit(owned.list);
}

bool KhbvDbReadBase::PadstackHasLayer(const KlayLayoutPrim* prim, const KhbvReadLayerEntry& entry, int first, int last) const
{
    const KtechLayer* layer = entry.layer;
    // Conductive layers are judged by their index in the span, non-conductive ones by whether the
    // padstack holds their number; 0xFFFF is the answer for a number not held. Any other layer is
    // refused.
    if (layer->IsCondLayer())
        return entry.conductiveIndex >= first && entry.conductiveIndex <= last;
    if (!layer->IsNonCondLayer())
        return false;
    const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
    KlayPadstk* padstack = placement != nullptr ? placement->Padstack() : nullptr;
    return padstack != nullptr && padstack->IndexOfKey(layer->GetNumber()) != 0xFFFF;
}

// Pass 4: every padstack of the hole layer, on each listed layer of its span (conductive) or its optional
// pads (non-conductive).
void KhbvDbReadBase::ReadPadstacks(KhbvBoardNav* nav)
{
    KtechLayer* hole = HoleLayer();
    pass_ = kPassPadstacks;
    WalkLayer(nav, hole, [&](KlayLayoutPrim* prim) {
        if (!IsPadstackKind(prim->PrimKind()))
            return;
        int first = 0;
        int last = 0;
        bool shown = false;
        if (PanelSpan(nav, prim, true, &first, &last)) {
            // This pass does not go through ReadPrim, so it sets the primitive and kind that the
            // emission reports.
            topPrim_ = currentPrim_ = prim;
            currentKind_ = prim->PrimKind();
            for (const KhbvReadLayerEntry& entry : layers_) {
                if (entry.layer == hole || !PadstackHasLayer(prim, entry, first, last))
                    continue;
                // Set once a listed layer lies in the span, even if no pad is emitted for it; the
                // warning concerns the span only.
                shown = true;
                currentLayer_ = itemLayer_ = entry.layer;
                ReadPadstackOnLayer(nav, entry.layer, prim);
            }
        }
        if (!shown)
            WarnLeftOut(nav, prim);
    });
}

// A padstack whose layer span holds no layer that is read (past the end of the stack, or turned round) is
// left out of every pass; the warning log names it once, here.
void KhbvDbReadBase::WarnLeftOut(KhbvBoardNav* nav, const KlayLayoutPrim* prim) const
{
    const auto* placement = KlayClassCast<KlayPadstkRefer>(prim);
    const KlayPadstk* padstack = placement != nullptr ? placement->Padstack() : nullptr;
    KgeoPoint position;
    prim->ReferencePoint(&position);
    KhbvPointInPanel(&position, nav, KgeoPoint(position));
    double at[2] = {};
    KcamToBoardUnit(at, position);
    // Layers are counted from 1 in the message: first layer 0 and last layer 3 are shown as 1 and
    // 4.
    KcamAppErrorLog().Warning(kMsgSpanLeftOut, padstack != nullptr && padstack->GetName() != nullptr ? padstack->GetName() : "",
                              placement != nullptr ? int(placement->FirstLayer()) + 1 : 0,
                              placement != nullptr ? int(placement->LastLayer()) + 1 : 0, at[0], at[1]);
}

// Pass 1: holes of the hole layer, and each padstack's hole on the first conductive layer of its span.
void KhbvDbReadBase::ReadHoles(KhbvBoardNav* nav)
{
    KtechLayer* hole = HoleLayer();
    pass_ = kPassHoles;
    currentLayer_ = itemLayer_ = hole;
    WalkLayer(nav, hole, [&](KlayLayoutPrim* prim) {
        const int kind = prim->PrimKind();
        topPrim_ = prim;
        currentLayer_ = itemLayer_ = hole;
        // Kinds from the hole to the noun reference take the usual route; other kinds except
        // padstacks are ignored on this layer.
        if (kind >= KlayPrimHole && kind <= KlayPrimNounRefer) {
            ReadPrim(nav, hole, prim, false);
            return;
        }
        if (!IsPadstackKind(kind))
            return;
        std::uint16_t pen = PenOf(*prim, kind);
        int first = 0;
        int last = 0;
        if (!PenAccepted(&pen) || !PanelSpan(nav, prim, false, &first, &last))
            return;
        pen_ = pen;
        // Takes the first layer of the span whether it is listed or not, unlike ReadPadstackHole,
        // which looks for a listed one.
        KtechLayer* conductive = ConductiveLayer(std::max(first, 0));
        if (conductive == nullptr)
            return;   // a span beyond the panel's conductive layers has no layer to show its hole on
        currentKind_ = kind;
        currentPrim_ = prim;
        KhbvShapeList shapes = KhbvPadstkShapesInPanel(nav, &cache_, hole, nullptr, 0, nullptr);
        // Switched after the shapes are fetched and before they are emitted: the hole is looked up
        // with the hole layer current but reported on the conductive one.
        currentLayer_ = itemLayer_ = conductive;
        ReadGeometry(shapes.get());
    }, AfterRead::kRelease);
}

void KhbvDbReadBase::ReadLayerPass(KhbvBoardNav* nav)
{
    KtechLayer* hole = HoleLayer();
    pass_ = kPassLayers;
    for (const KhbvReadLayerEntry& entry : layers_) {
        // The hole layer has been read by the two passes before this one.
        if (entry.layer == hole)
            continue;
        currentLayer_ = itemLayer_ = entry.layer;
        WalkLayer(nav, entry.layer, [&](KlayLayoutPrim* prim) {
            topPrim_ = prim;
            // Set again for each primitive because ReadPadstackOnLayer may have moved itemLayer_
            // to the layer its pad came from.
            currentLayer_ = itemLayer_ = entry.layer;
            ReadPrim(nav, entry.layer, prim, false);
        }, AfterRead::kRelease);
    }
}

int KhbvDbReadBase::ReadBoard(KhbvBoardNav* nav)
{
    if (nav == nullptr)
        return 0;
    nav_ = nav;
    cache_ = {};   // what an earlier read cached may name a database since closed
    turnedPads_.Clear();
    arena_ = FigureArena();
    const KhbvLayerMemoScope memo;   // the passes open and close no database
    const KhbvPrimPool::SlotRun slots;   // a primitive a step: their slots are taken a run at a time
    // Comes before ReadHoles because both walk the hole layer and the walk of ReadHoles releases
    // its primitives as it goes.
    ReadPadstacks(nav);
    ReadHoles(nav);
    ReadLayerPass(nav);
    OpenNavigation();
    // A null name switches off the test of components by destination.
    ReadWireBonds(nav, nullptr);
    return 1;
}

void KhbvDbReadBase::ReadWireBonds(KhbvBoardNav* nav, const char* name)
{
    nav_ = nav;
    pass_ = kPassWireBonds;
    for (KlayObject* object = nav->FirstComponent(); object != nullptr && stop != 1; object = nav->NextComponent()) {
        auto* comp = dynamic_cast<KpcbComp*>(object);
        // Only components with this flag are searched for wires.
        if (comp == nullptr || (comp->Flags() & KpcbComp::FlagTest0) == 0)
            continue;
        if (assemblyCheck == 1 && name != nullptr && *name != '\0' && !nav->IsComponentForDestination(name))
            continue;
        for (std::int32_t t = 0; t < comp->TermCount(); ++t) {
            KpcbCompTerm* terminal = comp->GetTermAt(t);
            const std::int32_t wires = terminal != nullptr ? terminal->GetTableCount() : 0;
            for (std::int32_t w = 0; w < wires; ++w) {
                KgeoPoint a;
                KgeoPoint b;
                if (terminal->GetPointPair(&a, &b, w) == 0)
                    continue;
                KhbvPointInPanel(&a, nav, KgeoPoint(a));
                KhbvPointInPanel(&b, nav, KgeoPoint(b));
                // A wire has no primitive and no layer, so those members are cleared and
                // sourceTerminal_ alone tells where the line comes from.
                currentKind_ = KlayPrimNull;
                topPrim_ = currentPrim_ = nullptr;
                currentLayer_ = itemLayer_ = nullptr;
                sourceTerminal_ = terminal;
                pen_ = kNoPen;
                // The line is made on the heap, not in the arena; EmitFigures takes it over and
                // drops it.
                std::vector<KgeoFigure*> figures{new KgeoLine(a, b)};
                EmitFigures(figures);
            }
        }
    }
    // Cleared so that later emissions are not taken for wires of the last terminal.
    sourceTerminal_ = nullptr;
}

int KhbvDbReadBase::ReadLayers(KhbvBoardNav* nav)
{
    if (nav == nullptr)
        return 0;
    nav_ = nav;
    cache_ = {};   // what an earlier read cached may name a database since closed
    turnedPads_.Clear();
    arena_ = FigureArena();
    const KhbvLayerMemoScope memo;
    KtechLayer* hole = HoleLayer();
    pass_ = kPassLayers;
    // Tests a primitive against the destination only under assembly check 1, for component layouts
    // (205, 206) and for a named layer; in any other case it passes.
    auto accepted = [&](const KhbvReadLayerEntry& entry, KlayLayoutPrim* prim) {
        const KlayLayout* layout = LayoutOf(prim);
        const std::int32_t owner = layout != nullptr ? layout->LayoutKind() : 0;
        return assemblyCheck != 1 || (owner != 205 && owner != 206) || entry.name.Length() == 0 ||
               nav->IsItemForDestination(entry.name.Text());
    };
    // Works layer by layer instead of in passes: the hole layer is walked again for each listed
    // layer, so five layers mean five walks over the padstacks.
    for (const KhbvReadLayerEntry& entry : layers_) {
        if (entry.layer == hole)
            continue;
        WalkLayer(nav, entry.layer, [&](KlayLayoutPrim* prim) {
            topPrim_ = prim;
            currentLayer_ = itemLayer_ = entry.layer;
            if (accepted(entry, prim))
                ReadPrim(nav, entry.layer, prim, false);
        });
        WalkLayer(nav, hole, [&](KlayLayoutPrim* prim) {
            topPrim_ = prim;
            currentLayer_ = itemLayer_ = entry.layer;
            // Only padstacks are taken from the hole layer here. With pass_ at kPassLayers,
            // ReadPrim fetches their pad on the listed layer, and no holes are emitted.
            if (IsPadstackKind(prim->PrimKind()) && accepted(entry, prim))
                ReadPrim(nav, entry.layer, prim, false);
        });
    }
    return 1;
}

int KhbvDbReadBase::OpenAndReadBoard()
{
    pass_ = kPassLayers;
    // Gives 0 when a needed sub-board could not be opened; FailedBoardPath then names it.
    return OpenNavigation() ? ReadBoard(nav_) : 0;
}

int KhbvDbReadBase::OpenAndReadLayers()
{
    pass_ = kPassLayers;
    return OpenNavigation() ? ReadLayers(nav_) : 0;
}

KlayDatabase* KhbvDbReadBase::CurrentAssemblyDatabase() const
{
    // Falls back to the main database when there is no navigator, no current assembly, or no
    // database for that assembly.
    if (nav_ == nullptr || nav_->CurrentAssemblyId() == nullptr)
        return database_;
    KlayDatabase* database = nav_->DatabaseOf(nav_->CurrentAssemblyId());
    return database != nullptr ? database : database_;
}
