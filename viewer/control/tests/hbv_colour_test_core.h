// Test support of the colour cells and the colour chooser: a core of three layers (L0, L1, L2 in colours
// 3, 4 and 5) on the small test palette of 142 colours, enough for a layer display dialog.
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
