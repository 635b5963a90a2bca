// KhbvPickIndex: where the primitives of one display-database layer lie, so that a hit test looks only at
// those near the pointer. Each primitive is kept with its position in the layer's walk order (nouns in
// chain order, their primitives in chain order) and the box around all its figures, in a uniform grid of
// cells over the layer's extent; primitives that would cover many cells are kept in a list of their own.
//
// A query answers the primitives whose box, grown by a margin, holds a point, in walk order, so that a
// hit test over the answer finds the same first primitive as a walk over the whole layer.
// The layer builds its index on the first hit test and drops it whenever it changes.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

#include <cstdint>
#include <vector>

class KhbvDBLayer;
class KhbvDBNoun;
class KhbvDBPrim;

class KhbvPickIndex {
public:
    struct Entry {
        KgeoBox box;
        std::int32_t ordinal;   // position in the layer's walk order, from 0
        KhbvDBPrim* prim;
        KhbvDBNoun* noun;
    };

    explicit KhbvPickIndex(const KhbvDBLayer& layer);

    // The number of primitives of the layer.
    std::int32_t Count() const { return count_; }
    // The entries whose box grown by `margin` on every side holds the point, in walk order, from `first`
    // (an ordinal) on.
    void Query(const KgeoPoint& point, std::int64_t margin, std::int32_t first, std::vector<const Entry*>& out) const;

private:
    int CellOf(std::int64_t v, std::int64_t low, std::int64_t size, int cells) const;

    std::vector<Entry> entries_;
    std::vector<std::vector<std::int32_t>> cells_;   // indices into entries_, ascending
    std::vector<std::int32_t> large_;                // entries that span many cells
    std::int32_t count_ = 0;
    KgeoBox extent_{0, 0, 0, 0};
    int columns_ = 0;
    int rows_ = 0;
    std::int64_t cellWidth_ = 1;
    std::int64_t cellHeight_ = 1;
};
