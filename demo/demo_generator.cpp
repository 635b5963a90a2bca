// The demo-design generator: writes demo_board.pcb, demo_panel.pnl and demo_library.ftp into the folder
// given on the command line (demo_designs.h). The build's target demo_designs runs it on demo/designs/.
#include "demo/demo_designs.h"
#include "objectdb/pk_class.h"
#include "testing/layout/layout_builder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    PkClassTable* classes = PkClassTable::Create();
    TstRegisterLayoutClasses(classes);
    const bool written = DemoWriteDesigns(argv[1], classes);
    classes->Release();
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the demo designs into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
