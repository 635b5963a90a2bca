// Figure relations of the layout model: see klay_figure_tests.h.
#include "model/layout/klay_figure_tests.h"

#include "geometry/kgeo_dot.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"

// Answers containment and point contact between figures by handing both questions to the proximity
// library.
int KlayFigureContains(const KgeoFigure& container, const KgeoFigure& figure)
{
    return KpatFigureContains(container, figure);
}

int KlayFigureHasPoint(const KgeoFigure& figure, const KgeoPoint& point)
{
    const int d = KpatDotDistance(KgeoDot(point), figure);
    // The lower bound matters: distance 0 gives 1, while 1 and -1 both give 0.
    return d >= 0 && d < 1 ? 1 : 0;
}
