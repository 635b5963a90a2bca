// Reading a field or two of an object that is not loaded, straight from its stored image: a walk over
// many objects that needs only one link of each (a primitive's net reference, say) then loads none of
// them. The caller makes an archive over entry->ImagePosition() of the database named here, reads the
// class word with PkReadClassId and then the fields as the class's stored form lays them out.
#pragma once

#include <cstdint>

class PkArchive;
class PkDatabase;
struct PkRodEntry;

// The open database to read the entry's image from; null for a loaded, deleted or free entry, one
// without an image, or a closed database. Nothing of the entry changes; a damaged image raises as its
// load would.
PkDatabase* PkImageDatabase(const PkRodEntry* entry);
// The class id of the image an archive was just made over (its first word).
std::int32_t PkReadClassId(PkArchive& archive);
