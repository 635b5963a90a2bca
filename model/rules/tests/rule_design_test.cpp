// A design with rules opens whole: the builder's design carries an object of every one of the 59 rule
// classes, every one loads, walks and writes back the bytes stored for it, and older images of the
// version-dependent classes load and write back in the current form.
#include "rules_test_support.h"

#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "testing/layout/primitive_builder.h"
#include "testing/layout/rule_images.h"
#include "testing/layout/rules_builder.h"
#include "testing/layout/rules_walker.h"

#include <set>

namespace {

const std::set<std::int32_t> kUnused{14016, 14024, 14030, 14031, 14032, 14035, 14036, 14037, 14039};

}  // namespace

TEST_F(RulesFileTest, EveryRuleClassLoadsWalksAndRewritesAsStored)
{
    std::vector<std::int32_t> ids;
    Build([&](LayoutDbBuilder& builder) {
        const TstRuleDesign design = TstAddRuleDesign(builder.Base(), TstDemoRulePlan());
        for (const auto& [id, object] : design.samples)
            ids.push_back(object->GetId());
    });
    const TstRuleWalk walk = TstWalkRuleRoot(m_open.get());
    for (std::int32_t id = 14000; id <= 14067; ++id) {
        if (!kUnused.count(id)) {
            EXPECT_GT(walk.classes.count(id), 0u) << id;
        }
    }
    EXPECT_GT(walk.queryValues, 0);
    EXPECT_EQ(ids.size(), 59u);
    for (std::int32_t id : ids) {
        PkObject* object = m_open->ObjectOfId(id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_TRUE(TstRewritesAsStored(*m_open, *object)) << object->GetClassId();
    }
}

// Every object of the design rewritten as each older version wrote it: each loads, and the older image
// made again from what it loaded is the image it was loaded from.
TEST_F(RulesFileTest, OlderImagesOfEveryClassLoadAndRoundTrip)
{
    for (const std::int32_t version : {799, 814, 850, 900, 901, 999, 1000, 1099, 1100}) {
        std::vector<std::int32_t> ids;
        Build([&](LayoutDbBuilder& builder) {
            const TstRuleDesign design = TstAddRuleDesign(builder.Base(), TstDemoRulePlan());
            builder.Flush();
            for (const auto& [id, object] : design.samples) {
                TstRewriteAsVersion(builder, *object, version, TstRuleImageBefore(*object, version));
                ids.push_back(object->GetId());
            }
        });
        TstWalkRuleRoot(m_open.get());
        for (std::int32_t id : ids) {
            PkObject* object = m_open->ObjectOfId(id);
            ASSERT_NE(object, nullptr) << version << " " << id;
            EXPECT_EQ(object->GetVersion(), version);
            const TstBytes older = TstRuleImageBefore(*object, version);
            const TstBytes stored = TstStoredImageOf(*m_open, *object);
            ASSERT_GE(stored.size(), older.size()) << version << " " << object->GetClassId();
            EXPECT_TRUE(std::equal(older.begin(), older.end(), stored.begin()))
                << version << " " << object->GetClassId();
        }
    }
}
