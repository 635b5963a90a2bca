// Layouts of primitives for tests, fuzz seeds and benchmarks, written through the layout builder: a board
// layout (a plain KlayLayout at root KR14, standing in for the board until the logical board's classes
// exist) with its layers (primitive owners), one primitive of every class built so far, and raw images of
// the older format versions of primitives and library classes that the classes read but no longer write.
//
//   LayoutDbBuilder b(path, classes);
//   TstLibraryBuilder lib(b);
//   TstBoardLayout board = TstAddBoardLayout(b, 4);
//   TstAddEveryPrimitive(board, lib);          // one of each kind, their library objects added to lib
//   b.Close();
#pragma once

#include "testing/layout/library_builder.h"

#include <cstdint>
#include <string>
#include <vector>

class KlayLayout;
class KlayLayoutPrim;
class KlayPrimOwner;

struct TstBoardLayout {
    KlayLayout* layout = nullptr;
    std::vector<KlayPrimOwner*> layers;
};

// A layout at KR14 with `layers` primitive owners (kept at no root: primitives name them).
TstBoardLayout TstAddBoardLayout(LayoutDbBuilder& builder, int layers);
// One primitive of every class, on layer 0 (padstack placements over every layer), with the pad templates
// and padstacks they place added to the library. Returns them in class order.
std::vector<KlayLayoutPrim*> TstAddEveryPrimitive(TstBoardLayout& board, TstLibraryBuilder& library);
// A board database (kind 0) with a library and one primitive of every class.
bool TstWriteEveryPrimitiveBoard(const std::string& path, PkClassTable* classes);

// Rewrites the stored image of an object (flushed, not changed after) as an older version wrote it: the
// object word with that version, then the given fields, which must fit the image's block.
void TstRewriteAsVersion(LayoutDbBuilder& builder, PkObject& object, std::int32_t version, const std::vector<std::uint8_t>& fields);

// Raw images of older versions, placed in the builder's database; each answers the new object's id.
// A line as version 703 stored it (plain polyline records), in no list.
std::int32_t TstPlaceLine703(LayoutDbBuilder& builder, const std::vector<std::int32_t>& xy, std::int32_t width);
// A pad template as version 703 stored it, with one polyline shape in plain records, listed in the library.
std::int32_t TstPlacePadTemplate703(TstLibraryBuilder& library, const std::string& name);
// A toeprint of a version below 1201 (811: no pair table, 814 and 1099: no value 2) in the footprint's next
// pad slot, with a footprint pad flagged 0x40 at p40 and a padstack position flagged 0x80 at p80 in it.
std::int32_t TstPlaceOldToeprint(TstLibraryBuilder& library, KlayFootprint* footprint, std::int32_t version,
                                 KgeoPoint p40, KgeoPoint p80);
// A footprint as version 801 stored it (no library index).
std::int32_t TstPlaceFootprint801(TstLibraryBuilder& library, const std::string& name);
// The library root replaced by a container image of version 801 (one settings record or none) or 802 (a
// slot table without usage counts), naming the same managers.
std::int32_t TstPlaceOldLibraryRoot(TstLibraryBuilder& library, std::int32_t version, bool withRecord);
