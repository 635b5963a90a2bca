// The order of a column's vertical pieces: few or many, the permutation is the one that sorting the pieces
// cut as edges by (Ymin, Ymax) gives, groups of equal ranges included (their places decide which piece goes
// out).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "relations/crossing/kg3_sweep_edge.h"
#include "relations/crossing/kg3_vertical_order.h"

namespace {

struct Spread {
    const char* name;
    std::int32_t low, high;   // the ordinates the piece ends are drawn from
    int values;               // how many distinct ordinates in that range
};

TEST(Kg3VerticalOrder, ManyPiecesComeInTheOrderOfThePieceSort)
{
    const Spread spreads[] = {
        {"one range", 0, 10, 2},
        {"a few equal and nested ranges", -5, 5, 4},
        {"many ranges", -100000, 100000, 60},
        {"at the 32-bit ends", -2147483647 - 1, 2147483647, 5},
    };
    std::mt19937_64 rng(57);
    for (const Spread& s : spreads) {
        for (const std::size_t count : {16u, 17u, 40u, 1000u}) {
            std::vector<std::int32_t> ordinates;
            for (int i = 0; i < s.values; ++i)
                ordinates.push_back(static_cast<std::int32_t>(s.low + (static_cast<std::int64_t>(s.high) - s.low) * i / (s.values - 1)));
            std::deque<Kg3SweepEdge> edges(count);
            std::vector<Kg3SweepEdge*> pieces;
            for (Kg3SweepEdge& e : edges) {
                const std::int32_t a = ordinates[rng() % ordinates.size()], b = ordinates[rng() % ordinates.size()];
                e.SetEnds({7, a}, {7, b});
                pieces.push_back(&e);
            }
            std::vector<Kg3SweepEdge*> expected = pieces;
            std::sort(expected.begin(), expected.end(), [](const Kg3SweepEdge* a, const Kg3SweepEdge* b) {
                return a->Ymin() != b->Ymin() ? a->Ymin() < b->Ymin() : a->Ymax() < b->Ymax();
            });
            std::vector<Kg3VerticalPiece> records;
            for (std::uint32_t i = 0; i < pieces.size(); ++i)
                records.emplace_back(pieces[i]->Ymin(), pieces[i]->Ymax(), i, pieces[i]->P.y < pieces[i]->Q.y);
            Kg3SortVerticalPieces(&records);
            std::vector<Kg3SweepEdge*> sorted;
            for (const Kg3VerticalPiece& r : records)
                sorted.push_back(pieces[r.vertical]);
            EXPECT_EQ(sorted, expected) << s.name << ", " << count << " pieces";
        }
    }
}

}  // namespace
