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

// Makes a drawing mode from an integer selector and runs figures through it by entry. A call goes
// from KpatDrawModeEntry through the table to a small function that checks the figure's kind,
// casts where needed and calls the matching member of the mode. The records land in the primitive
// buffer the modes share, so KpatPrimitiveWords has to be called while a mode still lives, before
// KpatDestroyDrawingMode takes the last one.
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
    // The pointer form of the cast gives null on a mismatch, where the reference form would throw.
    return dynamic_cast<const T*>(&figure);
}

int DrawSurface(KpatDsmBase* mode, const KgeoFigure& figure)
{
    // The surface's own type code is answered by no other class: the common case without the cast.
    if (figure.TypeCode() == KgeoTypePatSurface)
        return mode->DrawSurface(static_cast<const KpatSurface&>(figure)), 1;
    // Still lets through a class derived from KpatSurface that reports another type code.
    if (const auto* s = As<KpatSurface>(figure))
        return mode->DrawSurface(*s), 1;
    return 0;
}

// An entry that takes every figure of class T to the mode's member Draw.
template <class T, auto Draw>
int DrawAs(KpatDsmBase* mode, const KgeoFigure& figure)
{
    // The comma drops the member's own result: a photo aperture mode returns 0 for a square hole,
    // yet the entry answers 1 because the kind matched.
    if (const auto* f = As<T>(figure))
        return (mode->*Draw)(*f), 1;
    return 0;
}

// An entry that takes a dimension of the one type code Type to the mode's member Draw.
template <int Type, auto Draw>
int DrawDimension(KpatDsmBase* mode, const KgeoFigure& figure)
{
    // The class alone does not tell the dimensions apart, so the type code decides: a linear
    // dimension handed to the radius entry gives 0.
    if (const auto* d = As<KpatDimension>(figure); d != nullptr && figure.TypeCode() == Type)
        return (mode->*Draw)(*d), 1;
    return 0;
}

int DrawPolyline(KpatDsmBase* mode, const KgeoFigure& figure)
{
    const int type = figure.TypeCode();
    if (type == KgeoTypePatPolyline || type == KgeoTypePatLine)
        return mode->DrawPolyline(figure), 1;
    return 0;
}

int DrawRectangle(KpatDsmBase* mode, const KgeoFigure& figure)
{
    const int type = figure.TypeCode();
    // Unlike DrawAs, this refuses a class derived from KgeoRectangle unless it reports one of
    // these two codes.
    if (const auto* r = As<KgeoRectangle>(figure); r != nullptr && (type == KgeoTypeRectangle || type == KgeoTypePatRectangle))
        return mode->DrawRectangle(*r), 1;
    return 0;
}

}  // namespace

// Rows must stand in the order of KpatDsmEntry, whose value is the index: Rectangle is 5, so
// DrawRectangle is the sixth row.
const KpatDsmEntryFunction KpatDsmEntryFunctions[KpatDsmEntryCount] = {
    DrawSurface,
    DrawAs<KpatPolygon, &KpatDsmBase::DrawPolygon>,
    DrawPolyline,
    DrawAs<KpatSquareHole, &KpatDsmBase::DrawSquareHole>,
    DrawAs<KpatThermalLand, &KpatDsmBase::DrawThermalLand>,
    DrawRectangle,
    DrawAs<KgeoOblong, &KpatDsmBase::DrawOblong>,
    DrawAs<KgeoOval, &KpatDsmBase::DrawOval>,
    DrawAs<KgeoVectorText, &KpatDsmBase::DrawText>,
    DrawDimension<KgeoTypePatRadiusDimension, &KpatDsmBase::DrawRadiusDimension>,
    DrawDimension<KgeoTypePatDiameterDimension, &KpatDsmBase::DrawDiameterDimension>,
    DrawDimension<KgeoTypePatLinearDimension, &KpatDsmBase::DrawLinearDimension>,
    DrawDimension<KgeoTypePatAngleDimension, &KpatDsmBase::DrawAngleDimension>,
    DrawAs<KpatDimText, &KpatDsmBase::DrawDimText>,
};
// DimensionText is 13, and 13 + 1 = 14. This catches a count that no longer fits the enum, but not
// two rows swapped.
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
