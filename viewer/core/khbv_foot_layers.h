// What the footprint, padstack and pad readers share: the footprint layers of the library's layer stack
// that a reader shows (each at most once, in order), the display-attribute files of the user
// environment, and the step that stores figures as a display primitive with its noun.
//
// The display-attribute files are looked for under HOME in "mt6400/cs", under MT6_PROJECT_ROOT in
// "kcs/info", under KCSROOT in "info" (each only when its variable is set); the first that exists is
// taken: dispftp.rsc (footprints), disppsk.rsc (padstacks), pad.rsc (pads).
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <string>
#include <vector>

class KgeoFigure;
class KhbvDBPrim;
class KhbvDispLayerList;
class KhbvDisplayDB;
class KlayDatabase;
class KtechFootLayer;
class KtechTech;

// The first display-attribute file of that name ("dispftp", "disppsk", "pad") that exists, or "".
std::string KhbvFindDispAttrFile(const char* name);

class KhbvFootLayers {
public:
    explicit KhbvFootLayers(KlayDatabase* database);

    // Appends the layer, or moves it to the end when it is listed already; 0 for null.
    int AddLayer(KtechFootLayer* layer);
    // Every footprint layer of the layer stack, in stack order.
    int AddAllLayers();
    // The footprint layer of the stack with that 16-bit number, or null.
    KtechFootLayer* FindFootLayer(std::uint16_t number) const;
    // The footprint layers of the stack in stack order (null entries left out).
    std::vector<KtechFootLayer*> StackLayers() const;
    const std::vector<KtechFootLayer*>& Listed() const { return layers_; }
    // Puts every footprint layer of the stack into a display-layer list: shown, coloured 2, 3, ... in stack
    // order, with the layer's comment.
    void ShowStackLayers(KhbvDispLayerList& list) const;

private:
    KtechTech* stack_;
    std::vector<KtechFootLayer*> layers_;
};

// The bytes of a hole that its noun carries: the hole type, and the hole attribute (low three bits).
struct KhbvHoleBytes {
    bool present = false;
    std::uint8_t type = 0;
    std::uint8_t attribute = 0;
};

// Stores the figures as one display primitive of a noun kind on a layer (data side): nothing for an empty
// list (the primitive, when given, is deleted); every text whose font number is not known is reported
// (message 55398) and kept. The figures are copied; `prim` (null: a new one) is taken.
void KhbvStoreFigures(KhbvDisplayDB& database, const std::vector<const KgeoFigure*>& figures, int kind,
                      const char* layerName, KhbvDBPrim* prim, const KhbvHoleBytes& hole);
