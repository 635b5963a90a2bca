// The demo designs: a small 4-layer board, a panel that places it twice and a footprint library, written
// by the builders of testing/ into the files that the README's main command opens. The same call always
// writes the same bytes (no time stamps, no user names of the machine), so the files are kept in the
// repository (demo/designs/) and a test checks that they equal what this code writes.
//
//   demo_board.pcb    header, unstamped status, users and user property names; the library (KR11) with
//                     the footprints SOP8 and CHIP2 and the padstacks VIA30 and PIN60; the part library
//                     (KR9, part R-1608); the 4-layer technology (KR13) with its layer map; the logical
//                     board (KR14): components U1 and U2 (SOP8, 0 and 90 degrees, group IC), C1 (CHIP2,
//                     180 degrees) and R1 (no footprint: pad names from the part), a terminal stored as
//                     version 811 with its two flagged primitives (a bonding wire after loading), nets
//                     GND, VCC, SIG1 and SIG2 with subnets and primitive references to tracks, vias and
//                     terminal pads; a text, a ground pour and a hole; the rule root (KR15) with the
//                     component map ("destination" of U1, U2 and C1); the parameter root (KR17).
//   demo_panel.pnl    a panel with the same technology whose board-assembly layer (BASSY) holds two board
//                     assemblies, each naming a sub-board record of demo_board.pcb (relative path) with a
//                     layer map and a flipped layer map of connectors of kinds 1, 2 and 3; its parameters.
//   demo_library.ftp  the footprint library alone.
#pragma once

#include <string>

class PkClassTable;

inline constexpr const char* kDemoBoardFile = "demo_board.pcb";
inline constexpr const char* kDemoPanelFile = "demo_panel.pnl";
inline constexpr const char* kDemoLibraryFile = "demo_library.ftp";

// Each writes one design (replacing the file); false when the file cannot be written. The classes must
// hold every class of a design (TstRegisterLayoutClasses).
bool DemoWriteBoard(const std::string& path, PkClassTable* classes);
bool DemoWritePanel(const std::string& path, PkClassTable* classes);
bool DemoWriteLibrary(const std::string& path, PkClassTable* classes);
// The three files into a folder.
bool DemoWriteDesigns(const std::string& folder, PkClassTable* classes);
