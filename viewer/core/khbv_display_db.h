// KhbvDisplayDB: the viewer's own copy of the data it shows. The readers turn every layout primitive into
// figures of the geometry library and hand them, with the names and numbers that describe them, to the
// display database; the layout database is closed after reading, so drawing, picking, searching and object
// information work from here alone.
//
// A three-level tree of intrusive rings: display layers (KhbvDBLayer, by internal name and data side) hold
// nouns (KhbvDBNoun: primitives that share kind, hole type and attribute, plating, pad flag and clearance)
// that hold display primitives (KhbvDBPrim) with their owned figures. Beside the tree the database owns the
// tables of the data as a whole: the component table, display-layer lists A (build order) and B (pick and
// drawing order), the display nets (with their keys by interned name) and the assembly nets, the terminal
// records and pin positions of the footprint readers, the board-assembly dictionary and the visible-layer
// groups.
//
// Invariants (KhbvDisplayDB::Check): the chains are sound; nouns ahead of the first clearance noun of a
// layer are in non-decreasing kind order; each layer's extent holds the boxes of its figures and the
// database extent holds every layer extent.
//
// Texts of the primitives (net, pad, padstack, terminal names, area texts) are interned process-wide, so
// that a million primitives of a few thousand nets keep one copy of each name; copies of primitives (the
// context's selections) stay valid after the database is gone.
#pragma once

#include "foundation/k_ring.h"
#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_figure.h"
#include "viewer/core/khbv_address_table.h"
#include "viewer/core/khbv_board_assy.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_figure_arena.h"
#include "viewer/core/khbv_pin_list.h"
#include "viewer/core/khbv_vis_layer_groups.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KhbvDBLayer;
class KhbvDBNoun;
class KhbvPickIndex;
namespace KhbvPrimPool {
class ReleaseBatch;
}

// The process-wide copy of a text; null for a null or empty text.
const char* KhbvInternText(const char* text);

// The box that holds every figure of a list (null entries left out), as a reader hands it to
// AddMeasuredPrimTo with the primitive that takes the figures; false when there are none.
// Inline: a reader measures every emission with it.
inline bool KhbvFiguresBox(const std::vector<KgeoFigure*>& figures, KgeoBoxRep* box)
{
    bool measured = false;
    for (const KgeoFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        KgeoBoxRep rep;
        figure->BoundingBox(&rep);
        if (measured)
            box->Include(rep);
        else
            *box = rep;
        measured = true;
    }
    return measured;
}

// Primitive kind codes of the read base, as the nouns carry them.
enum KhbvNounKind : std::int32_t {
    KhbvKindText = 1, KhbvKindArea = 2, KhbvKindLine = 3, KhbvKindSurface = 4, KhbvKindHole = 6,
    KhbvKindSqHole = 7, KhbvKindObHole = 8, KhbvKindPadRef = 11, KhbvKindPadInst = 12, KhbvKindPadstkRef = 14,
    KhbvKindPadstkInst = 15, KhbvKindNull = 16, KhbvKindBoardAssy = 17, KhbvKindBasePoint = 23,
};

// Final: a primitive's slot in the pool is sized for this class (EndWithDatabase gives it back so).
class KhbvDBPrim final : public KRing {
public:
    KhbvDBPrim() = default;
    ~KhbvDBPrim() override;
    // From the primitives' pool (khbv_display_db_pool.h).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory, std::size_t bytes);

    // Appends a clone of a figure (0 for null) or of each figure of a list.
    int AddFigure(const KgeoFigure* figure);
    int AddFigures(const std::vector<KgeoFigure*>& figures);
    // Appends the figures themselves (the list is left empty; null entries are dropped). Those the arena
    // holds are destroyed in place when the primitive goes alone and left to the arena when its database
    // goes; the others are deleted. Inline: a reader hands every primitive's figures over here, most often
    // one.
    void AdoptFigures(std::vector<KgeoFigure*>& figures, const KhbvFigureArena* arena = nullptr)
    {
        // Each figure leaves the list only once it is held here, so that a failed Append leaves it to the
        // list's owner to drop.
        for (KgeoFigure*& figure : figures) {
            if (figure != nullptr) {
                Append(figure, arena != nullptr && arena->Holds(figure));
                figure = nullptr;
            }
        }
        figures.clear();
    }
    int FigureCount() const { return (first_ != 0 ? 1 : 0) + (more_ != nullptr ? static_cast<int>(more_->size()) : 0); }
    const KgeoFigure* FigureAt(int i) const
    {
        return FigureOf(i == 0 ? first_ : (*more_)[static_cast<std::size_t>(i - 1)]);
    }
    // Appends clones of the other's figures and copies its texts and numbers (not the terminal name).
    KhbvDBPrim* CopyFrom(const KhbvDBPrim& other);

    // Texts: an empty or null text clears.
    const char* NetName() const { return netName_; }
    const char* PadName() const { return padName_; }
    const char* PadstackName() const { return padstackName_; }
    const char* TerminalName() const { return terminalName_; }
    const char* AreaText() const { return area_ != nullptr ? area_->text : nullptr; }
    void SetNetName(const char* text) { netName_ = KhbvInternText(text); }
    void SetPadName(const char* text) { padName_ = KhbvInternText(text); }
    void SetPadstackName(const char* text) { padstackName_ = KhbvInternText(text); }
    void SetTerminalName(const char* text) { terminalName_ = KhbvInternText(text); }
    // The same with a text that KhbvInternText answered (or null).
    void SetInternedNetName(const char* interned) { netName_ = interned; }
    void SetInternedPadName(const char* interned) { padName_ = interned; }
    void SetInternedPadstackName(const char* interned) { padstackName_ = interned; }
    void SetAreaText(const char* text);

    // The component number (32 bits, so that a panel of more than 65,535 components keeps them apart);
    // 0 is refused.
    std::int32_t ComponentNumber() const { return component_; }
    int SetComponentNumber(std::int32_t number);
    std::int32_t PinIndex() const { return pinIndex_; }
    void SetPinIndex(std::int32_t index) { pinIndex_ = index; }
    // 1 turns a pin index of 0 into 1; 0 turns any index into 0.
    void MarkPin(int mark);
    const KgeoPoint* ReferencePoint() const { return hasRefPoint_ ? &refPoint_ : nullptr; }
    void SetReferencePoint(const KgeoPoint& point)
    {
        refPoint_ = point;
        hasRefPoint_ = true;
    }

    // Conductive layer range (1 = first); values below 1 are refused; after any calls first <= last.
    std::int32_t FirstLayer() const { return firstLayer_; }
    std::int32_t LastLayer() const { return lastLayer_; }
    int SetFirstLayer(std::int32_t v);
    int SetLastLayer(std::int32_t v);
    // Heights of a layout area; negative values are refused; after any calls lower <= upper.
    std::int32_t LowerHeight() const { return area_ != nullptr ? area_->lower : -1; }
    std::int32_t UpperHeight() const { return area_ != nullptr ? area_->upper : -1; }
    int SetLowerHeight(std::int32_t v);
    int SetUpperHeight(std::int32_t v);

    std::int32_t AssemblyNumber() const { return assembly_; }
    void SetAssemblyNumber(std::int32_t n) { assembly_ = n; }
    float Angle() const { return angle_; }
    void SetAngle(float degrees) { angle_ = degrees; }

private:
    friend class KhbvDisplayDB;
    // Ends a primitive of a database that goes as a whole, before the arena its figures lie in: a figure
    // made in a store and never grown owns no memory (kgeo_figure_store.h), so those the arena holds are
    // left to go with its blocks, never touched again; the others are deleted. The slot joins the batch.
    static void EndWithDatabase(KhbvDBPrim* prim, KhbvPrimPool::ReleaseBatch& batch);

    // What only the primitives of layout areas carry, kept apart so that the others stay small.
    struct AreaPart {
        const char* text = nullptr;
        std::int32_t lower = -1;
        std::int32_t upper = -1;
    };

    static int SetLow(std::int32_t v, std::int32_t smallest, std::int32_t* low, std::int32_t* high);
    static int SetHigh(std::int32_t v, std::int32_t smallest, std::int32_t* low, std::int32_t* high);
    // A held figure: its address, with bit 0 set when the figure lies in its database's arena (figures are
    // pointer-aligned, so the bit is free).
    using HeldFigure = std::uintptr_t;
    static KgeoFigure* FigureOf(HeldFigure held) { return reinterpret_cast<KgeoFigure*>(held & ~HeldFigure{1}); }
    static void Drop(HeldFigure held);
    AreaPart& Area();
    void Append(KgeoFigure* figure, bool inArena)
    {
        const HeldFigure held = reinterpret_cast<HeldFigure>(figure) | (inArena ? 1 : 0);
        if (first_ == 0)
            first_ = held;
        else
            AppendMore(held);
    }
    // A figure after the first one.
    void AppendMore(HeldFigure held);

    // Most primitives have one figure: it is held here, any others in `more_`.
    HeldFigure first_ = 0;
    std::unique_ptr<std::vector<HeldFigure>> more_;
    const char* netName_ = nullptr;
    const char* padName_ = nullptr;
    const char* padstackName_ = nullptr;
    const char* terminalName_ = nullptr;
    std::unique_ptr<AreaPart> area_;
    KgeoPoint refPoint_{0, 0};   // held here (a pad's primitive has one) and meant only with hasRefPoint_
    std::int32_t component_ = 0;
    std::int32_t pinIndex_ = 0;
    std::int32_t firstLayer_ = -1;
    std::int32_t lastLayer_ = -1;
    std::int32_t assembly_ = 0;
    float angle_ = 0.0f;
    bool hasRefPoint_ = false;
};

// What sets the nouns of a layer apart: kind, hole type and attribute, plating, pad flag and clearance. A
// reader describes each primitive it adds with these alone; the noun that takes it carries the same.
class KhbvNounFields {
public:
    std::int32_t Kind() const { return kind_; }
    std::uint8_t HoleType() const { return holeType_; }
    std::int32_t HoleAttribute() const { return holeAttribute_; }
    std::int32_t Plated() const { return plated_; }
    std::int32_t PadFlag() const { return padFlag_; }
    std::int32_t Clearance() const { return clearance_; }
    void SetKind(std::int32_t v) { kind_ = v; }
    void SetHoleType(std::uint8_t v) { holeType_ = v; }
    void SetHoleAttribute(std::int32_t v) { holeAttribute_ = v; }
    void SetPlated(std::int32_t v) { plated_ = v; }
    void SetPadFlag(std::int32_t v) { padFlag_ = v; }
    // Only the value 2 is taken.
    void SetClearance(std::int32_t v)
    {
        if (v == 2)
            clearance_ = 2;
    }
    bool Describes(const KhbvNounFields& other) const
    {
        return kind_ == other.kind_ && holeType_ == other.holeType_ && holeAttribute_ == other.holeAttribute_ &&
               plated_ == other.plated_ && padFlag_ == other.padFlag_ && clearance_ == other.clearance_;
    }

private:
    std::int32_t kind_ = KhbvKindNull;
    std::uint8_t holeType_ = 0;
    std::int32_t holeAttribute_ = 0;
    std::int32_t plated_ = 0;
    std::int32_t padFlag_ = 0;
    std::int32_t clearance_ = 0;   // 0 or 2
};

class KhbvDBNoun : public KRing, public KhbvNounFields {
public:
    KhbvDBNoun() = default;
    // A noun described like the template (an unlinked noun without primitives, also from another noun).
    explicit KhbvDBNoun(const KhbvNounFields& pattern) : KhbvNounFields(pattern) {}
    explicit KhbvDBNoun(const KhbvDBNoun& pattern) : KhbvNounFields(pattern) {}
    ~KhbvDBNoun() override = default;

    KChain& Prims() { return prims_; }
    const KChain& Prims() const { return prims_; }

private:
    KChain prims_;
};

class KhbvDBLayer : public KRing {
public:
    KhbvDBLayer(const char* name, std::int32_t dataSide);
    ~KhbvDBLayer() override;

    // Null when the name is empty.
    const char* Name() const { return name_.empty() ? nullptr : name_.c_str(); }
    std::int32_t DataSide() const { return dataSide_; }
    KChain& Nouns() { return nouns_; }
    const KChain& Nouns() const { return nouns_; }
    const KgeoBox* Extent() const { return extent_.get(); }

    // Takes the primitive into the noun of its template (a new noun when none fits); 1.
    int AddPrim(const KhbvNounFields& pattern, KhbvDBPrim* prim);
    // Every noun and the extent go; the layer stays.
    void Clear();
    // Where its primitives lie, made on first use after a change.
    const KhbvPickIndex& PickIndex() const;

private:
    friend class KhbvDisplayDB;
    // AddPrim with the box of the primitive's figures measured already (null when it has none): the
    // database measures once for the layer's extent and its own. Answers whether the box grew the layer's
    // extent. Inline, defined beside its callers in khbv_display_db.cpp: a reader adds every primitive
    // through it.
    inline bool AddMeasuredPrim(const KhbvNounFields& pattern, KhbvDBPrim* prim, const KgeoBoxRep* box);

    std::string name_;
    std::int32_t dataSide_;
    KChain nouns_;
    std::unique_ptr<KgeoBox> extent_;
    // The nouns of recent additions, newest at the front (a reader adds runs of a few kinds, interleaved):
    // the walk's answer for a template one of them describes, until a noun is inserted.
    std::array<KhbvDBNoun*, 8> recentNouns_{};
    mutable std::unique_ptr<KhbvPickIndex> pickIndex_;
};

// What a hit test found.
struct KhbvHit {
    KhbvDBPrim* prim = nullptr;
    KhbvDBNoun* noun = nullptr;
    KhbvDBLayer* layer = nullptr;
};

class KhbvDisplayDB {
public:
    KhbvDisplayDB();
    ~KhbvDisplayDB();
    KhbvDisplayDB(const KhbvDisplayDB&) = delete;
    KhbvDisplayDB& operator=(const KhbvDisplayDB&) = delete;

    // Takes the primitive into the layer of that name and data side (made at the end of the chain when
    // new); the template is only read. 1.
    int AddPrim(const char* layerName, std::int32_t dataSide, const KhbvNounFields& pattern, KhbvDBPrim* prim);
    // The layer of that name and data side, made at the end of the chain when new: a reader that adds run
    // after run to one layer finds it once and hands it to AddPrimTo.
    KhbvDBLayer* LayerOf(const char* layerName, std::int32_t dataSide);
    // AddPrim into a layer of this database.
    int AddPrimTo(KhbvDBLayer& layer, const KhbvNounFields& pattern, KhbvDBPrim* prim);
    // AddPrimTo with the box of the primitive's figures, measured by the caller as it had them in hand
    // (null when the primitive has none): the figures are not walked again here. The box must be the union
    // of the figures' own boxes, as it alone grows the layer's extent and the database's.
    int AddMeasuredPrimTo(KhbvDBLayer& layer, const KhbvNounFields& pattern, KhbvDBPrim* prim, const KgeoBoxRep* box);
    // Before a single footprint, padstack or pad is read again: layers lose nouns and extents (they stay),
    // list A's keys become 0, the component table, display nets (and their keys by name), terminal records
    // and pin positions are emptied, the extent dropped, the home box and point zeroed.
    void Clear();
    // The running index of the first primitive hit at or after `start` in pick order, or -1. `point` is the
    // pick position, `pickBox` and `pickFigure` boxes around it sized from the pick tolerance.
    int HitTest(KhbvHit* hit, const KgeoPoint& point, const KgeoBox& pickBox, const KgeoBox& pickFigure, int start,
                bool forward);

    KChain& Layers() { return layers_; }
    const KChain& Layers() const { return layers_; }
    const KgeoBox* Extent() const { return extent_.get(); }
    KhbvCompTable& Components() { return components_; }
    KhbvDispLayerList& LayerListA() { return listA_; }
    KhbvDispLayerList& LayerListB() { return listB_; }
    KhbvDispNetMgr& DisplayNets() { return displayNets_; }
    KhbvNetMgr& AssemblyNets() { return assemblyNets_; }
    // The key of each display net of number 0 by its interned name (KhbvInternText), made by the board
    // reader once it has given the keys (KhbvPcbRead::BuildNets) and emptied by Clear. The display list
    // builders read it on every thread at once: a primitive's net key is one probe by its name's address.
    // A name it lacks (a net whose key was given otherwise, or a name no display net has) is looked up by
    // its text in DisplayNets().
    const KhbvAddressTable<std::int32_t>& NetKeysByName() const { return netKeysByName_; }
    void SetNetKeysByName(KhbvAddressTable<std::int32_t> table) { netKeysByName_ = std::move(table); }
    std::int32_t BoardMode() const { return boardMode_; }
    void SetBoardMode(std::int32_t mode) { boardMode_ = mode; }
    std::int32_t ConductiveLayerCount() const { return conductiveCount_; }
    void SetConductiveLayerCount(std::int32_t n) { conductiveCount_ = n; }
    KhbvPinList& Terminals() { return terminals_; }
    KhbvPinPositionList& PinPositions() { return pinPositions_; }
    std::int16_t FixedWord() const { return fixedWord_; }
    KgeoBox& HomeBox() { return homeBox_; }
    KgeoPoint& HomePoint() { return homePoint_; }
    KhbvBoardAssyDict* BoardAssemblies() { return assemblies_.get(); }
    KhbvVisLayGrpMgr& LayerGroups() { return layerGroups_; }
    // Whether the parameter file these display settings were read from could not be read whole: it is
    // then kept as it is, never written over, so that what it holds is not lost.
    bool ParamFileKept() const { return paramFileKept_; }
    void SetParamFileKept(bool kept) { paramFileKept_ = kept; }
    // Where a board reader makes the figures of this database's primitives.
    KhbvFigureArena& FigureArena() { return figureArena_; }
    // The number of primitives of every layer.
    std::int64_t PrimCount() const;
    // Appends the information box text of a picked primitive (khbv_prim_description.cpp): its kind, shape,
    // layer span, plating, net, padstack, component and layer. Answers a line count that sizes the box.
    int DescribePrim(const KhbvDBPrim* prim, const KhbvDBNoun* noun, const KhbvDBLayer* layer, KString& text);

    // Whether a primitive is drawn and picked as far as its layer span goes: on a board, a via hole that
    // spans only some of the `conductive` layers shows while one of their "WIR<n>" layers is visible.
    bool ViaShown(const KhbvDBNoun& noun, const KhbvDBPrim& prim, int conductive) const;

    // Empty when the invariants hold, else what is wrong.
    std::string Check() const;

private:
    // Ends every primitive before the arena its figures lie in goes (the destructor's first step).
    void EndPrimsInTurns();
    int HitDisplayLayer(KhbvHit* hit, const KhbvDispLayer* layer, const KgeoPoint& point, const KgeoBox& pickBox,
                        const KgeoBox& pickFigure, int start, int* running);
    int HitLayer(KhbvHit* hit, const KhbvDispLayer& display, KhbvDBLayer& layer, const KgeoPoint& point,
                 const KgeoBox& pickBox, const KgeoBox& pickFigure, int start, int* running);

    KhbvFigureArena figureArena_;   // first: it goes after every member that may hold its figures
    KChain layers_;
    std::unique_ptr<KgeoBox> extent_;
    KhbvCompTable components_;
    KhbvDispLayerList listA_;
    KhbvDispNetMgr displayNets_;
    KhbvNetMgr assemblyNets_;
    KhbvAddressTable<std::int32_t> netKeysByName_;
    KhbvDispLayerList listB_;
    std::int32_t boardMode_ = 0;
    std::int32_t conductiveCount_ = 0;
    KhbvPinList terminals_;
    KhbvPinPositionList pinPositions_;
    std::int16_t fixedWord_ = 3;
    KgeoBox homeBox_{0, 0, 0, 0};
    KgeoPoint homePoint_{0, 0};
    std::unique_ptr<KhbvBoardAssyDict> assemblies_;
    KhbvVisLayGrpMgr layerGroups_;
    bool paramFileKept_ = false;
    KhbvDBLayer* lastLayer_ = nullptr;   // the layer LayerOf answered last
};

// Whether a figure counts as hit by a pick (the display database's rules, by type code).
bool KhbvFigureHit(const KgeoFigure& figure, const KgeoPoint& point, const KgeoBox& pickBox, const KgeoBox& pickFigure);
