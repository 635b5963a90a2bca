// What the graphics device and the display list need of the drawing modes (drawmodes/), and the one place
// through which they reach them. A drawing mode is a strategy object (KpatDsmBase) that writes a figure's
// primitives into the one process-wide primitive stream; the device plays the stream back and the display
// list packs it. The maker of the drawing modes (KgrDrawingModesMaker) is in place from the start, so every
// program that draws through a device or builds a display list gets the real modes; a test may put a
// stand-in maker in its place (KgrSetDrawingModeMaker).
//
// The primitive stream: 32-bit words from 0 up to the cursor, each record a header of four words [kind,
// value, count, not used] and its data. Kind 0 (open polyline) and kind 1 (closed polygon) carry count
// vertex records of four words (KpatVertex: flags, x, y, width); kind 2 (circle) centre x, centre y,
// radius, not used; kind 3 (box) x1, y1, x2, y2. Kinds 0 and 1 are 4 + 4 count words long, 2 and 3 eight.
// Value 1 marks a hole (a window of a surface, a square hole), any other value a solid or outline.
#pragma once

#include <cstdint>

class KgeoFigure;
class KpatDsmBase;

// The figure entries of a mode. Each begins a fresh stream (unless the mode's batch is open) and leaves
// the figure's records in it. Numbered as the drawing modes' own entries, whose table the maker of the
// drawing modes hands over as it is (KgrDrawingModeMaker::entries).
enum class KgrModeEntry {
    Surface = 0,             // board surface with windows
    Polygon = 1,             // board polygon
    Polyline = 2,            // board polyline or wide line
    SquareHole = 3,
    ThermalLand = 4,
    Rectangle = 5,           // board rectangle
    Text = 8,                // vector text (its frames and widths)
    RadiusDimension = 9,
    DiameterDimension = 10,
    LinearDimension = 11,
    AngleDimension = 12,
    DimensionText = 13,
};

// Mode selectors of the device: 1 photo aperture, 2 photo laser, 3 tone, 4 wide, 5 draw.
inline constexpr int KgrModeDraw = 5;

struct KgrDrawingModeMaker {
    KpatDsmBase* (*create)(int selector) = nullptr;
    void (*destroy)(KpatDsmBase* mode) = nullptr;
    // Runs the entry on the figure; 0 when the mode has no such entry.
    int (*draw)(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure) = nullptr;
    // The shared primitive stream and its cursor (words in use).
    const std::int32_t* (*stream)(int* cursor) = nullptr;
    // Optional: each entry on its own, indexed by KgrModeEntry, for a mode that is not null; run in place
    // of `draw`, one call less for every figure. A stand-in without it is reached through `draw`.
    int (*const* entries)(KpatDsmBase* mode, const KgeoFigure& figure) = nullptr;
};
// The drawing modes of drawmodes/: selectors 1 to 5, the figure entries and the shared stream.
KgrDrawingModeMaker KgrDrawingModesMaker();
// Replaces the maker in use (tests' stand-ins); a maker without `create` puts the drawing modes back.
void KgrSetDrawingModeMaker(const KgrDrawingModeMaker& maker);

namespace kgr_modes {
// The maker in use. It holds the drawing modes from the start (constant-initialized, before any code
// runs), so the calls below read it without a guard; only KgrSetDrawingModeMaker writes it.
extern KgrDrawingModeMaker inUse;
}  // namespace kgr_modes

// Through the installed maker: a new mode (null without a maker or when it cannot be made), its deletion.
KpatDsmBase* KgrCreateMode(int selector);
void KgrDestroyMode(KpatDsmBase* mode);

// Runs a mode's entry; 0 when nothing could run (no maker, no mode). Inline, as the stream
// below: a display list calls both for every figure it keeps.
inline int KgrModeDrawFigure(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure)
{
    if (mode == nullptr)
        return 0;
    const KgrDrawingModeMaker& maker = kgr_modes::inUse;
    if (maker.entries != nullptr)
        return maker.entries[static_cast<int>(entry)](mode, figure);
    return maker.draw != nullptr ? maker.draw(mode, entry, figure) : 0;
}

// The stream after the last entry: its words, and its cursor in *cursor (0 and null without a maker).
inline const std::int32_t* KgrPrimitiveStream(int* cursor)
{
    *cursor = 0;
    const auto stream = kgr_modes::inUse.stream;
    const std::int32_t* words = stream != nullptr ? stream(cursor) : nullptr;
    if (words == nullptr || *cursor <= 0) {
        *cursor = 0;
        return nullptr;
    }
    return words;
}
