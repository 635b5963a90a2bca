// Fuzz target for CSV files read into a grid: the input is read as a file into a small grid with check,
// option and number cells (which may grow it), then the grid is written and read back into a grid of the
// same shape, which must come back with the same cells.
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/ktk_session.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string temporaryFile(const std::uint8_t* data, std::size_t size)
{
    char path[] = "/tmp/hbv_fuzz_grid_csv_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "";
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (!written) {
        unlink(path);
        return "";
    }
    return path;
}

KtkGrid* makeGrid(int columns, int rows)
{
    KtkGrid* grid = KtkCreateGrid(200, 100, columns, rows, 1, 1, 0);
    grid->CellSet()->SetHeaderLimits(-1, -1);
    grid->SetCellType(KtkGridCheck, 0, 0);
    grid->SetCellType(KtkGridOption, 1, 1);
    grid->SetCellChoices("one", "two", 1, 1);
    grid->SetCellType(KtkGridNumber, 2, 2);
    return grid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KtkSession session("fuzz");
    const std::string input = temporaryFile(data, size);
    if (input.empty())
        return 0;
    KtkGrid* grid = makeGrid(3, 3);
    if (grid->ReadCsv(input.c_str(), 1) && grid->CellSet()->CheckInvariants() == 0)
        std::abort();
    // A file of its own (not a name derived from the input's) so that the write never lands on a file some
    // other process put there.
    const std::string output = temporaryFile(data, 0);
    if (!output.empty() && grid->WriteCsv(output.c_str(), 1)) {
        KtkGrid* again = makeGrid(grid->VisibleColumnCount(), grid->VisibleRowCount());
        if (!again->ReadCsv(output.c_str(), 1))
            std::abort();
        for (int r = -1; r < grid->VisibleRowCount(); ++r) {
            for (int c = -1; c < grid->VisibleColumnCount(); ++c) {
                const char* a = grid->CellSet()->GetCellText(grid->ColumnAtPosition(c), grid->RowAtPosition(r));
                const char* b = again->CellSet()->GetCellText(c, r);
                // Text-mode reading turns "\r\n" inside a field into "\n"; anything else must survive.
                std::string expected = a ? a : "";
                for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;)
                    expected.erase(at, 1);
                if (expected != (b ? b : ""))
                    std::abort();
            }
        }
        again->Widget()->DeleteSelf();
    }
    if (!output.empty())
        unlink(output.c_str());
    grid->Widget()->DeleteSelf();
    unlink(input.c_str());
    return 0;
}
