// KgrFont: what the device needs of a font in its context's font table: whether it is a raster font and
// attaching it to the device that selects it. The vector and raster fonts derive from it.
#pragma once

class KgrDevice;

class KgrFont {
public:
    virtual ~KgrFont() = default;
    virtual int IsRaster() const = 0;
    virtual int AttachToDevice(KgrDevice* device) = 0;
};
