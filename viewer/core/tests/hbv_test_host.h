// Test support: a viewer context as far as the readers and the open command see it, holding a display
// database and recording what the readers set (grid, view flags, progress lines).
#pragma once

#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_data.h"

#include <memory>
#include <string>
#include <vector>

// Stands in for the viewer context behind the KhbvOpenHost interface. The setters store what they
// are handed in public fields, which a test can preset before a run and read back after it. The
// database is owned by the host, so references from DisplayDatabase must not outlive it.
class HbvTestHost : public KhbvOpenHost {
public:
    KhbvDisplayDB& DisplayDatabase() override { return *database; }
    std::int32_t OpenMode() const override { return openMode; }
    void SetGrid(const KgeoPoint& origin, const KgeoPoint& pitch, const KgeoPoint& first, const KgeoPoint& second) override
    {
        grid = {origin, pitch, first, second};
    }
    void SetGridShown(int shown) override { gridShown = shown; }
    void SetViewFlags(int x, int y, int reverse) override
    {
        flipX = x;
        flipY = y;
        reverseOrder = reverse;
    }
    void ShowProgress(const char* line) override { progress.emplace_back(line); }
    void SetOpenMode(std::int32_t mode) override { openMode = mode; }
    std::int32_t ExecutionMode() const override { return executionMode; }
    // Replaces bit 0 alone and keeps the other mode bits: from openMode 6, open 1 gives 7 and open
    // 0 gives 6 again.
    void SetOpenFlag(int open) override { openMode = (openMode & ~1) | (open ? 1 : 0); }
    // A std::string must not be assigned a null pointer, so a path without text is recorded as
    // empty.
    void SetDataPath(const KString& path) override { dataPath = path.Text() != nullptr ? path.Text() : ""; }
    void SetDataExtentBox(const KgeoBox& box) override { extent = box; }

    std::unique_ptr<KhbvDisplayDB> database = std::make_unique<KhbvDisplayDB>();
    std::int32_t openMode = 0;
    std::int32_t executionMode = 0;
    std::vector<KgeoPoint> grid;
    // The start value -1 tells a setter that was not called from one called with 0.
    int gridShown = -1;
    int flipX = -1;
    int flipY = -1;
    int reverseOrder = -1;
    std::vector<std::string> progress;
    std::string dataPath;
    KgeoBox extent{0, 0, 0, 0};
};
