// Pattern-figure primitives: see klay_pat_prims.h.
#include "model/layout/klay_pat_prims.h"

void KlayRegisterPatPrimitives(PkClassTable*) {}
