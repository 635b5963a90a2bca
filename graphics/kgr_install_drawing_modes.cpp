// The drawing modes of drawmodes/ as the graphics device's mode maker: selectors, entries and the stream
// mapped onto the drawing-mode factory. They are the maker in use from the start.
#include "drawmodes/kpat_dsm_factory.h"
#include "graphics/kgr_drawing_modes.h"

namespace {

KpatDsmEntry EntryOf(KgrModeEntry entry)
{
    switch (entry) {
    case KgrModeEntry::Surface:
        return KpatDsmEntry::Surface;
    case KgrModeEntry::Polygon:
        return KpatDsmEntry::Polygon;
    case KgrModeEntry::Polyline:
        return KpatDsmEntry::Polyline;
    case KgrModeEntry::SquareHole:
        return KpatDsmEntry::SquareHole;
    case KgrModeEntry::ThermalLand:
        return KpatDsmEntry::ThermalLand;
    case KgrModeEntry::Rectangle:
        return KpatDsmEntry::Rectangle;
    case KgrModeEntry::Text:
        return KpatDsmEntry::Text;
    case KgrModeEntry::RadiusDimension:
        return KpatDsmEntry::RadiusDimension;
    case KgrModeEntry::DiameterDimension:
        return KpatDsmEntry::DiameterDimension;
    case KgrModeEntry::LinearDimension:
        return KpatDsmEntry::LinearDimension;
    case KgrModeEntry::AngleDimension:
        return KpatDsmEntry::AngleDimension;
    case KgrModeEntry::DimensionText:
        return KpatDsmEntry::DimensionText;
    }
    return KpatDsmEntry::Surface;
}

KpatDsmBase* Create(int selector)
{
    // The device selects modes 1 to 5; the simple mode is the plot output's.
    return selector >= KpatSelectPhotoAperture && selector <= KpatSelectDraw ? KpatCreateDrawingMode(selector) : nullptr;
}

int Draw(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure)
{
    return KpatDrawModeEntry(mode, EntryOf(entry), figure);
}

constexpr KgrDrawingModeMaker kDrawingModes{Create, KpatDestroyDrawingMode, Draw, KpatPrimitiveWords};

}  // namespace

constinit KgrDrawingModeMaker kgr_modes::inUse = kDrawingModes;

KgrDrawingModeMaker KgrDrawingModesMaker()
{
    return kDrawingModes;
}
