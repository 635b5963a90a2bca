// KhbvPcbRead: reads a board or panel into the display database of a viewer context. The read base
// (khbv_db_read_base.h) walks the layout database and produces figure lists; this reader names the display
// layer of each list, makes the display primitive and the noun that describe it, registers components and
// pins, and adds the primitive to the display database. Around the walk it lists the layers to read, takes
// the grid and view settings of the design's parameters into the context, sets up the display layers and
// the design's predefined visible-layer groups, and fills the net managers. While reading it reports a
// progress line ("%3d/%3d Now reading... (DataLayer - %s)").
//
// The open-data command calls, in this order: the constructor, OpenAndReadLayers, BuildLayerList,
// OpenAndReadBoard, ApplyLayerDisplay and BuildNets.
//
// The layer and pass of the previous emission belong to the reader (not to the process), so that every
// read names its first layer anew. The reader keeps the interned names of the nets, pads and padstacks it
// has met by their objects, which stay loaded while the design is read: a name shared by many primitives
// is copied and interned once; the net name of a subnet is looked up once by the subnet's object entry.
#pragma once

#include "foundation/kgeo_point.h"
#include "viewer/core/cam/kcam_layout_helpers.h"
#include "viewer/core/khbv_address_table.h"
#include "viewer/core/khbv_db_read_base.h"

#include <array>

class KhbvDBLayer;
class KhbvDBPrim;
class KhbvDispLayer;
class KhbvDispLayerList;
class KhbvDisplayDB;
class KhbvNounFields;
class KlayPadTemp;
class KlayPadstk;
class KlayPadstkRefer;
class KparaLayerAttr;
class KpcbComp;
class KpcbCompTerm;
class KpcbNet;

// What a reader needs of its viewer context.
class KhbvReadHost {
public:
    virtual ~KhbvReadHost() = default;
    virtual KhbvDisplayDB& DisplayDatabase() = 0;
    // Bit 1 (2) board file, bit 2 (4) panel file, bit 3 (8) footprint library.
    virtual std::int32_t OpenMode() const = 0;
    virtual void SetGrid(const KgeoPoint& origin, const KgeoPoint& pitch, const KgeoPoint& first,
                         const KgeoPoint& second) = 0;
    virtual void SetGridShown(int shown) = 0;
    virtual void SetViewFlags(int flipX, int flipY, int reverse) = 0;
    // Shows one progress line of the read (on the main canvas of a context).
    virtual void ShowProgress(const char* line) = 0;
};

class KhbvPcbRead : public KhbvDbReadBase {
public:
    KhbvPcbRead(KhbvReadHost& host, KlayDatabase* database);

    // Takes the figures into a new primitive of the display database. Meant for the layer walks: a primitive
    // whose subnet its reference's image names gets its net name at the next emission or as the walk ends.
    void Emit(std::vector<KgeoFigure*>& figures) override;
    int BuildLayerList();
    // The internal names of a layer object (hole-pass names in pass 1); 1 when found.
    int LayerName(const KtechLayer* layer, KhbvLayerNames* names) const;
    int ApplyLayerDisplay(KhbvDispLayerList& list);
    // Fills the display and assembly nets from the net dictionaries of the board (and of a panel's placed
    // boards), gives the display nets their keys in name order and keeps, in the database, the key of each
    // net whose interned name the read's primitives hold. 0 without a board or a panel's assemblies.
    int BuildNets(KhbvDisplayDB& database);
    int HasReadablePrims(KtechLayer* layer);
    int ShowProgress(const char* name, int dataSide);

    int ProgressTotal() const { return progressTotal_; }
    int ProgressCounter() const { return progressCounter_; }

    // Applies one colour entry of the layer attributes to a display layer: colour, and the mode (1 for
    // the stored display mode 3, else 0) when the stored mode, read unsigned, is at most 4. 0 without
    // an entry or a layer.
    static int ApplyDisplayRecord(const KparaLayerAttr* entry, KhbvDispLayer* layer);

protected:
    // The display database's: the figures it takes are copied there once, not cloned onto the heap.
    KhbvFigureArena* FigureArena() override;
    void BeginWalk() override;
    void EndWalk() override;
    void BeforeRelease(const PkObject* prim) override;

private:
    // Names the display layer of the current layer and pass (layerName_, dataSide_) and shows the progress.
    void NameLayerOfEmission();
    // Answers whether the top primitive's layout is a component's terminal (false without a top primitive).
    // Runs of primitives share a layout: its component and terminal are found once for the run (MeetLayout).
    // Inline in Emit, as NetNameOf: every emission asks both.
    inline bool DescribeComponent(KhbvDBPrim& prim, KhbvDisplayDB& database);
    // Keeps the component and terminal of a layout met anew (describedLayout_ and the two after it).
    [[gnu::noinline]] void MeetLayout(KlayLayout* layout);
    // DescribeComponent for a wire bond: the component of the bond's source terminal.
    [[gnu::noinline]] bool DescribeWireBondComponent(KhbvDBPrim& prim, KhbvDisplayDB& database);
    // The primitive's component number and pin index, from the component table (entries made when new):
    // out of line, as most primitives belong to no component.
    [[gnu::noinline]] void NumberComponent(KhbvDBPrim& prim, KhbvDisplayDB& database, KpcbComp* comp,
                                           KpcbCompTerm* terminal);
    // `padstack` is the placement's (null for none); `current` the database of the board being read (the
    // placed board's inside a panel), whose stack counts the item layer.
    void DescribePadstack(KhbvDBPrim& prim, KhbvNounFields& noun, const KlayPadstkRefer& placement,
                          KlayPadstk* padstack, KlayDatabase* current);
    // KcamPanelLayerNumber of the navigation, without the call in the main board (no current assembly),
    // where a layer keeps its number.
    int PanelLayerNumber(int layer) const;
    // The interned name of a padstack: placements alternate among a few padstacks, so the two met last
    // answer without a look-up.
    const char* PadstackNameOf(const KlayPadstk* padstack);
    // Holes and base points (IsHoleKind): their layers, hole type, name and reference point.
    static bool IsHoleKind(int kind);
    void DescribeHoleKinds(KhbvDBPrim& prim, KhbvNounFields& noun) const;
    // A surface read inside a board assembly: the outline of the placed board when on the board layer.
    void DescribeAssemblyOutline(KhbvDBPrim& prim, KhbvNounFields& noun);
    // The item layer's place among the conductive layers of a database (-1 for another layer), found once
    // for each layer and database met in turn.
    int ConductiveIndexOfItemLayer(KlayDatabase* database);
    // Whether the top primitive's padstack placement (null for a pad primitive) puts a clearance (variant 2
    // or 3) on the item layer, a conductive layer of `current`; `pad` is the top primitive's (PadOfTopPrim),
    // whose placement and conductive position, when it has them, answer without a look-up.
    bool IsClearanceOfTopPrim(const KhbvLayerPad& pad, const KlayPadstkRefer* placement, KlayDatabase* current);
    // Warns of a text figure whose font number is unknown.
    void WarnUnknownFont(const KgeoFigure& figure) const;
    void ApplyPredefinedGroups(KhbvDisplayDB& database);
    // The interned name of the primitive's net (through its primitive reference, else its terminal's net):
    // the subnet AskNetNameAhead found (null for none) answers from the names kept by subnet, else
    // LookUpNetName.
    inline const char* NetNameOf(const KlayLayoutPrim* prim, const PkRodEntry* subnet);
    // Names the net of the primitive an emission filed with its name pending (nothing when none is).
    void NamePendingNet();
    // NetNameOf without the subnet found ahead: out of line, as most primitives name a subnet met before.
    [[gnu::noinline]] const char* LookUpNetName(const KlayLayoutPrim* prim);
    // Asks the processor for what NetNameOf reads of the primitive's subnet, and answers the subnet's entry
    // (null where the reference's image does not tell it in place).
    const PkRodEntry* AskNetNameAhead(const KlayLayoutPrim* prim);
    // The interned name of the net of the primitive's terminal; null when it has none.
    const char* NetNameOfTerminal(const KlayLayoutPrim* prim);
    // The interned name the read gave a net's object; null when it met none, or when the address it met
    // holds another net now (an object unloaded and another loaded in its place).
    const char* InternedNameMet(const KpcbNet* net) const;
    // The interned text of an object's name, made once per object.
    template <class Object, class Name>
    const char* InternedName(const Object* object, Name name);

    KhbvReadHost& host_;
    int progressTotal_ = 0;
    int progressCounter_ = 1;
    // The previous emission's layer and pass, and the display layer they gave.
    const KtechLayer* previousLayer_ = nullptr;
    int previousPass_ = -1;
    bool named_ = false;
    KString layerName_;
    std::int32_t dataSide_ = 1;
    // The display layer of that name in the database it was found in, at its first addition.
    KhbvDBLayer* emissionLayer_ = nullptr;
    const KhbvDisplayDB* emissionDatabase_ = nullptr;
    KhbvAddressTable<const char*> names_;
    KhbvAddressTable<const char*> subnetNames_;   // the interned net name by the object entry of a subnet
    // The display primitive filed last whose net is still to be named, with the primitive it shows and that
    // primitive's subnet: named at the next emission, before the walk hands that primitive back to its
    // database (BeforeRelease), or at the walk's end (Emit says why), so that nothing holds one outside a walk.
    struct PendingNet {
        KhbvDBPrim* prim = nullptr;
        const KlayLayoutPrim* source = nullptr;
        const PkRodEntry* subnet = nullptr;
    };
    PendingNet pendingNet_;
    std::int32_t databaseKind_ = -1;   // the read database's kind, asked at the first pad's emission
    // The component and terminal of the layout DescribeComponent met last (runs of primitives share one).
    const KlayLayout* describedLayout_ = nullptr;
    KpcbComp* describedComp_ = nullptr;
    KpcbCompTerm* describedTerminal_ = nullptr;
    // The layout NetNameOfTerminal named last, and the interned name of its terminal's net (null for none).
    const KlayLayout* netLayout_ = nullptr;
    const char* netLayoutName_ = nullptr;
    // The pad whose name was interned last (runs of primitives share one), and that name.
    const KlayPadTemp* lastPad_ = nullptr;
    const char* lastPadName_ = nullptr;
    struct KnownPadstack {
        const KlayPadstk* padstack = nullptr;
        const char* name = nullptr;
    };
    std::array<KnownPadstack, 2> knownPadstacks_{};   // the newest first
    // The item layer and database ConductiveIndexOfItemLayer met last, and the layer's index there.
    const KtechLayer* indexedLayer_ = nullptr;
    const KlayDatabase* indexedDatabase_ = nullptr;
    int layerIndex_ = -1;
};
