// Message numbers that the design-parameter classes push or report beyond those of the layout model
// (model/layout/klay_messages.h). Numbers marked "no text" show as the generic "Message No.%d".
#pragma once

#include <cstdint>

enum : std::int32_t {
    // A frame restricted to toleranced texts cannot be stored in the older format (reported as an error).
    KparaMsgDimFrameDowngrade = 20385,   // no text
};
