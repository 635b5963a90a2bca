// The read helpers of the board and panel readers: they take a figure, a shape list, a point or an angle of
// the object the board navigation stands on and bring it from the coordinates of the board of the current
// board assembly into those of the main board. In the main board nothing changes.
//
// Placing a figure walks the chain of the current assembly from itself up to depth 1; at each assembly
// with position P, angle A (degrees) and flip code F: move by P, rotate by A about P, then mirror about P
// (F = 1 in x, 2 in y, 3 both). A sub-board of type 0 or 2 can be placed; others are left unplaced.
//
// Failures go to the error stack and answer null or 0: 21118 (severity 3) for a missing database, layer
// map, mapped layer or argument; 21119 (severity 3) for a primitive kind the function does not take;
// 20016 (severity 2, "Data no exsit.") when the navigation stands on nothing.
#pragma once

#include "foundation/kgeo_point.h"
#include "viewer/core/khbv_layout_lookup.h"

#include <vector>

class KgeoFigure;
class KhbvBoardNav;
class KhbvFigureArena;
class KlayDatabase;
class KlayLayoutPrim;
class KlayPadTemp;
class KpcbLayerMap;
class KtechLayer;
class PkObject;

// The last layer mapping of the pad helpers, one per reader: used when the layer argument, the current
// database and the current layer map are the same again.
// Beside it, the pad template the last helper call looked up (its virtual-pad test) for its item on the
// mapped layer: a reader describing the shapes it got asks for the same pad again, and the answer holds
// while nothing is edited. Each helper call replaces it (null `padItem` when that call kept none: only the
// padstack shape helper keeps its pad).
struct KhbvPlacementCache {
    const PkObject* layerArgument = nullptr;
    KlayDatabase* database = nullptr;
    PkObject* mappedLayer = nullptr;
    const KpcbLayerMap* map = nullptr;
    const KlayLayoutPrim* padItem = nullptr;
    const KtechLayer* padLayer = nullptr;
    KlayDatabase* padDatabase = nullptr;
    KhbvLayerPad pad{};   // with the placement and conductive position of a padstack's pad on a conductive layer
    // The padstack look-up of `database`, set up with each new layer mapping rather than for every pad.
    KhbvPadstkLookup lookup{nullptr};

    // What the last call found for that item, layer and database; null when it looked up another.
    const KhbvLayerPad* KnownPad(const KlayLayoutPrim* item, const KtechLayer* layer,
                                 const KlayDatabase* database) const;
};

// An angle (degrees, single precision as stored) carried into the main board: the assemblies' angles
// added, mirrored by their flip codes, normalised into [0, 360).
double KhbvPanelAngle(KhbvBoardNav* nav, const float* degrees);
int KhbvPlaceFigureInPanel(KhbvBoardNav* nav, KgeoFigure* figure);
int KhbvPlaceShapesInPanel(KhbvBoardNav* nav, KlayGeoList* shapes);
void KhbvPointInPanel(KgeoPoint* out, KhbvBoardNav* nav, const KgeoPoint& point);
// A new figure of the navigation's current item in main-board coordinates, or null. With an arena, the
// copy is made there where its class copies into one (khbv_figure_arena.h: dropped with KhbvDropFigure),
// else cloned onto the heap.
KgeoFigure* KhbvItemFigureInPanel(KhbvBoardNav* nav, KhbvFigureArena* arena = nullptr);
// The pad shapes of the current item (a pad reference or instance) on a layer, placed; or none.
KhbvShapeList KhbvPadShapesInPanel(KhbvBoardNav* nav, KhbvPlacementCache* cache, const PkObject* layer,
                                   int virtualPadCheck);
KhbvShapeList KhbvPadShapesInPanelNoCache(KhbvBoardNav* nav, const PkObject* layer, int virtualPadCheck);
// The shapes of the current item (pad or padstack primitive) on a layer, placed; the layer of the
// current board they were taken on, and whether a virtual pad refused them.
KhbvShapeList KhbvPadstkShapesInPanel(KhbvBoardNav* nav, KhbvPlacementCache* cache, const PkObject* layer,
                                      PkObject** mappedLayer, int virtualPadCheck, int* virtualPad);
// The same shapes without copying a padstack's pad on a conductive layer (KhbvPadShapes): a copy made from
// `source` is placed by the padstack (unless placed already) and then by KhbvPlaceFiguresInPanel. Empty
// where KhbvPadstkShapesInPanel answers none.
KhbvPadShapes KhbvPadstkShapeSourceInPanel(KhbvBoardNav* nav, KhbvPlacementCache* cache, const PkObject* layer,
                                          PkObject** mappedLayer, int virtualPadCheck, int* virtualPad);
// Places figures of the current board into the main board, as KhbvPlaceShapesInPanel a shape list.
int KhbvPlaceFiguresInPanel(KhbvBoardNav* nav, const std::vector<KgeoFigure*>& figures);
