// Donut primitives: see klay_donut.h. Everything is the figure-primitive pattern (klay_figure_prim.h).
#include "model/layout/klay_donut.h"
