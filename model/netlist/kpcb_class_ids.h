// Class identifiers of the logical board (nets, components, component groups, buses and their
// dictionaries). A stored image names its class only by this number, so the numbers are part of the file
// format. The family takes the block 11000-11026; the classes join this list as they are written.
#pragma once

#include <cstdint>

enum : std::int32_t {
    KpcbClassNetDict = 11023,
    KpcbClassCompDict = 11024,
    KpcbClassCGroupDict = 11025,
    KpcbClassBusDict = 11026,
};
