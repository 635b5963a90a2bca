// KgrBatch: opens a batch on a device for the life of the object (BeginBatch, then EndBatch), so that a
// drawing operation of several calls keeps the window's drawing surfaces and composites once.
#pragma once

#include "graphics/kgr_device.h"

class KgrBatch {
public:
    explicit KgrBatch(KgrDevice* device) : device_(device) { device_->BeginBatch(); }
    ~KgrBatch() { device_->EndBatch(); }
    KgrBatch(const KgrBatch&) = delete;
    KgrBatch& operator=(const KgrBatch&) = delete;

private:
    KgrDevice* device_;
};
