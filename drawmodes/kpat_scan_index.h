// KpatScanIndex: the index through which a scan-line fill finds the elements that a horizontal scan line
// y can meet, instead of testing every element of the area on every scan line. Each element is an item
// {lowest y, highest y, tag}; a query reports every item with lowest y <= y <= highest y.
//
// It is a priority search tree built once per fill: the items are sorted by highest y; each node holds,
// of the items of its range, the one with the smallest lowest y, and splits the rest at the middle, the
// split value being the highest y of the middle item (every item left of it ends at or below it). A query
// stops in a node whose lowest y lies above y (nothing below it starts early enough) and goes left only
// when the split value reaches y, so it costs O(log n + reported items).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/kgeo_point.h"

// The crossing of the row y with the segment from lower to upper (lower.y < y < upper.y), rounded as the
// region engine rounds crossings: the nearest integer x, ties towards larger x.
KgeoPoint KpatScanCrossing(const KgeoPoint& lower, const KgeoPoint& upper, std::int32_t y);

struct KpatScanItem {
    std::int32_t lowY = 0;
    std::int32_t highY = 0;
    int tag = 0;   // the caller's number of the element
};

class KpatScanIndex {
public:
    // Builds the tree over the items (their order is not kept).
    explicit KpatScanIndex(std::vector<KpatScanItem> items);
    // Appends the tag of every item that y meets, in no particular order.
    void Query(std::int32_t y, std::vector<int>& tags) const;
    bool IsEmpty() const { return items_.empty(); }
    std::int32_t LowestY() const { return lowest_; }
    std::int32_t HighestY() const { return highest_; }

private:
    struct Node {
        int item = -1;            // the item with the smallest lowest y of the node's range
        std::int32_t minLow = 0;  // its lowest y
        std::int32_t split = 0;   // highest y of the middle item of the rest
        int left = -1;
        int right = -1;
    };
    int Build(int from, int to);

    std::vector<KpatScanItem> items_;
    std::vector<Node> nodes_;
    int root_ = -1;
    std::int32_t lowest_ = 0;
    std::int32_t highest_ = 0;
};
