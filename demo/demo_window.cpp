// demo_window DESIGN: opens the design (board, panel or footprint library) through the viewer core in a
// toolkit window on the desktop (the Qt binding), its canvas showing the design as the viewer draws it, and
// runs until the window is closed. Fonts and colours as for demo_picture.
#include <cstdio>
#include <string>

#include "demo/board_window.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_session.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_window DESIGN (.pcb, .pnl or .ftp)\n");
        return 2;
    }
    KtkMapSession session;
    BoardWindow board;
    std::string error;
    if (!board.Open(argv[1], 960, 600, &error)) {
        std::fprintf(stderr, "demo_window: %s\n", error.c_str());
        return 1;
    }
    // Closing the window ends the program.
    board.Window()->SetCallback(
        [](void*, KtkEvent* e) {
            if (e->kind == KtkEv::QueryClose)
                KtkGetSession()->Quit();
        },
        nullptr);
    board.Window()->Show();
    return session.RunLoop();
}
