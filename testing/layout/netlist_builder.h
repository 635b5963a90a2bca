// The logical-board part of the design-database builder: a board at KR14 (the root, the board with its
// net and component dictionaries, and its layers), components with terminals, nets with subnets and
// primitive references, and the rule root at KR15 with a component map. Objects are made by the classes'
// own constructors and stored by their own Write operations.
//
//   LayoutDbBuilder b(path, classes);
//   TstLogicalBoard board = TstAddLogicalBoard(b, 4);           // board.layout and board.layers take
//   KpcbComp* u1 = board.AddComp("U1", footprint, 8);           // primitives as any layout does
//   KpcbNet* gnd = board.AddNet("GND");
//   board.Connect(gnd, u1->GetTermAt(0));
//   board.AddPrimRef(board.AddSubnet(gnd), track);
//   TstAddCompMap(b, userPropNames, {{"U1", "destination text"}});
#pragma once

#include "foundation/kgeo_point.h"
#include "testing/layout/primitive_builder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class KlayFootprint;
class KlayLayoutPrim;
class KpcbBoard;
class KpcbComp;
class KpcbCompTerm;
class KpcbContainer;
class KpcbNet;
class KpcbPrimRef;
class KpcbSubnet;
class KlayStringTbl;
class KrulCompMap;

struct TstLogicalBoard : TstBoardLayout {
    DesignDbBuilder* builder = nullptr;
    KpcbContainer* root = nullptr;
    KpcbBoard* board = nullptr;   // also `layout`

    // A component in the component dictionary with `terminals` terminals, placed at origin and angle.
    KpcbComp* AddComp(const char* name, KlayFootprint* footprint, int terminals, KgeoPoint origin = {0, 0},
                      float angle = 0.0f);
    // A net in the net dictionary.
    KpcbNet* AddNet(const char* name);
    void Connect(KpcbNet* net, KpcbCompTerm* terminal);
    KpcbSubnet* AddSubnet(KpcbNet* net);
    KpcbPrimRef* AddPrimRef(KpcbSubnet* subnet, KlayLayoutPrim* primitive);
};

// The root at KR14 with a board whose dictionaries have `buckets` buckets each, and `layers` layers.
TstLogicalBoard TstAddLogicalBoard(LayoutDbBuilder& builder, int layers, std::uint32_t buckets = 31);
// The rule root at KR15 with a component map of entries: (name, text of the user property "destination",
// whose name is added to the user property names when missing).
KrulCompMap* TstAddCompMap(LayoutDbBuilder& builder, KlayStringTbl* userPropNames,
                           const std::vector<std::pair<std::string, std::string>>& entries);
