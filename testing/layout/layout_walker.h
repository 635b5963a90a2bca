// TstWalkLayoutRoots: reads everything the layout model can reach from the named roots of an open layout
// database: headers, status records, text tables, containers, the trash and configuration lists, name
// dictionaries with their named objects and property lists, layouts with every primitive (each asked for
// its figure, box, reference point and, for placements, what the library gives them), and the footprint
// library: every pad template, padstack, padstack group and footprint with its layers, toeprints and their
// primitives, the logical board (netlist_walker.h) and the rule data (rules_walker.h). Used by the fuzz
// target, the damaged-database tests and the speed benchmark: a damaged database must end in a refused
// open or a PkException, never a crash, a hang or an allocation the file cannot justify. Returns the
// number of objects visited.
#pragma once

#include <cstdint>

class KlayDatabase;
class KlayLayout;

int TstWalkLayoutRoots(KlayDatabase& database);
// Loads every primitive of a layout and asks each for its geometry; the number of primitives.
std::int64_t TstWalkLayout(KlayLayout* layout);
