// Test support: the least a board or footprint reader needs of its host, a display database to read into
// and the open mode, with grid, view flags and progress ignored.
#pragma once

#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_data.h"

#include <cstdint>

class DemoReadHost : public KhbvReadHost {
public:
    explicit DemoReadHost(std::int32_t mode) : mode_(mode) {}
    KhbvDisplayDB& DisplayDatabase() override { return database_; }
    std::int32_t OpenMode() const override { return mode_; }
    void SetGrid(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) override {}
    void SetGridShown(int) override {}
    void SetViewFlags(int, int, int) override {}
    void ShowProgress(const char*) override {}

private:
    KhbvDisplayDB database_;
    std::int32_t mode_;
};
