// The control's binding to the viewer core: an entry left unbound would crash the control the first time
// the member that needs it is called, so every entry must reach the core.
#include "viewer/control/hbv_core.h"

#include <gtest/gtest.h>

TEST(HbvCoreBinding, EveryEntryReachesTheCore)
{
    const HbvCore& core = HbvDirectCore();
#define HBV_CHECK_BOUND(result, name, params) EXPECT_NE(core.name, nullptr) << #name;
    HBV_CORE_CALLS(HBV_CHECK_BOUND)
#undef HBV_CHECK_BOUND
}
