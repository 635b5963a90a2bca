// KhbvPickIndex: see khbv_pick_index.h.
#include "viewer/core/khbv_pick_index.h"

#include "viewer/core/khbv_display_db.h"

#include <algorithm>
#include <cmath>

namespace {

// A primitive whose box covers more cells than this goes to the list of large ones.
constexpr std::int64_t kMaxCellsPerEntry = 16;

// Unites the boxes of a primitive's figures. The first figure replaces the zero start value, which
// would otherwise pull the origin into the result: a lone figure from 100 to 200 would give 0 to
// 200. A primitive without figures yields the zero box, so the constructor does not ask for one.
KgeoBox PrimBox(const KhbvDBPrim& prim)
{
    KgeoBoxRep all{0, 0, 0, 0};
    for (int i = 0; i < prim.FigureCount(); ++i) {
        KgeoBoxRep rep;
        prim.FigureAt(i)->BoundingBox(&rep);
        if (i == 0) {
            all = rep;
        } else {
            all.x1 = std::min(all.x1, rep.x1);
            all.y1 = std::min(all.y1, rep.y1);
            all.x2 = std::max(all.x2, rep.x2);
            all.y2 = std::max(all.y2, rep.y2);
        }
    }
    return KgeoBox(all);
}

}  // namespace

// Works in three passes: collects the entries, sizes the grid from their joint extent, then files
// each entry's index by the cells its box touches. The entries hold plain pointers into the layer,
// so the index may be used only while those primitives and nouns exist.
KhbvPickIndex::KhbvPickIndex(const KhbvDBLayer& layer)
{
    for (KChainIterator n(layer.Nouns()); n.Current() != nullptr; n.Step()) {
        auto* noun = static_cast<KhbvDBNoun*>(n.Current());
        for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
            auto* prim = static_cast<KhbvDBPrim*>(p.Current());
            if (prim->FigureCount() > 0)
                entries_.push_back({PrimBox(*prim), count_, prim, noun});
            // Counts primitives without figures too, so that ordinals stay walk positions: if the
            // second of three has none, the entries carry 0 and 2 and the count is 3.
            ++count_;
        }
    }
    // Without entries the grid keeps zero columns and rows; Query makes the same test before it
    // touches a cell.
    if (entries_.empty())
        return;
    extent_ = entries_.front().box;
    for (const Entry& e : entries_) {
        extent_.x1 = std::min(extent_.x1, e.box.x1);
        extent_.y1 = std::min(extent_.y1, e.box.y1);
        extent_.x2 = std::max(extent_.x2, e.box.x2);
        extent_.y2 = std::max(extent_.y2, e.box.y2);
    }
    // About two primitives per cell, in a grid as square as the extent allows.
    const double width = static_cast<double>(std::int64_t{extent_.x2} - extent_.x1) + 1;
    // Widened before the subtraction, which could overflow an int. The added 1 keeps a flat extent
    // from giving a side of zero, by which the next lines divide.
    const double height = static_cast<double>(std::int64_t{extent_.y2} - extent_.y1) + 1;
    const double cells = std::max(1.0, static_cast<double>(entries_.size()) / 2);
    // With 200 entries over 1000 by 250 units, 100 cells are wanted, the side is 50, and the grid
    // gets 20 columns and 5 rows.
    const double side = std::sqrt(width * height / cells);
    columns_ = static_cast<int>(std::clamp(std::ceil(width / side), 1.0, 4096.0));
    rows_ = static_cast<int>(std::clamp(std::ceil(height / side), 1.0, 4096.0));
    // Rounded up so that the columns together span the whole width; the size is at least 1, so
    // CellOf never divides by zero.
    cellWidth_ = static_cast<std::int64_t>(std::ceil(width / columns_));
    cellHeight_ = static_cast<std::int64_t>(std::ceil(height / rows_));
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries_.size()); ++i) {
        const KgeoBox& b = entries_[static_cast<std::size_t>(i)].box;
        const int c1 = CellOf(b.x1, extent_.x1, cellWidth_, columns_), c2 = CellOf(b.x2, extent_.x1, cellWidth_, columns_);
        const int r1 = CellOf(b.y1, extent_.y1, cellHeight_, rows_), r2 = CellOf(b.y2, extent_.y1, cellHeight_, rows_);
        // A box over 4 by 4 cells is still filed in the grid; one over 17 by 1 goes to the large
        // list alone, which Query tests in full.
        if (std::int64_t{c2 - c1 + 1} * (r2 - r1 + 1) > kMaxCellsPerEntry) {
            large_.push_back(i);
            continue;
        }
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)].push_back(i);
    }
}

// Values outside the grid land in its border cells. With low 100, size 50 and 4 cells, 220 gives
// cell 2, 60 gives 0 and 400 gives 3.
int KhbvPickIndex::CellOf(std::int64_t v, std::int64_t low, std::int64_t size, int cells) const
{
    const std::int64_t cell = (v - low) / size;
    return static_cast<int>(std::clamp<std::int64_t>(cell, 0, cells - 1));
}

void KhbvPickIndex::Query(const KgeoPoint& point, std::int64_t margin, std::int32_t first,
                          std::vector<const Entry*>& out) const
{
    out.clear();
    if (entries_.empty())
        return;
    const std::int64_t x = point.x, y = point.y;
    // The exact test, applied to large and gridded entries alike; the cells only narrow down the
    // candidates.
    auto holds = [&](const Entry& e) {
        return e.ordinal >= first && x >= e.box.x1 - margin && x <= e.box.x2 + margin && y >= e.box.y1 - margin &&
               y <= e.box.y2 + margin;
    };
    std::vector<std::int32_t> found;
    for (std::int32_t i : large_) {
        if (holds(entries_[static_cast<std::size_t>(i)]))
            found.push_back(i);
    }
    if (x >= extent_.x1 - margin && x <= extent_.x2 + margin && y >= extent_.y1 - margin && y <= extent_.y2 + margin) {
        // The search spans the margin on both sides, because a box is filed without it. With cells
        // 50 wide from 0, a point at 98 and margin 5 search columns 1 and 2, so a box starting at
        // 101 is found.
        const int c1 = CellOf(x - margin, extent_.x1, cellWidth_, columns_), c2 = CellOf(x + margin, extent_.x1, cellWidth_, columns_);
        const int r1 = CellOf(y - margin, extent_.y1, cellHeight_, rows_), r2 = CellOf(y + margin, extent_.y1, cellHeight_, rows_);
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                for (std::int32_t i : cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)]) {
                    if (holds(entries_[static_cast<std::size_t>(i)]))
                        found.push_back(i);
                }
            }
        }
    }
    // Entry indices follow walk order; an entry met in several cells is kept once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // The answers point into the entries of this index and are valid only while it lives.
    for (std::int32_t i : found)
        out.push_back(&entries_[static_cast<std::size_t>(i)]);
}
