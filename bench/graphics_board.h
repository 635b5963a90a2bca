// A generated board as the viewer shows it: demo_large_board.h writes a board of N primitives over 8 layers
// (with the demo's layer stack and layer display), and the viewer core (khbv_picture_view.h) opens it into
// its display database and builds its display lists, keyed by display layer, display net and pass, as the
// viewer does. Used by the display-list benchmarks.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/bench_files.h"
#include "demo/demo_large_board.h"
#include "graphics/kgr_display_list.h"

namespace bench {

constexpr int kBoardLayers = 8;

// The colours of the peer's layers (8-bit RGB), one per layer.
inline constexpr unsigned char kBoardPalette[kBoardLayers][3] = {
    {220, 60, 50}, {50, 160, 220}, {230, 190, 40}, {80, 200, 90},
    {200, 90, 200}, {240, 130, 40}, {120, 120, 240}, {200, 200, 200}};

// The board file of `primitives` primitives over eight layers, written once per process into the
// benchmarks' folder.
inline const std::string& EightLayerBoard(std::int64_t primitives)
{
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(primitives); found != made.end())
        return found->second;
    const std::string path = Folder().File("board8-" + std::to_string(primitives) + ".pcb");
    if (!DemoWriteLargeBoard(path, DesignClasses(), primitives, kBoardLayers, 7))
        throw std::runtime_error("cannot write " + path);
    return made.emplace(primitives, path).first->second;
}

// The records held below a node of the list at `level` (the root is level 0).
inline std::int64_t CountRecords(const KgrDisplayList& list, const KgrDisplayNode* node, int level)
{
    std::int64_t records = 0;
    if (level == list.LevelCount()) {
        for (const KgrDisplayEntry* e = node->firstEntry; e != nullptr; e = e->next)
            ++records;
        return records;
    }
    if (node->buckets == nullptr)
        return 0;
    for (int b = 0; b < node->bucketEnd; ++b) {
        for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
            records += CountRecords(list, child, level + 1);
    }
    return records;
}

inline std::int64_t CountRecords(KgrDisplayList& list)
{
    return CountRecords(list, list.Root(), 0);
}

}  // namespace bench
