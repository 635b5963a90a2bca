// Name dictionaries: the sign-extending hash, finding the newest of a name, removal, the stored form,
// iteration order, renaming, and chains that loop, tables without buckets or references to objects of
// another class in stored data.
#include "layout_test_support.h"

#include "model/layout/klay_check.h"

#include "model/layout/klay_container.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_rod_table.h"

#include <string>
#include <vector>

namespace {

class DictionaryTest : public LayoutMemoryTest {
protected:
    TstNamedObject* Insert(KlayDictionary* dictionary, const char* name)
    {
        auto* named = Make<TstNamedObject>(name, dictionary);
        dictionary->Insert(named);
        return named;
    }
};

}  // namespace

TEST_F(DictionaryTest, HashSignExtendsBytes)
{
    EXPECT_EQ(KlayDictionary::Hash(""), 0u);
    EXPECT_EQ(KlayDictionary::Hash("a"), 97u);
    EXPECT_EQ(KlayDictionary::Hash("ab"), 1650u);
    EXPECT_EQ(KlayDictionary::Hash("\xA0"), 0x0FFFFF50u);   // -96 folded, not 160
    // Longer names fold their top nibble back in: values worked out by hand from the shift-and-fold rule.
    const struct {
        const char* name;
        std::uint32_t hash;
    } cases[] = {
        {"abc", 26499},
        {"SOP8", 361528},
        {"abcdefghij", 0x0ABAA66A},
        {"VIA{B}X", 0x0AD8FA78},
        {"\xA0\xA1", 0x0FFFF451},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KlayDictionary::Hash(c.name), c.hash) << c.name;
}

TEST_F(DictionaryTest, FindGivesTheNewestOfAName)
{
    auto* dictionary = Make<KlayDictionary>(7);
    TstNamedObject* older = Insert(dictionary, "R1");
    Insert(dictionary, "R2");
    TstNamedObject* newer = Insert(dictionary, "R1");
    EXPECT_EQ(dictionary->Find("R1"), newer);
    EXPECT_EQ(dictionary->Find("R3"), nullptr);
    EXPECT_EQ(dictionary->Find(nullptr), nullptr);
    EXPECT_EQ(dictionary->EntryCount(), 3);
    EXPECT_EQ(dictionary->Remove(newer), newer);
    EXPECT_EQ(dictionary->Find("R1"), older);
    EXPECT_EQ(dictionary->EntryCount(), 2);
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "");
}

TEST_F(DictionaryTest, RemovingAnObjectOfNoChainChangesNothing)
{
    auto* dictionary = Make<KlayDictionary>(5);
    Insert(dictionary, "a");                        // bucket 2
    auto* stray = Make<TstNamedObject>("f", nullptr);   // hashes to bucket 2 too, but was never inserted
    auto* elsewhere = Make<TstNamedObject>("b", nullptr);   // bucket 3, empty
    EXPECT_EQ(dictionary->Remove(stray), nullptr);
    EXPECT_EQ(dictionary->Remove(elsewhere), nullptr);
    EXPECT_EQ(dictionary->EntryCount(), 1);
    EXPECT_EQ(TstDictionaryNames(dictionary), (std::vector<std::string>{"a"}));
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "");
}

TEST_F(DictionaryTest, EmptyDictionaryStoresItsBucketsAsMinusOne)
{
    auto* dictionary = Make<KlayDictionary>(3);
    EXPECT_EQ(Written([&](PkArchive& a) { dictionary->Write(a); }),
              static_cast<const Bytes&>(BeBytes().U32(3).U32(0).I32(-1).I32(-1).I32(-1)));
}

TEST_F(DictionaryTest, IterationGoesBucketByBucketAlongEachChain)
{
    auto* dictionary = Make<KlayDictionary>(5);
    Insert(dictionary, "a");   // 97 % 5 = 2
    Insert(dictionary, "f");   // 102 % 5 = 2, now first of the chain
    Insert(dictionary, "d");   // 100 % 5 = 0
    KlayDictIter it(dictionary);
    ASSERT_NE(it.Begin(), nullptr);
    EXPECT_EQ(it.Bucket(), 0u);
    EXPECT_EQ(TstDictionaryNames(dictionary), (std::vector<std::string>{"d", "f", "a"}));
    while (it.Next()) {
    }
    EXPECT_EQ(it.Bucket(), 5u);
    EXPECT_EQ(KlayDictIter(nullptr).Begin(), nullptr);
}

TEST_F(DictionaryTest, RenameKeepsNamesUnique)
{
    auto* dictionary = Make<KlayDictionary>(7);
    TstNamedObject* r1 = Insert(dictionary, "R1");
    Insert(dictionary, "R2");
    EXPECT_EQ(r1->Rename("R2"), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    EXPECT_EQ(r1->Rename("R1"), 1);
    EXPECT_EQ(r1->Rename("U7"), 1);
    EXPECT_EQ(dictionary->Find("U7"), r1);
    EXPECT_EQ(dictionary->Find("R1"), nullptr);
    EXPECT_EQ(dictionary->EntryCount(), 2);
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "");
}

TEST_F(DictionaryTest, CheckerFindsObjectsInTheWrongBucketAndWrongCounts)
{
    auto* dictionary = Make<KlayDictionary>(5);
    TstNamedObject* a = Insert(dictionary, "a");   // bucket 2
    Insert(dictionary, "d");                       // bucket 0
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "");
    a->Rename("b");   // keeps the dictionary sound: removed and inserted again under its new name
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "");
    auto* stray = Make<TstNamedObject>("c", nullptr);   // bucket 4, linked behind "d" by hand
    dictionary->Find("d")->SetDictNext(stray);
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "an object of bucket 0 hashes elsewhere");
}

TEST_F(DictionaryTest, DeleteAllDeletesEveryObject)
{
    auto* dictionary = Make<KlayDictionary>(3);
    std::vector<PkRodEntry*> entries;
    for (const char* name : {"a", "b", "c", "d"})
        entries.push_back(Insert(dictionary, name)->GetRodEntry());
    EXPECT_EQ(dictionary->DeleteAll(), 1);
    EXPECT_EQ(dictionary->EntryCount(), 0);
    EXPECT_EQ(TstDictionaryNames(dictionary), std::vector<std::string>{});
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
    EXPECT_EQ(KlayCheckDictionary(*dictionary), "");
}

TEST_F(DictionaryTest, ChainThatLoopsIsDamagedData)
{
    auto* dictionary = Make<KlayDictionary>(5);
    TstNamedObject* a = Insert(dictionary, "a");
    TstNamedObject* f = Insert(dictionary, "f");   // f -> a
    a->SetDictNext(f);                             // a -> f: a loop, as a damaged file can hold
    EXPECT_THROW(dictionary->Find("k"), PkException);   // 107 % 5 = 2: walks the loop
    EXPECT_TRUE(m_database.IsDamaged());
    KlayDictIter it(dictionary);
    EXPECT_THROW(
        {
            for (KlayObject* o = it.Begin(); o; o = it.Next()) {
            }
        },
        PkException);
}

TEST_F(DictionaryTest, DeleteAllRefusesALoopingChainBeforeFreeingAnyOfIt)
{
    auto* dictionary = Make<KlayDictionary>(5);
    TstNamedObject* a = Insert(dictionary, "a");
    a->SetDictNext(a);   // a chain that names its own head as successor
    EXPECT_THROW(dictionary->DeleteAll(), PkException);
    EXPECT_TRUE(m_database.IsDamaged());
    EXPECT_FALSE(a->GetRodEntry()->IsDeleted());
}

TEST_F(DictionaryTest, StoredTableWithoutBucketsOrBeyondItsImageIsRefused)
{
    EXPECT_TRUE(Refuses(BeBytes().U32(0).U32(0), [](PkArchive& a) { KlayDictionary d(a); }));
    EXPECT_TRUE(Refuses(BeBytes().U32(100000).U32(0).I32(-1), [](PkArchive& a) { KlayDictionary d(a); }));
    EXPECT_TRUE(Refuses(BeBytes().U32(1).U32(1).I32(777), [](PkArchive& a) { KlayDictionary d(a); }));
}

TEST_F(DictionaryTest, StoredReferenceToAnotherClassIsDamagedData)
{
    // Each case in a database of its own, which the refusal leaves damaged; its reference names a container.
    const auto refuses = [&](const std::function<Bytes(std::int32_t)>& image, const std::function<void(PkArchive&)>& use) {
        TstMemoryDatabase scratch(m_classes, std::make_shared<TstMemoryFile::Bytes>());
        scratch.Open("scratch", PkDatabase::kCreate, 0600, false);
        const std::int32_t other = (new (&scratch) KlayContainer(1))->GetId();
        bool refused = false;
        ReadFrom(image(other), [&](PkArchive& a) {
            try {
                use(a);
            } catch (const PkException&) {
                refused = true;
            }
        }, &scratch);
        return refused && scratch.IsDamaged();
    };
    // A named object "a": property object, a stamp never touched, the name, its successor, no dictionary.
    const auto named = [](std::int32_t propertyObject, std::int32_t successor) {
        return BeBytes().I32(propertyObject).U32(0).I32(-1).I32(-1).U16(2).Raw({'a', 0}).I32(successor).I32(-1);
    };
    EXPECT_TRUE(refuses([&](std::int32_t other) { return named(-1, other); },
                        [](PkArchive& a) { TstNamedObject(a).GetDictNext(); }));
    EXPECT_TRUE(refuses([&](std::int32_t other) { return named(other, -1); },
                        [](PkArchive& a) { TstNamedObject(a).GetPropList(); }));
    EXPECT_TRUE(refuses([](std::int32_t other) { return Bytes(BeBytes().U32(1).U32(1).I32(other)); },
                        [](PkArchive& a) { KlayDictionary(a).Find("a"); }));
}
