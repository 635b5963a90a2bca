// The demo-design generator.
//
//   demo_generator FOLDER                          demo_board.pcb, demo_panel.pnl and demo_library.ftp into
//                                                  the folder (demo_designs.h); the build's target
//                                                  demo_designs runs it on demo/designs/
//   demo_generator --large N [--layers L] FILE     a generated board of N primitives over L layers (8 by
//                                                  default) that the viewer opens (demo_large_board.h)
// Each file is written whole beside its target and then renamed over it: a run that fails leaves the old
// files as they were, and a link at a target is replaced, not written through.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "objectdb/pk_class.h"
#include "testing/layout/layout_builder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s FOLDER\n       %s --large N [--layers L] FILE\n", program, program);
    return 2;
}

// A whole decimal number in [low, high], or -1.
long long Number(const char* text, long long low, long long high)
{
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high ? value : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    long long primitives = 0;
    long long layers = 8;
    const char* target = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0 && i + 1 < argc) {
            primitives = Number(argv[++i], 1, 10000000);
        } else if (std::strcmp(argv[i], "--layers") == 0 && i + 1 < argc) {
            layers = Number(argv[++i], 1, 64);
        } else if (target == nullptr && argv[i][0] != '-') {
            target = argv[i];
        } else {
            return Usage(argv[0]);
        }
    }
    if (target == nullptr || primitives < 0 || layers < 0)
        return Usage(argv[0]);
    PkClassTable* classes = PkClassTable::Create();
    TstRegisterLayoutClasses(classes);
    std::string failure;
    const bool written = primitives > 0 ? DemoWriteLargeBoard(target, classes, primitives, static_cast<int>(layers),
                                                              kDemoLargeBoardSeed, &failure)
                                        : DemoWriteDesigns(target, classes, &failure);
    classes->Release();
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", argv[0],
                     failure.empty() ? ("cannot write " + std::string(target)).c_str() : failure.c_str());
        return 1;
    }
    if (primitives > 0)
        std::printf("%s: a board of %lld primitives on %lld layers\n", target, primitives, layers);
    return 0;
}
