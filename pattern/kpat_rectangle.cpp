// The board rectangle: its pen and painting fields.
#include "pattern/kpat_rectangle.h"

KgeoFigure* KpatRectangle::Clone() const
{
    return new KpatRectangle(*this);
}

int KpatRectangle::TypeCode() const
{
    return KgeoTypePatRectangle;
}

double KpatRectangle::PaintAngle() const
{
    return paintDirection.AsPoint().Angle();
}

void KpatRectangle::SetPaintAngle(double angle)
{
    paintDirection = KgeoEVector::FromAngle(angle);
}
