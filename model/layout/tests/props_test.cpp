// Property names (built-in table, propdefs.rsc, user names of a database) and property lists: their order,
// refusals, conversions between databases, the attach-point pair and the point-pair table.
#include "layout_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/layout/klay_point_pair_table.h"
#include "model/layout/klay_prop_names.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "testing/temp_dir.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The table of built-in names belongs to no database and is shared by the whole process, so the
// fixture resets it before and after each test. It also offers helpers for writing a propdefs file
// and for setting up user names and property owners.
class PropTest : public LayoutMemoryTest {
protected:
    PropTest()
    {
        KlayResetPropNames();
        KlayLoadPropNames();   // no propdefs.rsc in the test environment: the built-in table
    }
    ~PropTest() override
    {
        // Drops names that a test loaded from its own file, so that they do not reach later tests.
        KlayResetPropNames();
    }

    std::string Propdefs(const std::string& text)
    {
        const std::string path = m_dir.File("propdefs.rsc");
        // Binary mode keeps the line ends just as the test spells them. The temporary stream
        // closes at the end of the statement, so the file is complete before its path is returned.
        // Each call overwrites the previous file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A user property name table at KR2 of a database.
    static void AddUserNames(PkDatabase& database, const std::vector<const char*>& names)
    {
        // User names are numbered downwards from -1 in the order they are added: for {"alpha",
        // "beta"}, alpha is -1 and beta is -2. The order of the names passed in therefore decides
        // the ids that tests use.
        auto* table = new (&database) KlayUserNameTbl();
        for (const char* name : names)
            table->FindOrAdd(name);
        database.Directory()->Roots().Add(KlayRootName(KlayRootUserPropNames).c_str(), table->GetId());
    }
    // A named object whose properties live in a property object.
    TstNamedObject* Named(PkDatabase& database)
    {
        auto* named = new (&database) TstNamedObject("n", nullptr);
        named->SetPropertyObject(new (&database) KlayPropObject());
        return named;
    }
    static std::vector<std::int32_t> Ids(const KlayPropList& list)
    {
        std::vector<std::int32_t> ids;
        // Follows the links without sorting, so the result shows the order in which the list
        // really keeps its entries.
        for (const KlayPropEntry* e = list.First(); e; e = e->Next())
            ids.push_back(e->Id());
        return ids;
    }

    TstTempDir m_dir;
};

}  // namespace

TEST_F(PropTest, BuiltinNamesWithoutPropdefs)
{
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"pascon", 1},
        {"wbondAttachPointX", 31},
        {"drcAllowedNet", 38},
        {"io", 190},
        {"pinpairGrMaxLength ", 196},
        {"compAreaTopHeight", 200},
        {"pinpairGrMaxLength", 0},   // only with its trailing blank
        {KlayPropPlaceholder, 0},    // the placeholder is never a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(KlayBuiltinPropId(c.name), c.id) << c.name;
    // The look-up works one way only here: id 39 answers with the placeholder, but the
    // placeholder's text finds no id. Past the last id, 200, the name is null.
    EXPECT_STREQ(KlayBuiltinPropName(39), KlayPropPlaceholder);
    EXPECT_EQ(KlayBuiltinPropName(201), nullptr);
}

TEST_F(PropTest, NamesThatAreNotBuiltinBecomeUserNamesOfTheDatabase)
{
    AddUserNames(m_database, {"existing"});
    // Built-in names are tried first and give positive ids; only other names reach the user table.
    EXPECT_EQ(KlayPropNameId(&m_database, "io"), 190);
    EXPECT_EQ(KlayPropNameId(&m_database, "existing"), -1);
    // One name is already in the table, so the new one becomes -2. Asking again gives the same id
    // and adds no second entry.
    EXPECT_EQ(KlayPropNameId(&m_database, "pinpairGrMaxLength"), -2);
    EXPECT_EQ(KlayPropNameId(&m_database, "pinpairGrMaxLength"), -2);
}

TEST_F(PropTest, PropdefsRecordsAndTheJumpToTheSecondPart)
{
    // The first line holds the number of records; each record is a four-digit number followed
    // directly by a name. The name ends at a blank, so "last tail" gives "last", and a carriage
    // return is not part of it. An id of 0 means that the name must not be found.
    const struct {
        std::string file;
        std::vector<std::pair<const char*, int>> ids;
    } cases[] = {
        // Short and blank-at-the-fifth records are placeholders; the second part starts at "io".
        {"5\n0001pascon\n0002\n0003 bad\n0004io\r\n0005last tail\n", {{"pascon", 1}, {"io", 4}, {"last", 5}, {"bad", 0}}},
        // A run of placeholders up to the end: look-ups still end.
        {"3\n0001a\n0002\n0003\n", {{"a", 1}, {"zzz", 0}}},
        // Two runs: the second must not jump back to the first part's end.
        {"5\n0001a\n0002\n0003b\n0004\n0005c\n", {{"a", 1}, {"b", 3}, {"c", 5}, {"zzz", 0}}},
        // A line longer than the reader's line keeps its rest out of the next record.
        {"2\n0001" + std::string(2000, 'n') + "\n0002b\n", {{"b", 2}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(KlayLoadPropNamesFrom(Propdefs(c.file).c_str()), 1) << c.file.substr(0, 40);
        for (const auto& [name, id] : c.ids)
            EXPECT_EQ(KlayBuiltinPropId(name), id) << name;
    }
}

TEST_F(PropTest, MalformedPropdefsIsRefusedAndKeepsTheTable)
{
    // In turn: an empty file, a count that is no number, a negative count, fewer records than
    // announced, one record too many, and a blank line after the last record.
    for (const char* text : {"", "count\n", "-2\n", "3\n0001a\n", "1\n0001a\nextra\n", "1\n0001a\n\n"}) {
        KErrorStack::Clear();
        EXPECT_EQ(KlayLoadPropNamesFrom(Propdefs(text).c_str()), 0) << text;
        EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgInternalError) << text;
        EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError);
        // The built-in table loaded by the fixture is still in use, so a refused file must not
        // have replaced any part of it.
        EXPECT_EQ(KlayBuiltinPropId("wbondAttachPointX"), 31);
    }
}

TEST_F(PropTest, ListsStayInDescendingIdOrder)
{
    KlayPropList list;
    list.SetValue(200, 1);
    list.SetValue(31, 2);
    list.SetValue(-2, 3);
    // Added last but listed second, which shows that the id decides the place and not the time of
    // adding.
    ASSERT_NE(list.SetText(190, "x", false), nullptr);
    EXPECT_EQ(Ids(list), (std::vector<std::int32_t>{200, 190, 31, -2}));
    EXPECT_EQ(list.Find(31)->Value(), 2);
    EXPECT_EQ(list.Find(30), nullptr);

    // Create only makes new entries and refuses an id that is already listed.
    EXPECT_EQ(list.Create(31), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError);

    KlayPropList other;
    // An entry of another list. Remove must notice that it is not a member and leave both lists as
    // they are.
    KlayPropEntry* foreign = other.SetValue(5, 5);
    EXPECT_EQ(list.Remove(foreign), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    EXPECT_EQ(list.Remove(list.Find(190)), 1);
    EXPECT_EQ(Ids(list), (std::vector<std::int32_t>{200, 31, -2}));
    list.Clear();
    EXPECT_EQ(list.First(), nullptr);
    other.Clear();
}

TEST_F(PropTest, EntriesChangeKindAndKeepTheirStoredBits)
{
    KlayPropList list;
    ReadFrom({0, 1, 0, 7, 0x85, 9, 0, 2, 'a', 'b'}, [&](PkArchive& a) { list.Read(a); });
    KlayPropEntry* entry = list.First();
    ASSERT_TRUE(entry->IsText());
    EXPECT_EQ(entry->Extra(), 9);
    // Kept for comparing addresses: a new text of the same length is written into the existing
    // block. Setting a text also resets the extra byte that came from the archive.
    const char* block = entry->Text();
    entry->SetText("cd", false);
    EXPECT_EQ(entry->Text(), block);   // same length: same block
    EXPECT_EQ(entry->Extra(), 0);
    entry->SetText("longer", false);
    EXPECT_STREQ(entry->Text(), "longer");
    // Turning the entry into a value drops its text and changes its kind. The value -5 is then
    // written high byte first, as FF FF FF FB.
    entry->SetValue(-5);
    EXPECT_EQ(entry->Kind(), 0x86);
    EXPECT_EQ(entry->Text(), nullptr);
    EXPECT_EQ(Written([&](PkArchive& a) { list.Write(a); }), (Bytes{0, 1, 0, 7, 0x86, 0, 0xFF, 0xFF, 0xFF, 0xFB}));
    list.Clear();
}

TEST_F(PropTest, NamesOfEntriesAndLookUpByName)
{
    AddUserNames(m_database, {"alpha", "beta"});
    TstNamedObject* named = Named(m_database);
    named->SetValueProp(31, 1);
    named->SetProp(-2, "text", false);
    named->SetValueProp(-9, 0);   // beyond the user table: no name
    EXPECT_STREQ(named->FindPropById(-2)->GetName(), "beta");
    // Compares pointers, so both look-ups have to reach the same entry and not just equal ones.
    EXPECT_EQ(named->FindPropByName("wbondAttachPointX"), named->FindPropById(31));
    EXPECT_EQ(named->FindPropByName("beta"), named->FindPropById(-2));
    EXPECT_EQ(named->FindPropByName("nothing"), nullptr);
    EXPECT_EQ(named->FindPropById(-9)->GetName(), nullptr);
}

TEST_F(PropTest, CopiesTranslateUserNamesBetweenDatabases)
{
    AddUserNames(m_database, {"alpha", "beta"});
    TstNamedObject* source = Named(m_database);
    source->SetValueProp(200, 7);
    source->SetProp(-2, "b-text", false);
    source->SetValueProp(-1, 3);

    TstMemoryDatabase other(m_classes, std::make_shared<TstMemoryFile::Bytes>());
    ASSERT_TRUE(other.Open("other", PkDatabase::kCreate, 0600, false));
    // "beta" comes first here and is -1, while it is -2 in the source database. Copying the ids
    // unchanged would attach the properties to the wrong names.
    AddUserNames(other, {"beta"});
    TstNamedObject* target = Named(other);
    // Gone after the copy: CopyProps replaces the target's list and does not merge into it.
    target->SetValueProp(5, 5);
    target->CopyProps(source);

    KlayPropList* copied = target->GetPropList();
    EXPECT_EQ(Ids(*copied), (std::vector<std::int32_t>{200, -1, -2}));
    EXPECT_STREQ(copied->Find(-1)->Text(), "b-text");   // "beta" is -1 there
    // The text is duplicated, so the two databases do not share a block.
    EXPECT_NE(copied->Find(-1)->Text(), source->FindPropById(-2)->Text());
    EXPECT_STREQ(copied->Find(-2)->GetName(), "alpha");   // added to the target's table
    EXPECT_EQ(copied->Find(-2)->Value(), 3);
    other.Close();
}

TEST_F(PropTest, AttachPointPair)
{
    TstNamedObject* named = Named(m_database);
    // Starts at a value that GetPropPair does not return here, so the 0 below is known to have
    // been written.
    int flag = -1;
    EXPECT_EQ(named->SetPropPair(KgeoPoint{0, 0}), 1);
    EXPECT_EQ(named->FirstProp(), nullptr);   // nothing made for the origin
    EXPECT_EQ(named->GetPropPair(&flag), (KgeoPoint{0, 0}));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(named->SetPropPair(KgeoPoint{3, -4}), 1);
    EXPECT_EQ(named->GetPropPair(&flag), (KgeoPoint{3, -4}));
    EXPECT_EQ(flag, 1);
    // Once the pair exists, setting the origin stores zeros and keeps the entries, unlike the
    // first call, which made none.
    EXPECT_EQ(named->SetPropPair(KgeoPoint{0, 0}), 1);
    EXPECT_EQ(named->FindPropById(31)->Value(), 0);
}

TEST_F(PropTest, PointPairTableHoldsAtMost65535Entries)
{
    Bytes full = BeBytes().U16(1).U32(2).U32(65536);
    // Supplies 20 bytes for each of the 65536 announced entries, so the refusal is due to the
    // count, one over the limit, and not to data that ends early.
    full.resize(full.size() + 65536 * 20);
    EXPECT_TRUE(Refuses(full, [](PkArchive& a) { KlayPointPairTable t; t.Read(a); t.Free(); }));

    KlayPointPairTable table;
    table.Init(nullptr);
    for (int i = 0; i < KlayPointPairTable::kMaxEntries; ++i)
        ASSERT_EQ(table.Add(i, 0, 0, i), 1);
    // The table is full after 65535 entries. One more returns 0 and posts a message of status
    // severity, not an error, and the entries already there remain, the last at index 65534.
    EXPECT_EQ(table.Add(0, 0, 0, 0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgTableOverflow);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityStatus);
    EXPECT_EQ(table.Entry(65534).y2, 65534);
    table.Free();
    EXPECT_EQ(table.Count(), 0);
}
