// Test support: the demo board's database opened as the viewer core opens a design, for the tests that
// look at what the generator put on the board.
#pragma once

#include "demo/demo_designs.h"
#include "foundation/k_string.h"
#include "model/layout/klay_database.h"
#include "model/layout/ktech_tech.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pnl_mgr.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A copy of the demo board in a folder of the test's own (opening a design locks it, and other tests open
// the committed board at the same time), open for the test with its layer stack found; the test fails in
// SetUp when either is missing. Closed with the fixture.
class DemoBoardDatabaseTest : public ::testing::Test {
protected:
    DemoBoardDatabaseTest() : database_(scope_.AcquireClassTable()) {}
    ~DemoBoardDatabaseTest() override
    {
        if (open_)
            KhbvCloseDataFile(&database_);
    }

    void SetUp() override
    {
        const std::string path = dir_.File(kDemoBoardFile);
        std::filesystem::copy_file(std::string("../designs/") + kDemoBoardFile, path);
        KString opened(path.c_str());
        open_ = KhbvOpenDataFile(database_, opened, 0, 0) == 1;
        ASSERT_TRUE(open_) << path;
        stack_ = KhbvLayerStack(&database_);
        ASSERT_NE(stack_, nullptr);
    }

    TstTempDir dir_;
    KhbvSchemaScope scope_;
    KlayDatabase database_;
    KtechTech* stack_ = nullptr;

private:
    bool open_ = false;
};
