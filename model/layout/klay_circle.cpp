// Circle primitives: see klay_circle.h. Everything is the figure-primitive pattern (klay_figure_prim.h).
#include "model/layout/klay_circle.h"
