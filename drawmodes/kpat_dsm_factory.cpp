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

}  // namespace

int KpatDrawModeEntry(KpatDsmBase* mode, KpatDsmEntry entry, const KgeoFigure& figure)
{
    if (mode == nullptr)
        return 0;
    const int type = figure.TypeCode();
    switch (entry) {
    case KpatDsmEntry::Surface:
        if (const auto* s = As<KpatSurface>(figure))
            return mode->DrawSurface(*s), 1;
        return 0;
    case KpatDsmEntry::Polygon:
        if (const auto* p = As<KpatPolygon>(figure))
            return mode->DrawPolygon(*p), 1;
        return 0;
    case KpatDsmEntry::Polyline:
        if (type == KgeoTypePatPolyline || type == KgeoTypePatLine)
            return mode->DrawPolyline(figure), 1;
        return 0;
    case KpatDsmEntry::SquareHole:
        if (const auto* h = As<KpatSquareHole>(figure))
            return mode->DrawSquareHole(*h), 1;
        return 0;
    case KpatDsmEntry::ThermalLand:
        if (const auto* l = As<KpatThermalLand>(figure))
            return mode->DrawThermalLand(*l), 1;
        return 0;
    case KpatDsmEntry::Rectangle:
        if (const auto* r = As<KgeoRectangle>(figure); r != nullptr && (type == KgeoTypeRectangle || type == KgeoTypePatRectangle))
            return mode->DrawRectangle(*r), 1;
        return 0;
    case KpatDsmEntry::Oblong:
        if (const auto* o = As<KgeoOblong>(figure))
            return mode->DrawOblong(*o), 1;
        return 0;
    case KpatDsmEntry::Oval:
        if (const auto* o = As<KgeoOval>(figure))
            return mode->DrawOval(*o), 1;
        return 0;
    case KpatDsmEntry::Text:
        if (const auto* t = As<KgeoVectorText>(figure))
            return mode->DrawText(*t), 1;
        return 0;
    case KpatDsmEntry::RadiusDimension:
        if (const auto* d = As<KpatDimension>(figure); d != nullptr && type == KgeoTypePatRadiusDimension)
            return mode->DrawRadiusDimension(*d), 1;
        return 0;
    case KpatDsmEntry::DiameterDimension:
        if (const auto* d = As<KpatDimension>(figure); d != nullptr && type == KgeoTypePatDiameterDimension)
            return mode->DrawDiameterDimension(*d), 1;
        return 0;
    case KpatDsmEntry::LinearDimension:
        if (const auto* d = As<KpatDimension>(figure); d != nullptr && type == KgeoTypePatLinearDimension)
            return mode->DrawLinearDimension(*d), 1;
        return 0;
    case KpatDsmEntry::AngleDimension:
        if (const auto* d = As<KpatDimension>(figure); d != nullptr && type == KgeoTypePatAngleDimension)
            return mode->DrawAngleDimension(*d), 1;
        return 0;
    case KpatDsmEntry::DimensionText:
        if (const auto* d = As<KpatDimText>(figure))
            return mode->DrawDimText(*d), 1;
        return 0;
    }
    return 0;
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
