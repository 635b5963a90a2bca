// What the benchmarks that open design files share: the class table with every class of a design, a
// temporary folder for the files they write, the generated large boards (written once per process), and
// what they compare against and report: a plain read() of the whole file (the physical floor of opening
// it) and the process's peak resident memory.
#pragma once

#include "objectdb/pk_class.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/layout_builder.h"
#include "testing/temp_dir.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline PkClassTable* DesignClasses()
{
    static PkClassTable* table = [] {
        PkClassTable* made = PkClassTable::Create();
        TstRegisterLayoutClasses(made);
        return made;
    }();
    return table;
}

inline TstTempDir& Folder()
{
    static TstTempDir folder;
    return folder;
}

// The generated board of `count` primitives over six layers (seed 42), with its logical board when asked;
// written on first use.
inline const std::string& GeneratedBoard(std::int64_t count, bool logicalBoard)
{
    static std::map<std::pair<std::int64_t, bool>, std::string> made;
    if (auto found = made.find({count, logicalBoard}); found != made.end())
        return found->second;
    const std::string path =
        Folder().File((logicalBoard ? "logical-" : "board-") + std::to_string(count) + ".pcb");
    TstBoardPlan plan;
    plan.seed = 42;
    plan.primitives = count;
    plan.layers = 6;
    plan.logicalBoard = logicalBoard;
    if (!TstGenerateBoard(path, DesignClasses(), plan))
        throw std::runtime_error("cannot write " + path);
    return made.emplace(std::pair{count, logicalBoard}, path).first->second;
}

// Reads the whole file in 1 MB pieces; the number of bytes read.
inline std::int64_t ReadWhole(const std::string& path)
{
    static std::vector<char> piece(1 << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::int64_t bytes = 0;
    for (ssize_t got; fd >= 0 && (got = ::read(fd, piece.data(), piece.size())) > 0;)
        bytes += got;
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

// The peak resident memory of the process so far, in MB.
inline double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench
