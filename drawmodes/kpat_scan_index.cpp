// The priority search tree of the scan-line fills.
#include "drawmodes/kpat_scan_index.h"

#include <algorithm>

KpatScanIndex::KpatScanIndex(std::vector<KpatScanItem> items) : items_(std::move(items))
{
    if (items_.empty())
        return;
    std::sort(items_.begin(), items_.end(),
              [](const KpatScanItem& a, const KpatScanItem& b) { return a.highY < b.highY; });
    lowest_ = items_[0].lowY;
    highest_ = items_[0].highY;
    for (const KpatScanItem& item : items_) {
        lowest_ = std::min(lowest_, item.lowY);
        highest_ = std::max(highest_, item.highY);
    }
    nodes_.reserve(items_.size());
    root_ = Build(0, static_cast<int>(items_.size()));
}

// The node of items [from, to): the item of smallest lowest y moves to the front and becomes the node's;
// the others keep their order by highest y and split at their middle. Recursion depth is log n.
int KpatScanIndex::Build(int from, int to)
{
    if (from >= to)
        return -1;
    int best = from;
    for (int i = from + 1; i < to; ++i) {
        if (items_[static_cast<std::size_t>(i)].lowY < items_[static_cast<std::size_t>(best)].lowY)
            best = i;
    }
    // Moving the chosen item to the front shifts the others by one, keeping their order.
    std::rotate(items_.begin() + from, items_.begin() + best, items_.begin() + best + 1);
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{from, items_[static_cast<std::size_t>(from)].lowY, 0, -1, -1});
    const int restFrom = from + 1;
    if (restFrom < to) {
        const int mid = restFrom + (to - restFrom) / 2;
        nodes_[static_cast<std::size_t>(index)].split = items_[static_cast<std::size_t>(mid)].highY;
        const int left = Build(restFrom, mid);
        const int right = Build(mid, to);
        nodes_[static_cast<std::size_t>(index)].left = left;
        nodes_[static_cast<std::size_t>(index)].right = right;
    }
    return index;
}

void KpatScanIndex::Query(std::int32_t y, std::vector<int>& tags) const
{
    std::vector<int> stack;
    if (root_ >= 0)
        stack.push_back(root_);
    while (!stack.empty()) {
        const Node& node = nodes_[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        if (node.minLow > y)
            continue;
        const KpatScanItem& item = items_[static_cast<std::size_t>(node.item)];
        if (item.highY >= y)
            tags.push_back(item.tag);
        if (node.left >= 0 && node.split >= y)
            stack.push_back(node.left);
        if (node.right >= 0)
            stack.push_back(node.right);
    }
}
