// The packed form of vertex records (pattern/kpat_vertex.h) in which polylines, polygons, surface outlines
// and windows are stored since format 704: a stream of 32-bit words made of groups, each starting with a
// header word. Repeated widths, radii and coordinates are left out and restored on reading from running
// "last" values, all 0 at the start of each array; runs of plain points share one header.
//
// Bits that packing adds to header words:
//   0x40000000  point run; the low 16 bits hold the run's point count (1-65535)
//   0x20000000  widths omitted
//   0x00002000  radius omitted                      (outline arcs)
//   0x00020000  x omitted / 0x00040000 y omitted    (outline arc start, path fillet)
//   0x00080000  end x omitted / 0x00100000 end y omitted   (outline arc end: equal to the start's)
//
// Groups and their words:
//   arc (centre, start, end records), outline  header, cx, cy, [radius], [sx], [sy], [sw], [ex], [ey], [ew]
//   arc, path                                   header, cx, cy, radius, sx, sy, [sw], ex, ey, [ew]
//   point run                                   header, then per point x, y, [width]
//   fillet (path only)                          header, [x], [y], [width]
//   any other record                            header, x, y, [width]
// The arc's centre record holds in x and y the unit vector from the start towards the centre scaled by
// 2^30 (not a point): it is stored as it is, never compared with the running coordinates. Unpacking gives
// start and end records the headers 0x00030000 and 0x00050000 exactly.
//
// Outline packing (polygons, surface outlines, windows) leaves out zero widths; path packing (polylines)
// leaves out widths equal to the last width written, and packs fillets. A record list read from a file may
// hold pieces of an arc that are not a whole triple, or headers carrying the packing bits; such records
// are stored as other records with those bits cleared, so the stream always unpacks.
#pragma once

#include "pattern/kpat_vertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class KlayPackMode { Outline = 0, Path = 1 };

// Packs `count` records into `words` (replaced); returns the number of words.
std::size_t KlayPackVertices(const KpatVertex* records, int count, std::vector<std::uint32_t>& words, KlayPackMode mode);
// Unpacks `wordCount` words as stored (big-endian, at `storedWords`, read straight from the image) into
// `records`, which holds at least `wordCount` slots (no group gives more records than it has words), in
// one pass. The number of records, or -1 when the words do not form whole groups (a run count of 0 or
// above 65535, a group cut short) or number more than 2^31 - 1; the slots then hold nothing meant.
int KlayUnpackStoredWords(const std::uint8_t* storedWords, std::size_t wordCount, KlayPackMode mode,
                          KpatVertex* records);
