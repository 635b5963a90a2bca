// Square holes: see klay_sq_hole.h.
#include "model/layout/klay_sq_hole.h"

KgeoFigure* KlaySqHole::CreateFigureCopy()
{
    SetModified();
    return KlayFigurePrim::CreateFigureCopy();
}
