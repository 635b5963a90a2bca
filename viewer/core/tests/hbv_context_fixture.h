// Test support: a viewer test on a UI session started afresh. StartFreshSession resets the UI's statics and
// starts the session; MakeContext makes a viewer context with its resources read and its display switches
// kept aside (hbv_settings_guard.h); EndContexts puts the switches back and removes every context, and
// TearDown does that before the session ends. `context` and `dir_` are the test's context and its folder.
#pragma once

#include "testing/temp_dir.h"
#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_settings_guard.h"

class HbvContextTest : public UiTest {
protected:
    void StartFreshSession()
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
    }
    KhbvContext* MakeContext(int id)
    {
        KhbvContext* made = KhbvCreateContext(id);
        KhbvInitResources(made);
        settings_.Keep(made);
        return made;
    }
    void EndContexts()
    {
        settings_.Restore();
        KApp::Instance()->RemoveAllContexts();
    }
    void TearDown() override
    {
        EndContexts();
        UiTest::TearDown();
    }

    HbvSettingsGuard settings_;
    TstTempDir dir_;
    KhbvContext* context = nullptr;
};
