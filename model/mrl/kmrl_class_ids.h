// Class identifiers of the manufacturing-library family, and the kinds its entries carry. A stored image
// names its class only by its identifier, so the numbers are part of the file format. The family takes the
// block 18005-18031 without gaps.
#pragma once

#include <cstdint>

enum : std::int32_t {
    KmrlClassAptr = 18005,
    KmrlClassLib = 18006,
    KmrlClassLibPrim = 18007,
    KmrlClassTool = 18008,
    KmrlClassProcess = 18009,
    KmrlClassContainer = 18010,
    KmrlClassFlashRoundAptr = 18011,
    KmrlClassFlashSquareAptr = 18012,
    KmrlClassFlashRoundThermalAptr = 18013,
    KmrlClassFlashSquareThermalAptr = 18014,
    KmrlClassFlashDoughnutAptr = 18015,
    KmrlClassFlashFreeAptr = 18016,
    KmrlClassFlashRectangleAptr = 18017,
    KmrlClassStreamRoundAptr = 18018,
    KmrlClassStreamSquareAptr = 18019,
    KmrlClassPolygonRoundAptr = 18020,
    KmrlClassFormat = 18021,
    KmrlClassLine = 18022,
    KmrlClassMachineSpec = 18023,
    KmrlClassPanelSpec = 18024,
    KmrlClassToolTable = 18025,
    KmrlClassDrillFormat = 18026,
    KmrlClassPhotoFormat = 18027,
    KmrlClassDrillToolTable = 18028,
    KmrlClassPhotoToolTable = 18029,
    KmrlClassPhotoMachineSpec = 18030,
    KmrlClassDrillMachineSpec = 18031,
};

// The kind of a library entry (KmrlLibPrim), as the family's constructors set it. Lines and panel
// specifications are only ever loaded: their kind is whatever their image holds.
enum : std::int16_t {
    KmrlEntryMachineSpec = 2,
    KmrlEntryToolTable = 3,
    KmrlEntryFormat = 4,
};

// The kinds of the two-way subclasses: tool tables, machine specifications and NC formats are each for a
// photo plotter (0) or a drill (1).
enum : std::int16_t {
    KmrlForPhoto = 0,
    KmrlForDrill = 1,
};
