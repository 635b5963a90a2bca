// Test support of the colour cells and the colour chooser: a core of three layers (L0, L1, L2 in colours
// 3, 4 and 5), two nets (N0, N1 in 6 and 7) and three display options (O0, O1, O2 in 8, 9 and 10) on the
// small test palette of 142 colours, enough for the layer, net and options dialogs.
#pragma once

class KgrColorResource;
class KhbvContext;
struct HbvCore;

const HbvCore& ColourTestCore();
KhbvContext* ColourTestContext();
// Loads the palette afresh (SetUp) or drops it (TearDown).
void LoadColourTestPalette();
void DropColourTestPalette();
KgrColorResource* ColourTestPalette();
