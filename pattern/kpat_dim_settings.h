// KpatDimSettings: the settings with which dimensions are drawn and plotted (arrowheads, end dots, text
// frames, extension lines). The process keeps one record (KpatProcessDimSettings) that the dimension
// drawing and the plot output read; it holds the defaults below until a design's own dimension parameters
// are copied into it when the design opens. Lengths are database units (100000 = 1 mm).
#pragma once

#include <cstdint>

struct KpatDimSettings {
    // The defaults of a new record and of the process record before any design is opened.
    KpatDimSettings() = default;
    KpatDimSettings(const KpatDimSettings&) = default;
    KpatDimSettings& operator=(const KpatDimSettings&) = default;
    bool operator==(const KpatDimSettings&) const = default;

    // Fields in the record's order.
    double arrowAngle = 0.26179938779914941;   // pi/12 radians: each arrowhead side turns this far off the line
    std::int32_t arrowLength = 100000;          // 0 draws no arrowheads
    std::int32_t dotSize = 20000;               // diameter of the dot at a dimension end; 0 draws none
    std::int32_t textFrameMargin = 10000;       // how much the frame of a text is larger than the text's box
    std::int32_t extensionOffset1 = 50000;      // the two ends of an extension line
    std::int32_t extensionOffset2 = 50000;
    std::int32_t lineWidth = 0;                 // arrowheads, dots and outlined texts
    std::int32_t textFrame = 0;                 // 0 or 1: dimension texts are framed
    std::int32_t frameOnlyWithTolerance = 0;    // 0 or 1: only texts showing a tolerance are framed
    std::int32_t textOutline = 0;               // non-zero: texts are drawn as outlines with the line width
    std::int16_t mode = 0;                      // 0 or 1: put into the plot output's dimension flags
};

// The process-wide record read by the dimension drawing and the plot output.
KpatDimSettings& KpatProcessDimSettings();
