// Stored images of layout objects for tests: the bytes an object's Write produces (the fields after the
// object word, as the store keeps them), the bytes stored for a loaded object, and images of older format
// versions made from current ones, which the builder places as raw images (DesignDbBuilder::PlaceImage).
//
//   Bytes now = TstImageOf(*toeprint);                      // the current form
//   Bytes old = TstToeprintImageBefore(now, 811);           // the same toeprint as version 811 stored it
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class PkArchive;
class PkDatabase;
class PkObject;

using TstBytes = std::vector<std::uint8_t>;

// What the object's Write puts into its image (no store involved).
TstBytes TstImageOf(PkObject& object);
// What `write` puts into an archive of the database (no store involved).
TstBytes TstCaptured(PkDatabase* database, const std::function<void(PkArchive&)>& write);
// The fields of the object's stored image in its database (after the object word), up to the end of the
// image's block (which may hold a few bytes of padding after them); empty without an image.
TstBytes TstStoredImageOf(PkDatabase& database, const PkObject& object);
// Whether the object, written again, gives the bytes stored for it (before any padding of its block).
bool TstRewritesAsStored(PkDatabase& database, PkObject& object);

// Current images turned into those of an older version of the same class. Each takes the current image
// (TstImageOf) and answers the image that version wrote.
//   toeprint   below 812: no pair table flag or table; below 1100: no value 2
//   footprint  below 802: no library index
TstBytes TstToeprintImageBefore(const TstBytes& current, std::int32_t version, std::size_t tableBytes);
TstBytes TstFootprintImageBefore(const TstBytes& current, std::int32_t version);
