// The generated large boards that the viewer benchmarks open: demo_large_board.h's board of N primitives
// of the generator's mix on 8 copper layers, with its logical board, written once per process and name
// prefix into the benchmarks' temporary folder.
#pragma once

#include "bench/bench_files.h"
#include "demo/demo_large_board.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace bench {

constexpr int kLargeBoardLayers = 8;

// The path of "<prefix>-<primitives>.pcb", written on first use.
inline const std::string& LargeBoard(const std::string& prefix, std::int64_t primitives)
{
    static std::map<std::pair<std::string, std::int64_t>, std::string> made;
    if (auto found = made.find({prefix, primitives}); found != made.end())
        return found->second;
    const std::string path = Folder().File(prefix + "-" + std::to_string(primitives) + ".pcb");
    if (!DemoWriteLargeBoard(path, DesignClasses(), primitives, kLargeBoardLayers))
        throw std::runtime_error("cannot write " + path);
    return made.emplace(std::pair{prefix, primitives}, path).first->second;
}

}  // namespace bench
