// KhbvRulerParam: the ruler's settings of one viewer context. search: each point snaps to the object under
// the cursor; edge: to the nearest point of its outline (else to its reference: the centre line of a line
// object, the centre of the figures' box otherwise); pitch and height: the distance between two ticks of
// the scale and the length of a normal tick, in database units; text: texts are outlined stroke by stroke
// (else by their frame); xydist: the report also gives the x and y distances; lock: 0 none, 1 horizontal
// (the second point keeps the first point's y), 2 vertical (it keeps the first point's x).
#pragma once

#include <cstdint>

struct KhbvRulerParam {
    enum Lock : std::int32_t { kNoLock = 0, kHorizontal = 1, kVertical = 2 };
    // Largest pitch or height taken (19900 mm).
    static constexpr std::uint32_t kMaxLength = 1990000000u;

    // The settings a context starts with: pitch and height 0.1 mm, or 10 mil when the display unit is
    // inch or mil.
    static KhbvRulerParam ForDisplayUnit();

    std::int32_t search = 1;
    std::int32_t edge = 1;
    std::int32_t pitch = 10000;
    std::int32_t height = 10000;
    std::int32_t text = 1;
    std::int32_t xydist = 0;
    std::int32_t lock = kNoLock;
};
