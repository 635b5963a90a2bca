// Persistent circular lists, on configurations in their manager and trash entries in the trash: appending,
// iterating, unlinking with the link checks, the stored forms, deleting a whole list, and rings that loop.
#include "layout_test_support.h"

#include "model/layout/klay_check.h"
#include "model/layout/klay_config.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_trash.h"
#include "objectdb/pk_rod_table.h"

#include <vector>

namespace {

// Exercises the circular lists through a manager that owns three configurations, appended in the
// order 0, 1, 2. The head stores just the last element, called the anchor here, and a count; the
// first element is the anchor's next. Walk() collects the elements through the iterator, and
// Check() returns a text that is empty while links, head and count agree. The tests change the
// ring through the list functions, or damage single links by hand, and then look at both.
class ListTest : public LayoutMemoryTest {
protected:
    ListTest() : m_manager(Make<KlayConfigMgr>())
    {
        for (int i = 0; i < 3; ++i) {
            auto* config = Make<KlayConfig>();
            m_configs.push_back(config);
            m_manager->Append(config);
        }
    }
    std::vector<PkObject*> Walk()
    {
        std::vector<PkObject*> walked;
        KlayListIter it(m_manager, KlayConfig::ListKind());
        for (PkObject* e = it.First(); e; e = it.Next())
            walked.push_back(e);
        return walked;
    }
    PkObject* Anchor() { return m_manager->Head().last.Get(); }
    std::string Check() { return KlayCheckListRing(*m_manager, KlayConfig::ListKind()); }

    KlayConfigMgr* m_manager;
    std::vector<PkObject*> m_configs;
};

}  // namespace

// After three appends the anchor is element 2, and its next leads back to element 0. A single
// element is its own next and previous.
TEST_F(ListTest, AppendedElementsFormARingFromTheFirst)
{
    EXPECT_EQ(Walk(), std::vector<PkObject*>(m_configs.begin(), m_configs.end()));
    EXPECT_EQ(Anchor(), m_configs[2]);
    EXPECT_EQ(m_manager->Head().count, 3);
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(KlayListNext(m_configs[2], KlayConfig::ListKind()), m_configs[0]);
    EXPECT_EQ(KlayListPrevious(m_configs[0], KlayConfig::ListKind()), m_configs[2]);

    auto* lone = Make<KlayConfigMgr>();
    auto* only = Make<KlayConfig>();
    ASSERT_TRUE(lone->Append(only));
    EXPECT_EQ(KlayListNext(only, KlayConfig::ListKind()), only);
    EXPECT_EQ(KlayListPrevious(only, KlayConfig::ListKind()), only);
}

TEST_F(ListTest, UnlinkingTheAnchorMakesItsPreviousTheAnchor)
{
    EXPECT_EQ(KlayListUnlink(m_configs[2], KlayConfig::ListKind()), m_configs[2]);
    EXPECT_EQ(Anchor(), m_configs[1]);
    EXPECT_EQ(m_manager->Head().count, 2);
    EXPECT_EQ(Walk(), (std::vector<PkObject*>{m_configs[0], m_configs[1]}));
    EXPECT_EQ(Check(), "");
    // Unlinking an element other than the anchor leaves the anchor alone: element 1 stays anchor
    // and now links to itself. Unlinking that one as well empties the head, which is a valid state
    // and not an error.
    EXPECT_EQ(KlayListUnlink(m_configs[0], KlayConfig::ListKind()), m_configs[0]);
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(KlayListUnlink(m_configs[1], KlayConfig::ListKind()), m_configs[1]);
    EXPECT_EQ(Anchor(), nullptr);
    EXPECT_EQ(m_manager->Head().count, 0);
    EXPECT_EQ(Check(), "");
}

// A step follows the current element's links as they are when the step is taken: elements linked in after
// the current one during a walk, in the middle and after the anchor, are walked next.
TEST_F(ListTest, AWalkVisitsElementsLinkedInAfterTheCurrentOne)
{
    auto* middle = Make<KlayConfig>();
    auto* last = Make<KlayConfig>();
    std::vector<PkObject*> walked;
    KlayListIter it(m_manager, KlayConfig::ListKind());
    for (PkObject* e = it.First(); e; e = it.Next()) {
        walked.push_back(e);
        if (e == m_configs[0]) {
            ASSERT_EQ(KlayListInsertAfter(e, middle, KlayConfig::ListKind()), middle);
        }
        // The walk ends at the anchor, so an element linked in behind it is reached only because
        // the insertion makes that element the new anchor.
        if (e == m_configs[2]) {
            ASSERT_EQ(KlayListInsertAfter(e, last, KlayConfig::ListKind()), last);
        }
    }
    EXPECT_EQ(walked, (std::vector<PkObject*>{m_configs[0], middle, m_configs[1], m_configs[2], last}));
    EXPECT_EQ(Check(), "");
}

// An unlink first checks that the neighbours and the head agree with the element, and on a
// conflict it returns null, leaves an error and changes nothing. Relinking around a wrong
// neighbour would cut other elements out of the ring.
TEST_F(ListTest, LinksThatDisagreeAreReportedAndChangeNothing)
{
    static_cast<KlayConfig*>(m_configs[0])->Links().next.Assign(m_configs[2]);   // 0 should lead to 1
    // The element reported is configuration 0: its next is now 2, but the previous of 2 is still
    // 1.
    EXPECT_EQ(Check(), "element 1 is not its next's previous");
    EXPECT_EQ(KlayListUnlink(m_configs[1], KlayConfig::ListKind()), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError);
    EXPECT_EQ(m_manager->Head().count, 3);

    // The links around element 2 still agree with each other; here the count of 0 is what
    // contradicts a ring with elements.
    m_manager->Head().count = 0;
    EXPECT_EQ(KlayListUnlink(m_configs[2], KlayConfig::ListKind()), nullptr);

    auto* detached = Make<KlayConfig>();
    EXPECT_EQ(KlayListUnlink(detached, KlayConfig::ListKind()), detached);   // no owner: nothing to do
    // An element without an owner is in no ring, so there is nothing to insert into.
    EXPECT_EQ(KlayListInsertAfter(detached, Make<KlayConfig>(), KlayConfig::ListKind()), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgIllegalParent);
}

// The head is stored as the anchor's identifier and the count, the links of an element as owner,
// previous and next. For the first element the previous is the anchor, since the ring is closed.
TEST_F(ListTest, StoredHeadsAndLinksAreIdentifiers)
{
    auto* first = static_cast<KlayConfig*>(m_configs[0]);
    EXPECT_EQ(Written([&](PkArchive& a) { m_manager->Write(a); }),
              static_cast<const Bytes&>(BeBytes().I32(m_configs[2]->GetId()).I32(3)));
    EXPECT_EQ(Written([&](PkArchive& a) { first->Write(a); }),
              static_cast<const Bytes&>(
                  BeBytes().I32(m_manager->GetId()).I32(m_configs[2]->GetId()).I32(m_configs[1]->GetId())));
}

// The walk would stop at element 2, but 1 now leads back to 0, so it would go round forever if the
// iterator didn't detect this and throw.
TEST_F(ListTest, RingThatNeverReachesItsAnchorIsDamagedData)
{
    static_cast<KlayConfig*>(m_configs[1])->Links().next.Assign(m_configs[0]);   // 0 -> 1 -> 0 -> ...
    KlayListIter it(m_manager, KlayConfig::ListKind());
    EXPECT_THROW(
        {
            for (PkObject* e = it.First(); e; e = it.Next()) {
            }
        },
        PkException);
}

TEST_F(ListTest, DeletingAManagerDeletesItsList)
{
    // The table entries are fetched before the delete, because the configurations can't be asked
    // for them afterwards.
    std::vector<PkRodEntry*> entries;
    for (PkObject* config : m_configs)
        entries.push_back(config->GetRodEntry());
    delete m_manager;
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());

    auto* trash = Make<KlayTrashMngr>();
    auto* holding = Make<KlayTrash>();
    auto* kept = Make<KlayConfig>();
    holding->Trashed().Assign(kept);
    auto* propertyOnly = Make<KlayTrash>();
    // This entry holds properties but no trashed object, so the deletion also meets an empty
    // reference.
    propertyOnly->Props().SetText(3, "kept", false);
    ASSERT_TRUE(trash->Append(holding));
    ASSERT_TRUE(trash->Append(propertyOnly));
    PkRodEntry* keptEntry = kept->GetRodEntry();
    PkRodEntry* holdingEntry = holding->GetRodEntry();
    delete trash;
    EXPECT_TRUE(keptEntry->IsDeleted());   // the trashed object goes with its entry
    EXPECT_TRUE(holdingEntry->IsDeleted());
}
