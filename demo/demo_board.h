// The demo board: a 100 x 70 mm four-layer board with a serial-to-I2C bridge on it, written by the builders
// of testing/ as a designer would draw it.
//
//   outline     the board's edge with chamfered corners on OUTER, four mounting holes at the corners
//   parts       J1 and J2 (1x4 pin headers), U1 and U2 (SOIC8), C1 and C2 (decoupling), R1 to R3
//               (pull-ups), R4 and D1 (an indicator LED), each with its silkscreen outline, reference
//               name and pad numbers on SILK-TOP; pads on the hole layer's padstack placements
//   nets        GND, +3V3, TXD, RXD, RESET, SDA, SCL, OUT, LED, LEDK
//   tracks      signals 0.25 mm on WIR1; SDA on WIR2; +3V3 (0.5 mm) and one leg of SCL on WIR3; OUT on
//               WIR4; 0.6 mm vias where a net changes layer
//   pour        GND over WIR4 inside the edge, with windows around every other net's vias, pins and
//               tracks (a track's following it at its clearance, joined to those of its ends) and around
//               the mounting holes; GND vias and pins meet it through thermal reliefs
//   texts       the board's name and revision, the pin names of J1, and one dimension of the width
#pragma once

#include <cstdint>

class LayoutDbBuilder;
struct DemoLibrary;

constexpr std::int32_t kDemoBoardWidth = 100;    // millimetres
constexpr std::int32_t kDemoBoardHeight = 70;

// The board (root KR14), its layer stack (KR13) and parameters (KR17); the library must be in the same
// database.
void DemoAddBoard(LayoutDbBuilder& builder, const DemoLibrary& library);
