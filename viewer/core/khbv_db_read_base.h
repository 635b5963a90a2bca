// KhbvDbReadBase: walks an open layout database of a board or panel layer by layer and turns every layout
// primitive it meets into a list of figures, handed with the reader's state (which primitive, layer, pass
// and pen) to Emit, which a subclass overrides (the board reader makes display primitives of them).
//
// The walk goes through a board navigation (khbv_board_nav.h), so a panel's boards are read with it and
// their figures placed in the panel. ReadBoard runs four passes:
//
//   pass 4  padstacks: every padstack primitive of the hole layer, on each listed layer it has a pad on
//   pass 1  holes: holes of the hole layer, and the hole of each padstack on the first conductive layer
//           of its span
//   pass 0  layers: every displayable primitive of each listed layer but the hole layer
//   pass 2  wire bonds: the bonding wires of placed components' terminals, as lines
//
// A primitive whose owner is a component that is not placed (or a terminal of one) is not displayable.
// Figures belong to the walk: Emit gets them for the call only and keeps clones.
#pragma once

#include "foundation/k_string.h"
#include "geometry/kgeo_box.h"
#include "viewer/core/khbv_read_helpers.h"
#include "viewer/core/khbv_read_turned_pads.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class KgeoFigure;
class KhbvBoardNav;
class KhbvFigureArena;
class KlayDatabase;
class KlayGeoList;
class KlayLayout;
class KlayLayoutPrim;
class KlayPadTemp;
class KlayPrimOwner;
class KpcbCompTerm;
class KtechLayer;

struct KhbvReadLayerEntry {
    KtechLayer* layer = nullptr;
    KString name;
    int conductiveIndex = -1;   // in the layer stack's conductive list, -1 for other layers
};

class KhbvDbReadBase {
public:
    enum Pass { kPassLayers = 0, kPassHoles = 1, kPassWireBonds = 2, kPassPadstacks = 4 };
    static constexpr int kKindFilterSize = 40;
    static constexpr int kPenCount = 31;

    KhbvDbReadBase(KlayDatabase* database, KlayDatabase* second);
    virtual ~KhbvDbReadBase();
    KhbvDbReadBase(const KhbvDbReadBase&) = delete;
    KhbvDbReadBase& operator=(const KhbvDbReadBase&) = delete;

    // The figures of one emission, owned by the caller until an override takes them (leaving the list
    // empty); the base counts non-empty lists and grows its extent.
    virtual void Emit(std::vector<KgeoFigure*>& figures);

    // Appends a layer to read (a layer already listed moves to the end); its name is kept when `flag` is 0
    // or the layer is non-conductive. 0 for a null layer.
    int AddLayer(KtechLayer* layer, const char* name, int flag);
    // Creates and opens the navigation: 1 ready, 0 when a board of the panel could not be opened (each
    // recorded as message 55036 in the application error log).
    int OpenNavigation();
    int ReadBoard(KhbvBoardNav* nav);
    int ReadLayers(KhbvBoardNav* nav);
    int OpenAndReadBoard();
    int OpenAndReadLayers();
    KlayDatabase* CurrentAssemblyDatabase() const;

    KhbvBoardNav* Navigation() const { return nav_; }
    KlayDatabase* Database() const { return database_; }
    const std::vector<KhbvReadLayerEntry>& Layers() const { return layers_; }
    int Emitted() const { return emitted_; }
    const KgeoBox* Extent() const { return extent_.get(); }
    int VirtualPads() const { return virtualPads_; }

    // The file of the last panel board that could not be opened (process-wide; read by the open
    // failure's message), and its reset.
    static const KString& FailedBoardPath();
    static void ForgetFailedBoardPath();

    // Settings that nothing in the viewer changes; the tests reach the rules behind them.
    std::array<std::uint8_t, kKindFilterSize> kindFilter{};
    int stop = 0;
    int trace = 0;
    int penFilter = 0;
    std::array<std::vector<std::int32_t>, kPenCount> penLists;
    int requestedDepth = 0;
    int assemblyCheck = 0;
    int openArgument = 1;

protected:
    // The state Emit reads, valid during the call.
    int currentKind_ = 16;
    KlayLayoutPrim* topPrim_ = nullptr;
    KlayLayoutPrim* currentPrim_ = nullptr;
    KtechLayer* currentLayer_ = nullptr;
    KtechLayer* itemLayer_ = nullptr;
    KpcbCompTerm* sourceTerminal_ = nullptr;   // the terminal of a wire bond
    std::uint16_t pen_ = 0;
    int pass_ = kPassLayers;

    // The pad template of the top primitive (a pad or padstack primitive) on the item layer in `current`
    // (null pad for none): what the shape look-up of this emission answered, with the placement and the
    // layer's conductive position when it found a padstack's pad on a conductive layer; else the pad alone,
    // looked up.
    KhbvLayerPad PadOfTopPrim(KlayDatabase* current) const;
    // The layout that holds a primitive (null for none): while a layer walk's callback or ReadPrim reads a
    // top primitive, its layout is looked up once and answered from here to the emissions that ask again.
    KlayLayout* LayoutOf(const KlayLayoutPrim* prim) const
    {
        return prim != nullptr && prim == layoutPrim_ ? layoutOfPrim_ : LookUpLayout(prim);
    }
    KtechLayer* HoleLayer() const;
    KtechLayer* ConductiveLayer(int index) const;
    // Where the walk makes the copies of figures that Emit takes (null: on the heap). A figure the arena
    // holds is destroyed in place, never deleted (KhbvDropFigure). Asked once at the start of each read.
    virtual KhbvFigureArena* FigureArena() { return nullptr; }
    // Called as a layer walk starts and when it has handed out its last primitive (not when a fault ends
    // it): an override may leave part of an emission to finish at the next one or at the walk's end.
    virtual void BeginWalk() {}
    virtual void EndWalk() {}
    // Called before a walk hands a primitive's object back to its database (ReleaseRead).
    virtual void BeforeRelease(const PkObject* /*prim*/) {}

private:
    int ReadPrim(KhbvBoardNav* nav, KtechLayer* layer, KlayLayoutPrim* prim, bool nested);
    int ReadGeometry(KlayGeoList* shapes);
    // Copies of the figures of a list's shapes of kinds 101-111, appended (holes the hole pass filters out
    // left out, other kinds reported); an empty slot ends the list unless skipEmptySlots.
    void CopyShapeFigures(const KlayGeoList& shapes, bool skipEmptySlots, std::vector<KgeoFigure*>& figures);
    void ReadPadstackHole(KhbvBoardNav* nav, KlayLayoutPrim* prim);
    void ReadPadstackOnLayer(KhbvBoardNav* nav, KtechLayer* layer, KlayLayoutPrim* prim);
    void ReadPadstacks(KhbvBoardNav* nav);
    void ReadHoles(KhbvBoardNav* nav);
    void ReadLayerPass(KhbvBoardNav* nav);
    void ReadWireBonds(KhbvBoardNav* nav, const char* name);
    // Warning 55042 for a padstack that no pass shows.
    void WarnLeftOut(KhbvBoardNav* nav, const KlayLayoutPrim* prim) const;
    // The span of a padstack primitive as panel layer numbers, both ends searched inward; false when either
    // end does not map or (unless `inclusive`) both ends are equal.
    bool PanelSpan(KhbvBoardNav* nav, const KlayLayoutPrim* prim, bool inclusive, int* first, int* last) const;
    bool PenAccepted(std::uint16_t* pen) const;
    bool PadstackHasLayer(const KlayLayoutPrim* prim, const KhbvReadLayerEntry& entry, int first, int last) const;
    // Calls read(prim) for each displayable primitive of a layer's group through the navigation. The last
    // walk over a layer in a read hands each primitive's object back to its database (kRelease) once the
    // read is past it: the objects loaded next take the memory it leaves, instead of fresh memory for every
    // primitive of the design (the display database keeps copies of what it shows; the database loads an
    // object again when it is next asked for).
    enum class AfterRead { kKeep, kRelease };
    template <class Read>
    void WalkLayer(KhbvBoardNav* nav, KtechLayer* layer, Read read, AfterRead after = AfterRead::kKeep);
    // Hands the object of a primitive a walk is past back to its database, unless the object is changed,
    // pinned or kept. What the read still holds of it goes first: the placement cache's look-up and the
    // current primitives forget it (its address may come back for another object), and an override of
    // BeforeRelease finishes what it left pending on it.
    void ReleaseRead(PkRodEntry* entry);
    void EmitFigures(std::vector<KgeoFigure*>& figures);
    // The layout of a primitive other than the one LayoutOf knows (null for none or a null primitive).
    static KlayLayout* LookUpLayout(const KlayLayoutPrim* prim);
    // Writes the kind's name to the error output (callers check `trace` first).
    void TraceKind(int kind) const;

    KlayDatabase* database_;
    KlayDatabase* second_;
    std::vector<KgeoFigure*> figures_;   // the figures of the emission being made (empty between emissions)
    KhbvBoardNav* nav_ = nullptr;
    int ownsNav_ = 0;
    std::vector<KhbvReadLayerEntry> layers_;
    int emitted_ = 0;
    std::unique_ptr<KgeoBox> extent_;
    int virtualPads_ = 1;
    KhbvPlacementCache cache_;
    KhbvReadTurnedPads turnedPads_;   // the template pads met in this read, turned by the angles met
    KhbvFigureArena* arena_ = nullptr;   // FigureArena() of the read under way, kept for its primitives
    const KlayLayoutPrim* layoutPrim_ = nullptr;   // the primitive a walk hands out or ReadPrim reads, else null
    KlayLayout* layoutOfPrim_ = nullptr;           // its layout
};
