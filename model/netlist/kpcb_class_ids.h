// Class identifiers of the logical board and of the panel root. A stored image names its class only by
// this number, so the numbers are part of the file format. The logical board takes the block 11000-11026;
// 11002-11004, 11012, 11013, 11021 and 11022 name no class. The panel root is alone in its family.
#pragma once

#include <cstdint>

enum : std::int32_t {
    KpcbClassSubnet = 11000,
    KpcbClassPrimRef = 11001,
    KpcbClassBoardTerm = 11005,
    KpcbClassBoard = 11006,
    KpcbClassBus = 11007,
    KpcbClassConnector = 11008,
    KpcbClassContainer = 11009,
    KpcbClassGateTerm = 11010,
    KpcbClassGate = 11011,
    KpcbClassLayerMap = 11014,
    KpcbClassNet = 11015,
    KpcbClassSubBoard = 11016,
    KpcbClassCGroup = 11017,
    KpcbClassCompTerm = 11018,
    KpcbClassComp = 11019,
    KpcbClassLayer = 11020,
    KpcbClassNetDict = 11023,
    KpcbClassCompDict = 11024,
    KpcbClassCGroupDict = 11025,
    KpcbClassBusDict = 11026,

    KpnlClassContainer = 20000,
};

// Layout kinds that the logical board's layouts answer (KlayLayout::LayoutKind): what owns a primitive.
enum : std::int32_t {
    KpcbKindBoard = 204,
    KpcbKindComp = 205,
    KpcbKindCompTerm = 206,
    KpcbKindCGroup = 207,
};
