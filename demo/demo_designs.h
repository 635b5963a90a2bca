// The demo designs: a 4-layer board, a panel that places it twice and a footprint library, written
// by the builders of testing/ into the files that the README's main command opens. The same call always
// writes the same bytes (no time stamps, no user names of the machine), so the files are kept in the
// repository (demo/designs/) and a test checks that they equal what this code writes.
//
//   demo_board.pcb    header, unstamped status, users and user property names; the library (KR11,
//                     demo_library.h); the board, its layer stack and parameters (demo_board.h)
//   demo_panel.pnl    a 230 x 90 mm panel with the same layer stack: its frame, tooling holes and title,
//                     and on its board-assembly layer two placements (A and B) of one sub-board record of
//                     demo_board.pcb by relative path, with a layer map and a flipped layer map; its
//                     parameters
//   demo_library.ftp  the footprint library alone
#pragma once

#include <string>
#include <vector>

class PkClassTable;

inline constexpr const char* kDemoBoardFile = "demo_board.pcb";
inline constexpr const char* kDemoPanelFile = "demo_panel.pnl";
inline constexpr const char* kDemoLibraryFile = "demo_library.ftp";
// A design written where there was none is the owner's alone, as the database layer makes new files.
inline constexpr unsigned kDemoDesignMode = 0600;

// Each writes one design into a new file beside the path and renames it over the path once the whole
// design is written (foundation/kio_file_replacement.h); false, with the old file left as it was, when the
// design cannot be written. The classes must hold every class of a design (TstRegisterLayoutClasses).
bool DemoWriteBoard(const std::string& path, PkClassTable* classes);
bool DemoWritePanel(const std::string& path, PkClassTable* classes);
// A panel of the demo's frame and layer stack that places boards in a row, each placement (a board
// assembly) named and referring to its board file by a path relative to the panel; placements of one file
// share its sub-board record. DemoWritePanel places demo_board.pcb as "A" and "B".
struct DemoPlacement {
    std::string name;
    std::string boardFile;
};
bool DemoWritePanelOf(const std::string& path, PkClassTable* classes, const std::vector<DemoPlacement>& placements);
bool DemoWriteLibrary(const std::string& path, PkClassTable* classes);
// The three files into a folder, none of them replaced unless all three were written; when they were not,
// *failure (where given) says why a file could not be made or put in place (empty when a build failed).
bool DemoWriteDesigns(const std::string& folder, PkClassTable* classes, std::string* failure = nullptr);
