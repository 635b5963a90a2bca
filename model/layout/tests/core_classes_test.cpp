// Core stored classes: text tables and their pages and code sets, status stamps and who they name, and
// the classes written by the builder read back from a database file.
#include "layout_test_support.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_process_info.h"
#include "model/layout/klay_container.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "objectdb/pk_database.h"
#include "testing/temp_dir.h"

#include <string>

namespace {

// Tests of tables alone create them in memory with Make; the others write a file at Path() with a
// LayoutDbBuilder, close it, and read it back through Reopened, which keeps the database in
// m_reopened. The builder sits in an inner scope so that it is closed and gone before the same
// path is opened again. Objects found this way are used only while m_reopened holds their
// database.
class CoreClassTest : public LayoutMemoryTest {
protected:
    // The object of a root in the file written at Path(), reopened read-only.
    template <class X>
    X* Reopened(int root)
    {
        // The assignment destroys a database left from an earlier call, so a test calls this once
        // and finds its further roots through m_reopened.
        m_reopened = std::make_unique<PkDatabase>(m_classes);
        EXPECT_TRUE(m_reopened->Open(Path().c_str(), PkDatabase::kReadOnly, 0600, false));
        // The cast gives null both for a root that is absent and for one of another class, so
        // callers check the result before using it.
        return dynamic_cast<X*>(KlayFindRootObject(m_reopened.get(), root));
    }
    std::string Path() const { return m_dir.File("core.pcb"); }

    TstTempDir m_dir;
    // Declared after m_dir and so destroyed before it: the database goes before its directory
    // does.
    std::unique_ptr<PkDatabase> m_reopened;
};

}  // namespace

TEST_F(CoreClassTest, StringTableNumbersItsTextsFromOne)
{
    auto* table = Make<KlayStringTbl>();
    EXPECT_EQ(table->FindOrAdd("alice"), 1);
    EXPECT_EQ(table->FindOrAdd("alice"), 1);
    EXPECT_EQ(table->Count(), 1);
    // 0 means not found: the empty text has not been added yet, so null, which counts as empty,
    // has no number.
    EXPECT_EQ(table->Find(nullptr), 0);
    EXPECT_EQ(table->FindOrAdd(""), 2);
    EXPECT_EQ(table->Find(nullptr), 2);   // a null text counts as empty
    // Numbers 1 and 2 are taken by "alice" and the empty text, so the loop starts at 3 and ends
    // one past the 1024 texts of the first page.
    for (int i = 3; i <= 1025; ++i)
        ASSERT_EQ(table->FindOrAdd(("user" + std::to_string(i)).c_str()), i);
    EXPECT_STREQ(table->GetText(1025), "user1025");   // the first text of the second page
    // Numbers outside 1 to Count() give null: 0 lies below the first text and 1026 just past the
    // last.
    EXPECT_EQ(table->GetText(0), nullptr);
    EXPECT_EQ(table->GetText(1026), nullptr);
}

TEST_F(CoreClassTest, StringTableKeepsShiftJisWhenAskedToInAnEucProcess)
{
    auto* table = Make<KlayStringTbl>();
    table->SetSjis(true);
    // The code set belongs to the process, so it is switched only around the calls that take EUC
    // bytes and put back before the stored text is compared.
    KMbResetCodeSet(KMbCodeSetEuc);
    EXPECT_EQ(table->FindOrAdd("\xA4\xA2"), 1);   // EUC for the hiragana "a"
    EXPECT_EQ(table->Find("\xA4\xA2"), 1);
    KMbResetCodeSet();
    EXPECT_STREQ(table->GetText(1), "\x82\xA0");   // stored in Shift-JIS
}

TEST_F(CoreClassTest, BuilderClassesReadBack)
{
    {
        LayoutDbBuilder builder(Path(), m_classes);
        ASSERT_TRUE(builder.IsOpen());
        builder.AddUserNames({"alice", "bob"});
        builder.AddHeader(KlayKindPanel, KlayFormatVersion, 0);
        builder.AddContainer(KlayRootBoard, -7);
        builder.AddStatus(false);
        ASSERT_TRUE(builder.Close());
    }
    auto* header = Reopened<KlayHeader>(KlayRootHeader);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetKind(), KlayKindPanel);
    EXPECT_EQ(header->GetVersion(), 1201);
    EXPECT_EQ(header->GetPrecision(), 0);
    EXPECT_STREQ(header->Name(), "builder");
    auto* users = dynamic_cast<KlayStringTbl*>(KlayFindRootObject(m_reopened.get(), KlayRootUserNames));
    ASSERT_NE(users, nullptr);
    EXPECT_STREQ(users->GetText(2), "bob");
    auto* container = dynamic_cast<KlayContainer*>(KlayFindRootObject(m_reopened.get(), KlayRootBoard));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetValue(), -7);
    auto* status = dynamic_cast<KlayDBStatus*>(KlayFindRootObject(m_reopened.get(), KlayRootStatus));
    ASSERT_NE(status, nullptr);
    // A status added with false carries no stamp: creator 0 names no text, as the numbers start at
    // one, and -1 stands for no time.
    EXPECT_EQ(status->Stamp().Creator(), 0);
    EXPECT_EQ(status->Stamp().Created(), -1);
}

TEST_F(CoreClassTest, StampsNameTheProcessUserOfTheDatabase)
{
    const char* me = KGetUserName();
    ASSERT_NE(me, nullptr);
    {
        LayoutDbBuilder builder(Path(), m_classes);
        // Added before the status, so that this name takes number 1 and the process user has to be
        // appended as 2.
        builder.AddUserNames({"someone else"});
        KlayDBStatus* created = builder.AddStatus(true);
        EXPECT_EQ(created->Stamp().Creator(), 2);   // the process user, added after "someone else"
        EXPECT_EQ(created->Stamp().Modifier(), 2);
        EXPECT_EQ(created->Stamp().Created(), created->Stamp().Modified());
        EXPECT_NE(created->Stamp().Created(), -1);
        // Sets a known modification time, which the reopened file must give back with the modifier
        // still 2.
        ASSERT_TRUE(created->Stamp().TouchAt(1234567));
        ASSERT_TRUE(builder.Close());
    }
    auto* status = Reopened<KlayDBStatus>(KlayRootStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Stamp().Modified(), 1234567);
    EXPECT_EQ(status->Stamp().Modifier(), 2);
    auto* users = dynamic_cast<KlayStringTbl*>(KlayFindRootObject(m_reopened.get(), KlayRootUserNames));
    EXPECT_STREQ(users->GetText(2), me);
}

TEST_F(CoreClassTest, NamedObjectsKeepTheirPropertiesInTheirPropertyObject)
{
    {
        LayoutDbBuilder builder(Path(), m_classes);
        KlayDictionary* dictionary = builder.AddDictionary(7, KlayRootLibrary);
        TstNamedObject* named = builder.AddNamed(dictionary, "U1");
        named->SetProp(24, "orig", false);
        builder.AddNamed(dictionary, "U2");
        ASSERT_TRUE(builder.Close());
    }
    auto* dictionary = Reopened<KlayDictionary>(KlayRootLibrary);
    ASSERT_NE(dictionary, nullptr);
    auto* named = dynamic_cast<TstNamedObject*>(dictionary->Find("U1"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetDictionary(), dictionary);
    ASSERT_NE(named->PropertyObject(), nullptr);
    // The list is the one inside the property object, not a copy, and its owner leads back to that
    // object.
    EXPECT_EQ(named->GetPropList(), &named->PropertyObject()->List());
    EXPECT_STREQ(named->FindPropById(24)->Text(), "orig");
    EXPECT_EQ(named->GetPropList()->Owner(), named->PropertyObject());
    EXPECT_NE(dictionary->Find("U2"), nullptr);
}
