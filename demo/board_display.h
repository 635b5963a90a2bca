// A board's figures built into a display list of three levels, as the viewer shows them on the screen:
// layer, net and kind of figure (the figure's type code). Board figures with widths, arcs and holes
// (tracks, surfaces, board polygons and rectangles, square holes, thermal lands, dimensions) go through the
// draw mode into drawing-mode records; plain figures (circles, donuts, ovals, texts, ...) become records of
// their own kind. A pad placement draws the pads of its padstack from the library on each of its layers.
// Each leaf starts with its layer's colour and the fill pattern its records need, so any key replays on
// its own.
//
// Layers are keyed 1, 2, ... in the order of the technology's conducting layers, then its other layers;
// a board without a technology keys its layers in the order its primitives name them. Padstack layer i
// is layer key i + 1. Nets are keyed 1, 2, ... as met (0: no net).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/kgeo_box_rep.h"

class KgeoFigure;
class KgrDisplayList;
class KlayDatabase;
class KlayLayoutPrim;
class KlayPadstkRefer;
class KpatDsmBase;
class PkClassTable;

// What a build made: the records inserted, the extent of the figures, the layers met.
struct BoardDisplayResult {
    std::int64_t records = 0;
    KgeoBoxRep extent{1, 1, 0, 0};   // x2 < x1: nothing was drawn
    int layers = 0;
    std::vector<std::string> layerNames;   // by key - 1; empty names for layers without one
    std::vector<std::string> netNames;     // by key - 1
};

class BoardDisplayBuilder {
public:
    // The list must have three levels. The colour of layer key k is colour index 1 + (k - 1) % colours.
    BoardDisplayBuilder(KgrDisplayList& list, int colours);
    ~BoardDisplayBuilder();
    BoardDisplayBuilder(const BoardDisplayBuilder&) = delete;
    BoardDisplayBuilder& operator=(const BoardDisplayBuilder&) = delete;

    // Opens the board file for viewing and builds all its figures. False with a message in *error when the
    // file cannot be opened or read (missing, damaged, not a board); the list may then hold part of it.
    bool BuildFile(const std::string& path, PkClassTable* classes, std::string* error);

    const BoardDisplayResult& Result() const { return result_; }

private:
    void BuildDatabase(KlayDatabase& database);
    void AddPrimitive(const KlayLayoutPrim& primitive, int layer);
    void AddPads(const KlayPadstkRefer& placement, int net);
    void AddFigure(const KgeoFigure& figure, int layer, int net);
    void Leaf(int layer, int net, int kind, int fill);
    int LayerKey(const void* owner);
    int NetKey(const KlayLayoutPrim& primitive);
    void Grow(const KgeoBoxRep& box);
    void Count(std::intptr_t inserted);

    KgrDisplayList& list_;
    int colours_;
    KpatDsmBase* mode_;
    std::set<std::tuple<int, int, int>> started_;
    std::map<const void*, int> layers_;
    std::map<const void*, int> nets_;
    BoardDisplayResult result_;
};
