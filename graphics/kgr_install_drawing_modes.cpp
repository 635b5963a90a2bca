// The drawing modes of drawmodes/ as the graphics device's mode maker: selectors, entries and the stream
// mapped onto the drawing-mode factory. They are the maker in use from the start.
#include "drawmodes/kpat_dsm_factory.h"
#include "graphics/kgr_drawing_modes.h"

namespace {

// The entries are numbered alike (KgrModeEntry), so the drawing modes' table serves as it is.
constexpr bool SameEntry(KgrModeEntry entry, KpatDsmEntry dsm)
{
    return static_cast<int>(entry) == static_cast<int>(dsm);
}
static_assert(SameEntry(KgrModeEntry::Surface, KpatDsmEntry::Surface));
static_assert(SameEntry(KgrModeEntry::Polygon, KpatDsmEntry::Polygon));
static_assert(SameEntry(KgrModeEntry::Polyline, KpatDsmEntry::Polyline));
static_assert(SameEntry(KgrModeEntry::SquareHole, KpatDsmEntry::SquareHole));
static_assert(SameEntry(KgrModeEntry::ThermalLand, KpatDsmEntry::ThermalLand));
static_assert(SameEntry(KgrModeEntry::Rectangle, KpatDsmEntry::Rectangle));
static_assert(SameEntry(KgrModeEntry::Text, KpatDsmEntry::Text));
static_assert(SameEntry(KgrModeEntry::RadiusDimension, KpatDsmEntry::RadiusDimension));
static_assert(SameEntry(KgrModeEntry::DiameterDimension, KpatDsmEntry::DiameterDimension));
static_assert(SameEntry(KgrModeEntry::LinearDimension, KpatDsmEntry::LinearDimension));
static_assert(SameEntry(KgrModeEntry::AngleDimension, KpatDsmEntry::AngleDimension));
static_assert(SameEntry(KgrModeEntry::DimensionText, KpatDsmEntry::DimensionText));

KpatDsmBase* Create(int selector)
{
    // The device selects modes 1 to 5; the simple mode is the plot output's.
    return selector >= KpatSelectPhotoAperture && selector <= KpatSelectDraw ? KpatCreateDrawingMode(selector) : nullptr;
}

int Draw(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure)
{
    return KpatDrawModeEntry(mode, static_cast<KpatDsmEntry>(entry), figure);
}

constexpr KgrDrawingModeMaker kDrawingModes{Create, KpatDestroyDrawingMode, Draw, KpatPrimitiveWords, KpatDsmEntryFunctions};

}  // namespace

constinit KgrDrawingModeMaker kgr_modes::inUse = kDrawingModes;

KgrDrawingModeMaker KgrDrawingModesMaker()
{
    return kDrawingModes;
}
