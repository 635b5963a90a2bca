// The drawing modes as the graphics device and the display list reach them: a mode made by the device's
// selector, each figure entry run by name on a figure handed over as a KgeoFigure (its kind checked, so a
// figure of the wrong kind writes nothing), and the shared primitive stream read back after the entry.
// The device's maker (graphics/, KgrSetDrawingModeMaker) is a thin map onto these.
#pragma once

#include <cstdint>

class KgeoFigure;
class KpatDsmBase;

// Device selectors: 1 photo aperture, 2 photo laser, 3 tone, 4 wide, 5 draw; 6 the simple mode (the plot
// output's drawing type 6; the device does not select it).
enum : int {
    KpatSelectPhotoAperture = 1,
    KpatSelectPhotoLaser = 2,
    KpatSelectTone = 3,
    KpatSelectWide = 4,
    KpatSelectDraw = 5,
    KpatSelectSimple = 6,
};

enum class KpatDsmEntry {
    Surface,
    Polygon,
    Polyline,
    SquareHole,
    ThermalLand,
    Rectangle,
    Oblong,
    Oval,
    Text,
    RadiusDimension,
    DiameterDimension,
    LinearDimension,
    AngleDimension,
    DimensionText,   // the last: KpatDsmEntryCount entries
};

// A new mode for the selector, null for any other selector or without memory; deleted by
// KpatDestroyDrawingMode.
KpatDsmBase* KpatCreateDrawingMode(int selector);
void KpatDestroyDrawingMode(KpatDsmBase* mode);
inline constexpr int KpatDsmEntryCount = 14;

// Runs the entry on the figure: 1 when the figure is of the entry's kind (its records are in the stream),
// 0 when not or without a mode.
int KpatDrawModeEntry(KpatDsmBase* mode, KpatDsmEntry entry, const KgeoFigure& figure);
// The entries one by one, indexed by KpatDsmEntry, for callers that run them without the dispatch above
// (the mode must not be null).
using KpatDsmEntryFunction = int (*)(KpatDsmBase* mode, const KgeoFigure& figure);
extern const KpatDsmEntryFunction KpatDsmEntryFunctions[KpatDsmEntryCount];
// The stream's words and, in *cursor, the words in use (null and 0 when no mode lives).
const std::int32_t* KpatPrimitiveWords(int* cursor);
