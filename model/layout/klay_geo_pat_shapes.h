// The padstack shapes built on the pattern figures of surfaces, square holes, thermal lands and board
// rectangles (klay_geo_shapes.h lists the family). Their figures come with the second part of the pattern
// figures; until those are built, no shape of these kinds exists and copying one is refused by the list.
#pragma once

#include <cstdint>

class KgeoFigure;
class KlayGeoList;
class KlayGeometry;
class PkClassTable;

// A copy of a figure of one of these kinds added to the list; null for any other kind.
KlayGeometry* KlayAddPatShapeCopy(KlayGeoList& list, const KgeoFigure& figure, std::int32_t* index);
// Registers these shape classes in the shape table.
void KlayRegisterPatShapes(PkClassTable* table);
