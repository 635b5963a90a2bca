// The box of a reversed (knocked-out) text: the text's outline box, filled by the mode as a surface whose
// pen and painting width are the text's box line width. Thin strokes were drawn before it and stay; the
// strokes of a text with a stroke width are cut out of the box instead.
#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_surface.h"

void KpatDsmBase::DrawReversedBox(const KgeoVectorText& text, int textStart)
{
    (void)textStart;
    KgeoPolygon outline;
    if (text.OutlinePolygon(&outline) == 0 || outline.PointCount() < 3)
        return;
    KpatSurface box(outline.Points(), outline.PointCount());
    if (text.penWidth == 0) {
        box.penWidth = text.margin2;
        box.paintWidth = text.margin2;
        box.SetPaintAngle(text.angle);
        DrawSurface(box);
    }
}
