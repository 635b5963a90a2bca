// The plot-output record: see khbv_plot_setup.h.
#include "viewer/core/resource/khbv_plot_setup.h"

#include "graphics/kgr_color_resource.h"

// Owns a plot device and a colour resource through raw pointers: each setter releases the held one
// before storing the new one, and the destructor passes null to both.
KhbvPlotSetup::KhbvPlotSetup() = default;

KhbvPlotSetup::~KhbvPlotSetup()
{
    SetDevice(nullptr, nullptr);
    SetColorResource(nullptr);
}

void KhbvPlotSetup::SetDevice(void* device, DeviceRelease release)
{
    if (device_ != nullptr && release_ != nullptr)
        release_(device_);
    device_ = device;
    release_ = release;
}

void KhbvPlotSetup::SetColorResource(KgrColorResource* resource)
{
    delete colours_;
    colours_ = resource;
}
