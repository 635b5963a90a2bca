// KhbvPlotSetup: the plot-output record a viewer context may hold. Nothing in the viewer makes one (the
// control constructs no plot core), so a context's pointer to it stays null unless an extension sets it;
// the context's reset and destructor release it. The record owns what it points to: a text, two texts,
// two integer lists, a plot device (released through the function given with it, since the plot library
// lies above the core) and a colour resource.
#pragma once

#include "foundation/k_arrays.h"

#include <memory>

class KgrColorResource;

class KhbvPlotSetup {
public:
    using DeviceRelease = void (*)(void* device);

    KhbvPlotSetup();
    ~KhbvPlotSetup();
    KhbvPlotSetup(const KhbvPlotSetup&) = delete;
    KhbvPlotSetup& operator=(const KhbvPlotSetup&) = delete;

    // Takes a plot device with the function that releases it.
    void SetDevice(void* device, DeviceRelease release);
    void SetColorResource(KgrColorResource* resource);

    std::unique_ptr<KString> title;
    KString first;
    KString second;
    KArray<std::int32_t> firstList;
    KArray<std::int32_t> secondList;

private:
    void* device_ = nullptr;
    DeviceRelease release_ = nullptr;
    KgrColorResource* colours_ = nullptr;
};
