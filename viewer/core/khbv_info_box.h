// The text of the information box of a pick: the description of the first selection (its kind, size, net,
// component and layer, by the display database) and, when a previous selection exists, two more lines
// with the distance between the previous selection and the new primitive ("Distance: 0.35mm"), or the
// note that it cannot be measured when no pair of their figures has a distance.
#pragma once

#include "geometry/kgeo_box.h"

#include <string>
#include <vector>

class KhbvDBPrim;
class KhbvDisplayDB;
struct KhbvSelection;

struct KhbvInfoBoxText {
    std::vector<std::string> lines;   // without line ends; trailing empty lines dropped
    int count = 0;                    // the lines that size the box
    bool measured = false;            // a distance was found: `nearest` holds its two points
    KgeoBoxRep nearest{0, 0, 0, 0};   // the previous selection's point first
};

KhbvInfoBoxText KhbvComposeInfoBox(KhbvDisplayDB& database, const KhbvSelection& first, const KhbvDBPrim* previous,
                                   const KhbvDBPrim& prim);
