// The four name dictionaries of the logical board: each is stored and loaded again under its own class
// identifier with its buckets and chains, and deleting one deletes its objects, which deleting a plain
// dictionary does not. Test-only named objects (class 30101) stand in for nets, components, groups and
// buses.
#include "model/layout/tests/layout_test_support.h"

#include "model/netlist/kpcb_owning_dict.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"
#include "testing/design_db_builder.h"
#include "testing/temp_dir.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs one set of checks over each of the four owning dictionary classes, and a contrasting check
// over the plain dictionary. The fixture adds the four classes to the shared class table, which
// both the database builder and the reopened database use. Fill inserts the same three names
// through a caller's factory, so the objects can live in a database being written or in memory. It
// hands back directory entries rather than objects, because the deletion tests must ask about
// objects that may be gone.
class NetlistDictTest : public LayoutMemoryTest {
protected:
    NetlistDictTest()
    {
        m_classes->Register(PkTypedClass<KpcbNetDict>::Get());
        m_classes->Register(PkTypedClass<KpcbCompDict>::Get());
        m_classes->Register(PkTypedClass<KpcbCGroupDict>::Get());
        m_classes->Register(PkTypedClass<KpcbBusDict>::Get());
    }

    // Names that fill buckets 0 and 2 of a five-bucket table ("a" and "f" share bucket 2).
    static constexpr const char* kNames[] = {"a", "f", "d"};

    // Each insertion is expected to return 1, and the entries come back in the order of kNames.
    // The entry is taken while the object is alive, since the object itself can't be asked after
    // the dictionary has deleted it.
    static std::vector<PkRodEntry*> Fill(KlayDictionary* dictionary,
                                         const std::function<TstNamedObject*(const char*)>& make)
    {
        std::vector<PkRodEntry*> entries;
        for (const char* name : kNames) {
            TstNamedObject* named = make(name);
            EXPECT_EQ(dictionary->Insert(named), 1);
            entries.push_back(named->GetRodEntry());
        }
        return entries;
    }

    TstTempDir m_dir;
};

template <class Dict>
class OwningDictTest : public NetlistDictTest {};

using OwningDicts = ::testing::Types<KpcbNetDict, KpcbCompDict, KpcbCGroupDict, KpcbBusDict>;
TYPED_TEST_SUITE(OwningDictTest, OwningDicts);

}  // namespace

TYPED_TEST(OwningDictTest, StoredDictionaryLoadsWithItsClassAndChains)
{
    const std::string path = this->m_dir.File("dict.pcb");
    std::int32_t dictId = -1;
    {
        // The builder lives in its own scope, so it is closed and destroyed before the same path
        // is opened for reading. Only the identifier and the path leave the scope.
        DesignDbBuilder b(path, this->m_classes);
        ASSERT_TRUE(b.IsOpen());
        auto* dictionary = b.Create<TypeParam>(5);
        this->Fill(dictionary, [&](const char* name) { return b.Create<TstNamedObject>(name, dictionary); });
        dictId = dictionary->GetId();
        ASSERT_TRUE(b.Close());
    }
    PkDatabase db(this->m_classes);
    ASSERT_TRUE(db.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
    PkObject* loaded = db.ObjectOfId(dictId);
    ASSERT_NE(loaded, nullptr);
    // The class identifier is compared as well as the C++ type, so a dictionary stored under
    // another class's identifier is noticed.
    EXPECT_EQ(loaded->GetClassId(), TypeParam::kClassId);
    auto* dictionary = dynamic_cast<TypeParam*>(loaded);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->BucketCount(), 5u);
    EXPECT_EQ(dictionary->EntryCount(), 3);
    // The names are listed by bucket, and within a chain the last inserted comes first: "d" from
    // bucket 0, then "f" before "a" from bucket 2, although "a" went in first.
    EXPECT_EQ(TstDictionaryNames(dictionary), (std::vector<std::string>{"d", "f", "a"}));
    ASSERT_NE(dictionary->Find("a"), nullptr);
    EXPECT_EQ(dictionary->Find("a")->GetDictName(), std::string("a"));
    EXPECT_TRUE(db.Close());
}

TYPED_TEST(OwningDictTest, DeletingTheDictionaryDeletesItsObjects)
{
    auto* dictionary = this->template Make<TypeParam>(5);
    const std::vector<PkRodEntry*> entries =
        this->Fill(dictionary, [&](const char* name) { return this->template Make<TstNamedObject>(name, dictionary); });
    PkRodEntry* dictEntry = dictionary->GetRodEntry();
    delete dictionary;
    // The entry outlives its object, so it can still tell that the dictionary is gone.
    EXPECT_TRUE(dictEntry->IsDeleted());
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(NetlistDictTest, DeletingAPlainDictionaryLeavesItsObjects)
{
    auto* dictionary = Make<KlayDictionary>(5);
    const std::vector<PkRodEntry*> entries =
        Fill(dictionary, [&](const char* name) { return Make<TstNamedObject>(name, dictionary); });
    delete dictionary;
    for (PkRodEntry* entry : entries) {
        EXPECT_FALSE(entry->IsDeleted());
        // Besides not being marked deleted, each entry must still lead to its object, so the plain
        // dictionary has neither removed nor detached it.
        EXPECT_NE(entry->LiveObject(), nullptr);
    }
}
