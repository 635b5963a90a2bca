// Fuzz target: a design file of arbitrary bytes opened by the viewer core as a board (first byte even) or
// a panel (odd, the rest of the bytes), read into the display database and drawn into a small headless
// window. A damaged design must end in a refused open with its messages, never a crash, a hang or an
// allocation that the file cannot justify.
#include "testing/temp_dir.h"
#include "viewer/core/khbv_picture_view.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const TstTempDir dir;
    const std::string path = dir.File((data[0] & 1) != 0 ? "design.pnl" : "design.pcb");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    KhbvPictureView view(32, 32);
    if (view.Open(path.c_str()))
        view.Draw();
    return 0;
}
