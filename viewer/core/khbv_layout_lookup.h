// Look-ups of the viewer's readers in an open layout database: the pad of a pad or padstack primitive on a
// layer, the shapes such a primitive puts on a layer, the figure of a noun reference, and the record into
// which the layer display parameters of a design are collected.
//
// Layers are the layer objects of the layer stack (ktech_*.h). On a conductive layer a padstack placement
// puts the pad of its variant there (variants 2 and 3 are clearances), on a non-conductive layer the
// optional pad keyed by the layer's number, and on the hole layer (system layer 3) its hole. A conductive
// layer is counted by its position in the stack (0 = first), as the placements count their range.
#pragma once

#include "model/layout/klay_padstk_refer.h"
#include "model/params/kpara_view_settings.h"

#include <array>
#include <cstdint>
#include <memory>

class KgeoFigure;
class KlayDatabase;
class KlayGeoList;
class KlayLayoutPrim;
class KlayPadMgr;
class KlayPadTemp;
class KlayPadstk;
class KtechLayer;

// A list of shapes handed to a caller; deletes its shapes.
using KhbvShapeList = std::unique_ptr<KlayGeoList, void (*)(KlayGeoList*)>;
KhbvShapeList KhbvNoShapes();

// The shapes a pad or padstack primitive puts on a layer, where they can be had without copies: a
// padstack's pad on a conductive layer as the list that keeps its shapes (`source`, whose shapes go through
// `placement`'s PlaceFigure unless placed already); every other case as a placed copy (`copy`).
struct KhbvPadShapes {
    const KlayPadstkRefer* placement = nullptr;
    KlayPadstkRefer::PadShapeSource source;
    KhbvShapeList copy = KhbvNoShapes();

    // No shape at all: neither a copy nor a source list with slots.
    bool Empty() const;
};

// The pad template a primitive has on a layer, with what its shapes need to take it without a second
// look-up: for a padstack's pad on a conductive layer, the placement, its padstack and the layer's position
// in the stack, with the primitive and layer it was found for (so that it is never taken for another).
struct KhbvLayerPad {
    KlayPadTemp* pad = nullptr;
    const KlayPadstkRefer* placement = nullptr;
    KlayPadstk* padstack = nullptr;
    int conductiveIndex = -1;
    const KlayLayoutPrim* prim = nullptr;
    const KtechLayer* layer = nullptr;
};

class KhbvPadstkLookup {
public:
    explicit KhbvPadstkLookup(KlayDatabase* database);

    // The pad template a pad or padstack primitive has on a layer, or null.
    KlayPadTemp* PadOnLayer(const KlayLayoutPrim* prim, const KtechLayer* layer) const;
    // The same pad with the placement and conductive position where a padstack's pad was found.
    KhbvLayerPad LayerPadOf(const KlayLayoutPrim* prim, const KtechLayer* layer) const;
    // The placed shapes of a pad or padstack primitive on a layer (a pad primitive: its own shapes), or none.
    KhbvShapeList PrimFigureOnLayer(const KlayLayoutPrim* prim, const KtechLayer* layer) const;
    // The shapes PrimFigureOnLayer copies, without the copy where it can (same look-ups and messages).
    KhbvPadShapes PrimShapesOnLayer(const KlayLayoutPrim* prim, const KtechLayer* layer) const;
    // PrimShapesOnLayer for a pad LayerPadOf gave for the same primitive and layer: a padstack's pad found on a
    // conductive layer gives its shapes from the template held, anything else is looked up as there.
    KhbvPadShapes PrimShapesOfPad(const KlayLayoutPrim* prim, const KtechLayer* layer, const KhbvLayerPad& found) const;

    // Whether a pad template is a virtual pad, remembered for the pads of PadOfNumber.
    bool IsVirtualPad(KlayPadTemp& pad) const;

    KlayDatabase* Database() const { return database_; }
    const KlayPadMgr* PadManager() const { return pads_; }

private:
    // The pad template of a number, remembered: a reader asks for the few pads of a design's padstacks
    // over and over, and nothing edits the library while a look-up lives.
    KlayPadTemp* PadOfNumber(std::uint16_t number) const;
    // The conductive position of a layer, the last one asked for remembered.
    int ConductiveIndexOf(const KtechLayer* layer) const;

    struct KnownPad {
        std::uint16_t number = 0;
        KlayPadTemp* pad = nullptr;
        int virtualPad = -1;   // unknown until asked
    };

    KlayDatabase* database_;
    const KlayPadMgr* pads_ = nullptr;
    // By the number's low bits: a design's padstacks use a handful of pads, and a look-up made for one call
    // sets up no more than this.
    mutable std::array<KnownPad, 4> knownPads_{};
    mutable const KtechLayer* indexedLayer_ = nullptr;
    mutable int layerIndex_ = -1;
};

// The position of a conductive layer in the stack of its database (0 = first); -1 for another layer.
int KhbvConductiveIndex(KlayDatabase* database, const KtechLayer* layer);
// The variant a padstack primitive has at a 0-based conductive index; -1 outside its range.
int KhbvPadstkVariant(const KlayLayoutPrim* prim, int conductiveIndex);

// A new figure of a noun reference: the referred primitive's figure turned by the angle of the layout that
// holds the reference (degrees taken in single precision) about (0, 0) and moved by its origin; null when
// the referred primitive gives no figure.
KgeoFigure* KhbvNounReferenceFigure(const KlayLayoutPrim* prim);

// The layer display parameters of a design's parameter root.
using KparaLayerDisplaySet = KparaViewSettings;
