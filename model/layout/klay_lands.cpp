// Thermal land primitives: see klay_lands.h. Everything is the figure-primitive pattern
// (klay_figure_prim.h) and the land template in the header.
#include "model/layout/klay_lands.h"
