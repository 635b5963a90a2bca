// The drawing-mode factory and the entry dispatch by name.
#include "drawmodes/kpat_dsm_factory.h"

#include <new>

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_photo.h"
#include "drawmodes/kpat_dsm_simple.h"
#include "drawmodes/kpat_dsm_tone.h"
#include "drawmodes/kpat_dsm_wide.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"

KpatDsmBase* KpatCreateDrawingMode(int selector)
{
    switch (selector) {
    case KpatSelectPhotoAperture:
        return new (std::nothrow) KpatDsmPhotoAperture;
    case KpatSelectPhotoLaser:
        return new (std::nothrow) KpatDsmPhotoLaser;
    case KpatSelectTone:
        return new (std::nothrow) KpatDsmTone;
    case KpatSelectWide:
        return new (std::nothrow) KpatDsmWide;
    case KpatSelectDraw:
        return new (std::nothrow) KpatDsmDraw;
    case KpatSelectSimple:
        return new (std::nothrow) KpatDsmSimple;
    default:
        return nullptr;
    }
}

void KpatDestroyDrawingMode(KpatDsmBase* mode)
{
    delete mode;
}

namespace {

template <typename T>
const T* As(const KgeoFigure& figure)
{
    return dynamic_cast<const T*>(&figure);
}

int DrawSurface(KpatDsmBase* mode, const KgeoFigure& figure)
{
    // The surface's own type code is answered by no other class: the common case without the cast.
    if (figure.TypeCode() == KgeoTypePatSurface)
        return mode->DrawSurface(static_cast<const KpatSurface&>(figure)), 1;
    if (const auto* s = As<KpatSurface>(figure))
        return mode->DrawSurface(*s), 1;
    return 0;
}

int DrawPolygon(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* p = As<KpatPolygon>(figure))
        return mode->DrawPolygon(*p), 1;
    return 0;
}

int DrawPolyline(KpatDsmBase* mode, const KgeoFigure& figure)
{
    const int type = figure.TypeCode();
    if (type == KgeoTypePatPolyline || type == KgeoTypePatLine)
        return mode->DrawPolyline(figure), 1;
    return 0;
}

int DrawSquareHole(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* h = As<KpatSquareHole>(figure))
        return mode->DrawSquareHole(*h), 1;
    return 0;
}

int DrawThermalLand(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* l = As<KpatThermalLand>(figure))
        return mode->DrawThermalLand(*l), 1;
    return 0;
}

int DrawRectangle(KpatDsmBase* mode, const KgeoFigure& figure)
{
    const int type = figure.TypeCode();
    if (const auto* r = As<KgeoRectangle>(figure); r != nullptr && (type == KgeoTypeRectangle || type == KgeoTypePatRectangle))
        return mode->DrawRectangle(*r), 1;
    return 0;
}

int DrawOblong(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* o = As<KgeoOblong>(figure))
        return mode->DrawOblong(*o), 1;
    return 0;
}

int DrawOval(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* o = As<KgeoOval>(figure))
        return mode->DrawOval(*o), 1;
    return 0;
}

int DrawText(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* t = As<KgeoVectorText>(figure))
        return mode->DrawText(*t), 1;
    return 0;
}

// A dimension of the one type the entry draws.
const KpatDimension* DimensionOf(const KgeoFigure& figure, int type)
{
    const auto* d = As<KpatDimension>(figure);
    return d != nullptr && figure.TypeCode() == type ? d : nullptr;
}

int DrawRadiusDimension(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* d = DimensionOf(figure, KgeoTypePatRadiusDimension))
        return mode->DrawRadiusDimension(*d), 1;
    return 0;
}

int DrawDiameterDimension(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* d = DimensionOf(figure, KgeoTypePatDiameterDimension))
        return mode->DrawDiameterDimension(*d), 1;
    return 0;
}

int DrawLinearDimension(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* d = DimensionOf(figure, KgeoTypePatLinearDimension))
        return mode->DrawLinearDimension(*d), 1;
    return 0;
}

int DrawAngleDimension(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* d = DimensionOf(figure, KgeoTypePatAngleDimension))
        return mode->DrawAngleDimension(*d), 1;
    return 0;
}

int DrawDimensionText(KpatDsmBase* mode, const KgeoFigure& figure)
{
    if (const auto* d = As<KpatDimText>(figure))
        return mode->DrawDimText(*d), 1;
    return 0;
}

}  // namespace

const KpatDsmEntryFunction KpatDsmEntryFunctions[KpatDsmEntryCount] = {
    DrawSurface,
    DrawPolygon,
    DrawPolyline,
    DrawSquareHole,
    DrawThermalLand,
    DrawRectangle,
    DrawOblong,
    DrawOval,
    DrawText,
    DrawRadiusDimension,
    DrawDiameterDimension,
    DrawLinearDimension,
    DrawAngleDimension,
    DrawDimensionText,
};
static_assert(static_cast<int>(KpatDsmEntry::DimensionText) + 1 == KpatDsmEntryCount);

int KpatDrawModeEntry(KpatDsmBase* mode, KpatDsmEntry entry, const KgeoFigure& figure)
{
    return mode != nullptr ? KpatDsmEntryFunctions[static_cast<int>(entry)](mode, figure) : 0;
}

const std::int32_t* KpatPrimitiveWords(int* cursor)
{
    const KpatPrimitiveBuffer& b = KpatPrimitiveBuffer::Shared();
    if (b.LiveModes() <= 0) {
        *cursor = 0;
        return nullptr;
    }
    *cursor = b.Cursor();
    return b.Words();
}
