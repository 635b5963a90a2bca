// The net dialog's filter history: "*" stays first, typed patterns go in newest first without repeats,
// at most ten of them are kept, and choosing an item changes nothing.
#include "viewer/control/hbv_net_filter.h"

#include "toolkit/ktk_list.h"
#include "toolkit/tests/ktk_fake_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string items(const KtkListBase& list)
{
    std::string text;
    for (int i = 0; i < list.GetItemCount(); ++i)
        text += (i ? " " : "") + std::string(list.GetItemText(i));
    return text;
}

} // namespace

TEST(NetFilterHistory, TypedPatternsGoInNewestFirstWithoutRepeats)
{
    FakePlatform platform;
    KtkOptionList* list = KtkCreateOptionList(0, 0, 0, 0, 1, 1, 1);
    HbvStartFilterHistory(*list);
    EXPECT_EQ(items(*list), "*");
    EXPECT_EQ(list->GetSelection(nullptr), 0);

    HbvRememberFilter(*list, "GND*", -1);
    HbvRememberFilter(*list, "VCC?", -1);
    HbvRememberFilter(*list, "GND*", -1);   // listed already
    HbvRememberFilter(*list, "*", -1);
    HbvRememberFilter(*list, "SIG*", 1);    // a chosen item, not typed text
    EXPECT_EQ(items(*list), "* VCC? GND*");
    list->DeleteSelf();
}

TEST(NetFilterHistory, TheOldestOfTenPatternsLeavesForANewOne)
{
    FakePlatform platform;
    KtkOptionList* list = KtkCreateOptionList(0, 0, 0, 0, 1, 1, 1);
    HbvStartFilterHistory(*list);
    for (int i = 1; i <= 11; ++i)
        HbvRememberFilter(*list, ("N" + std::to_string(i)).c_str(), -1);
    EXPECT_EQ(items(*list), "* N11 N10 N9 N8 N7 N6 N5 N4 N3 N2");
    list->DeleteSelf();
}
