// The root of UI objects (type identity, reference counts), colours and fonts, registry keys, and actions
// with their current target.
#include "ui/kui_action.h"
#include "ui/kui_base.h"
#include "ui/kui_color.h"
#include "ui/kui_query_key.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An object whose deletion can be observed through a flag, and whose registry name and number the
// test chooses. With no arguments it has neither flag nor name.
class Probe : public KuiBase {
public:
    explicit Probe(bool* deleted = nullptr, const char* name = nullptr, int number = 0)
        : deleted_(deleted), number_(number)
    {
        registryName_ = name;
    }
    ~Probe() override
    {
        if (deleted_)
            *deleted_ = true;
    }
    // Returns the base constant itself, because identity is decided by address.
    const char* TypeName() const override { return KuiBase::kTypeName; }
    int RegistryNumber() const override { return number_; }
    void Rename(const char* name) { registryName_ = name; }

private:
    bool* deleted_;
    int number_;
};

}  // namespace

TEST(KuiBase, TypeIdentityIsTheConstantNotTheText)
{
    Probe probe;
    // The same characters at another address, so IsA must answer 0 although the texts are equal.
    const std::string copy = "kui-base";
    EXPECT_EQ(probe.IsA(KuiBase::kTypeName), 1);
    EXPECT_EQ(probe.IsA(copy.c_str()), 0);
    FunctionAction action;
    EXPECT_EQ(action.IsA(KuiAction::kTypeName), 1);
    // IsA also accepts the constant of a base class, not only that of the nearest type.
    EXPECT_EQ(action.IsA(KuiBase::kTypeName), 1);
    EXPECT_EQ(action.IsA(std::string("kui-action").c_str()), 0);
}

TEST(KuiBase, ReleaseDeletesOnlyWhenACountedHolderLetsGo)
{
    bool deleted = false;
    auto* held = new Probe(&deleted);
    // The count goes 1, 2, then 1 on the first release, which returns the object, and 0 on the
    // second, which deletes it and returns null.
    held->AddRef();
    held->AddRef();
    EXPECT_EQ(held->Release(), held);
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_EQ(held->Release(), nullptr);
    EXPECT_TRUE(deleted);

    deleted = false;
    Probe owned(&deleted);   // never counted: the owner deletes it
    // An object that was never counted goes from 0 to -1. Deletion happens on reaching 0 from
    // above, so the release leaves this local object alone.
    EXPECT_EQ(owned.Release(), &owned);
    EXPECT_EQ(owned.RefCount(), -1);
    EXPECT_FALSE(deleted);
}

TEST(KuiColor, ShadeRoundsHalfAwayFromZero)
{
    struct Case {
        int component;
        float factor;
        int expected;
    };
    // A positive factor moves the component towards 65535 and a negative one towards 0. From 0 by
    // 0.5 and from 65535 by -0.5 both land on 32767.5, which becomes 32768, and 30000 by -0.25
    // gives 22500.
    const Case cases[] = {{0, 0.5f, 32768}, {65535, -0.5f, 32768}, {65535, -1.0f, 0},     {0, 1.0f, 65535},
                          {1000, 0.0f, 1000}, {30000, -0.25f, 22500}, {65535, 0.7f, 65535}};
    for (const Case& c : cases) {
        KuiColor color(c.component, c.component, c.component);
        color.Shade(c.factor);
        int r = 0, g = 0, b = 0;
        color.GetRGB(r, g, b);
        EXPECT_EQ(r, c.expected) << c.component << " shaded by " << c.factor;
        EXPECT_EQ(b, c.expected);
    }
}

TEST_F(UiTest, ColourNamesAreKeptAsWrittenAndResolvedByTheToolkit)
{
    KuiColor red("Red");
    int r = 0, g = 0, b = 0;
    red.GetRGB(r, g, b);
    EXPECT_EQ(std::string(red.Name().Text()), "Red");
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 0);
    // Setting the components keeps the name, while SetRGB clears it.
    red.SetComponents(1, 2, 3);
    EXPECT_EQ(std::string(red.Name().Text()), "Red");
    red.SetRGB(1, 2, 3);
    EXPECT_EQ(red.Name().Length(), 0);
}

TEST(KuiFont, BlanksAfterATabAreDropped)
{
    EXPECT_STREQ(KuiFont("Lucida Console\t  12/Normal").Spec(), "Lucida Console\t12/Normal");
    // There is no tab here, so the blanks around the size stay.
    EXPECT_STREQ(KuiFont("MS Gothic/ 10 /Bold").Spec(), "MS Gothic/ 10 /Bold");
}

TEST(KuiQueryObjKey, ObjectsWithTheSameNameAndNumberAreEqual)
{
    Probe a(nullptr, "grid", 2), b(nullptr, "grid", 2), c(nullptr, "grid", 3);
    EXPECT_TRUE(KuiQueryObjKey(&a) == KuiQueryObjKey(&b));
    EXPECT_FALSE(KuiQueryObjKey(&a) == KuiQueryObjKey(&c));
    // A key can also be made from name and number, without an object, and still equals one made
    // from an object.
    EXPECT_TRUE(KuiQueryObjKey(&a) == KuiQueryObjKey("grid", 2));
    // The key follows its object: a renamed object is found under its new name.
    const KuiQueryObjKey stored(&a);
    a.Rename("table");
    EXPECT_TRUE(stored == KuiQueryObjKey("table", 2));
}

TEST(KuiAction, RunMakesTheTargetCurrentAndPutsThePreviousBack)
{
    Probe outerTarget, innerTarget;
    std::vector<KuiBase*> seen;
    FunctionAction inner([&] { seen.push_back(KuiCurrentActionTarget()); });
    inner.SetTarget(&innerTarget);
    FunctionAction outer([&] {
        seen.push_back(KuiCurrentActionTarget());
        EXPECT_EQ(inner.Run(), 1);
        seen.push_back(KuiCurrentActionTarget());   // the outer target again after a nested run
        // The same action answers 0 here and 1 through Run, and its target is current during both.
        EXPECT_EQ(inner.RunAndPass(), 0);
        inner.Perform();                             // directly: the current target stays
    });
    outer.SetTarget(&outerTarget);
    EXPECT_EQ(outer.Run(), 1);
    // In order: the outer action, the nested Run, the outer one again, RunAndPass, and Perform,
    // which sees the outer target because it sets none.
    EXPECT_EQ(seen, (std::vector<KuiBase*>{&outerTarget, &innerTarget, &outerTarget, &innerTarget, &outerTarget}));
    EXPECT_EQ(KuiCurrentActionTarget(), nullptr);
}
