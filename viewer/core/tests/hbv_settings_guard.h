// Test support: leaves the viewer's settings file beside the test program as it was. Every viewer context
// reads its display switches from there when it is made and writes them back when it goes, and test
// programs run side by side; so a test that changes the switches puts each context's values back before
// the context goes, and the file is written with what it held.
#pragma once

#include "viewer/core/khbv_context.h"

#include <utility>
#include <vector>

class HbvSettingsGuard {
public:
    void Keep(KhbvContext* context) { kept_.emplace_back(context, context->settings); }
    // Call before the contexts are removed.
    void Restore()
    {
        for (auto& [context, settings] : kept_)
            context->settings = settings;
        kept_.clear();
    }

private:
    std::vector<std::pair<KhbvContext*, KhbvSettings>> kept_;
};
