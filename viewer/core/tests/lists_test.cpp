// The lists the dialogs exchange with the core (their growth and editing), the display names of internal
// layer names, and the pin list of a footprint.
#include "viewer/core/api/khbv_entry_arrays.h"
#include "viewer/core/khbv_layer_display_name.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/khbv_pin_list.h"
#include "viewer/core/khbv_vis_layer_groups.h"

#include "platform/res/res_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Checks the small containers and the name translation behind the dialogs directly, without a
// context or an open design. The cases concentrate on edges: growth of the entry arrays, indexes
// just outside a list, repeated or empty names, and layer names that must pass through
// untranslated. The display name test also depends on the current resource module, which is shared
// by the process.
TEST(EntryArrays, GrowthStepsUpTo256)
{
    KhbvNetEntryArray nets;
    nets.SetSize(0).name = "GND";
    EXPECT_EQ(nets.Capacity(), 1);
    EXPECT_EQ(nets.Count(), 1);
    KhbvCommentEntryArray comments;
    comments.SetSize(299);
    // Index 299 needs 300 entries, and from an empty array exactly that many are allocated.
    EXPECT_EQ(comments.Capacity(), 300);
    comments.SetSize(-5).text = "first";   // a negative index counts as 0
    comments.SetSize(300).number = 7;
    // Index 300 needs 301 entries, one more than allocated, so the capacity grows by a step of
    // 256: 300 + 256 = 556. The count rises only to 301.
    EXPECT_EQ(comments.Capacity(), 556);
    EXPECT_EQ(comments.Count(), 301);
    EXPECT_STREQ(comments.At(0).text.Text(), "first");
    EXPECT_EQ(comments.At(299).number, 0);
    comments.RemoveAll();
    EXPECT_EQ(comments.Count(), 0);
    EXPECT_EQ(comments.Capacity(), 0);
}

TEST(EntryArrays, LayerEntriesInsertAndRemove)
{
    KhbvLayerEntryArray layers;
    // One entry is reused for all rows, so the array has to store copies: "C" must survive the
    // later change of entry.name to "B".
    KhbvLayerEntry entry;
    for (const char* name : {"A", "C"}) {
        entry.name = name;
        EXPECT_EQ(layers.Add(entry), 1);
    }
    entry.name = "B";
    entry.isDocument = 1;
    EXPECT_EQ(layers.InsertAt(1, entry), 1);
    // With three rows, index 3 would still append, but 4 would leave a gap and is refused without
    // changing the list.
    EXPECT_EQ(layers.InsertAt(4, entry), 0);
    EXPECT_EQ(layers.InsertAt(-1, entry), 0);
    ASSERT_EQ(layers.Count(), 3);
    EXPECT_STREQ(layers.At(1).name.Text(), "B");
    EXPECT_EQ(layers.At(1).isDocument, 1);
    EXPECT_EQ(layers.RemoveAt(0), 1);
    // Two rows are left after the first removal, so index 2 is already past the end.
    EXPECT_EQ(layers.RemoveAt(2), 0);
    EXPECT_STREQ(layers.At(0).name.Text(), "B");
    EXPECT_STREQ(layers.At(1).name.Text(), "C");
}

TEST(LayerDisplayName, SpecialAndConductiveLayers)
{
    // Kept so that the last step can restore it; otherwise later tests in this process would read
    // their texts from the module chosen here.
    ResModule* old = ResCurrentModule();
    ResSetCurrentModule(&KhbvMessageModule(false));
    // A document mark is kept in the case it was given. A hole layer names its layer and the next,
    // so WIR3-H gives 3-4, and 2147483647 must be counted up without 32-bit overflow. Names with a
    // leading zero, a number too large or an unknown suffix stay as they are.
    const struct {
        const char* internal;
        const char* shown;
    } cases[] = {
        {"BOARD", "PC Board Shape"},
        {"[DOC]BOARD", "[DOC]PC Board Shape"},
        {"[doc]RulesByArea", "[doc]RulesByArea"},
        {"WIR-H", "Padstack Holes"},
        {"BPNT", "Base Point"},
        {"WIR3", "Conductive-3"},
        {"WIR3-H", "Padstack Holes(3-4)"},
        {"WIR03", "WIR03"},
        {"WIR3-S", "WIR3-S"},
        {"[DOC]WIR2", "[DOC]Conductive-2"},
        {"[doc]WIR12", "[doc]Conductive-12"},
        {"[DOC]WIR2-H", "[DOC]WIR2-H"},
        {"WIR2147483647-H", "Padstack Holes(2147483647-2147483648)"},
        {"WIR99999999999", "WIR99999999999"},
        {"SILK-A", "SILK-A"},
        {"", ""},
    };
    // The same string receives each result, so a call must replace the old text, also with the
    // empty name at the end.
    KString out;
    for (const auto& c : cases) {
        KhbvLayerDisplayName(out, c.internal);
        EXPECT_STREQ(out.Text(), c.shown) << c.internal;
    }
    ResSetCurrentModule(&KhbvMessageModule(true));
    KhbvLayerDisplayName(out, "WIR1");
    EXPECT_EQ(std::string(out.Text()), "\x93\xb1\x91\xcc\x91\x77 1") << "Japanese: the text of 45006 and 1";
    ResSetCurrentModule(old);
}

TEST(PinList, NumbersByFirstNameInNaturalOrder)
{
    KhbvPinList pins;
    KhbvPinEntry* ten = pins.FindOrAdd("10");
    KhbvPinEntry* two = pins.FindOrAdd("2");
    EXPECT_EQ(pins.FindOrAdd("2"), two);
    // Numbers follow the order of first request, not the value of the name: "10" came first and
    // gets 1. The repeated "2" returns its existing entry and uses up no number.
    EXPECT_EQ(ten->number, 1);
    EXPECT_EQ(two->number, 2);
    EXPECT_EQ(pins.FindOrAdd(""), nullptr);
    EXPECT_EQ(pins.FindOrAdd(nullptr), nullptr);
    EXPECT_EQ(pins.FindByNumber(2), two);
    // Numbers start at 1, so with two pins both 0 and 3 lie outside.
    EXPECT_EQ(pins.FindByNumber(0), nullptr);
    EXPECT_EQ(pins.FindByNumber(3), nullptr);
    EXPECT_EQ(pins.FindByName("10"), ten);
    // Names are compared whole: "1" does not match "10".
    EXPECT_EQ(pins.FindByName("1"), nullptr);
    EXPECT_EQ(pins.Clear(), 1);
    EXPECT_EQ(pins.Count(), 0);
}

TEST(VisibleLayerGroups, DesignAndUserGroupsKeptApart)
{
    KhbvVisLayGrpMgr groups;
    KhbvVisLayGrp* design = groups.AddPredef("TOP");
    KhbvVisLayGrp* user = groups.AddUser("TOP");
    ASSERT_NE(design, nullptr);
    ASSERT_NE(user, nullptr);
    EXPECT_NE(design, user);
    EXPECT_EQ(design->UserFlag(), 0);
    EXPECT_EQ(user->UserFlag(), 1);
    // A name may occur once among the user groups; the design group of the same name does not
    // count as a duplicate.
    EXPECT_EQ(groups.AddUser("TOP"), nullptr);
    user->AddLayerName("WIR1");
    user->AddLayerName("WIR1");
    EXPECT_EQ(user->LayerNameCount(), 2) << "names are appended as given";
    EXPECT_EQ(user->LayerNameAt(2), nullptr);
    EXPECT_EQ(user->LayerNameAt(-1), nullptr);
    // The caller owns the clone, hence the unique_ptr.
    const std::unique_ptr<KAssoc> clone(user->Clone());
    EXPECT_EQ(static_cast<KhbvVisLayGrp*>(clone.get())->LayerNameCount(), 2);
    for (const char* name : {"B", "C", "D"})
        groups.AddUser(name);
    EXPECT_EQ(groups.UserCount(), 4);
    EXPECT_EQ(groups.RemoveUser("TOP"), 1);
    EXPECT_EQ(groups.RemoveUser("TOP"), 0);
    // Removing the user group TOP leaves the design group of that name in place. Of the four user
    // groups three remain, at indexes 0 to 2.
    EXPECT_EQ(groups.FindPredef("TOP"), design);
    EXPECT_EQ(groups.UserAt(3), nullptr);
    EXPECT_NE(groups.UserAt(2), nullptr);
}
