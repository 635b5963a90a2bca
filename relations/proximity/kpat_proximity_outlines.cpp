// The drawn outline of a board polygon: see kpat_proximity_outlines.h.
#include "relations/proximity/kpat_proximity_outlines.h"

KpatDrawnOutline::KpatDrawnOutline(const KpatPolygon& polygon) : polygon_(polygon)
{
    if (polygon.penWidth > 0)
        own_ = polygon.PenOutline();
}
