// The layout database: databases of every kind written by the builder open, find their named roots and
// close; every refused case gives its message, which comes out in the language chosen; the open rules,
// transaction guards, store-error mapping, data access mode and pin limit.
#include "layout_test_support.h"

#include "foundation/k_config.h"
#include "foundation/k_msg_out.h"
#include "model/layout/klay_access_mode.h"
#include "model/layout/klay_container.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_prop_names.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_txn.h"
#include "model/layout/klay_units.h"
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_transaction.h"
#include "platform/res/res_module.h"
#include "testing/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets (or unsets, with null) an environment variable for a scope; the configuration cache is reset both
// ways.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable changes, since setenv may
    // invalidate what getenv returned. Only the pointer to the name is kept, so it must outlive
    // the scope; the value may be a temporary, as setenv copies it.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
        KResetConfigVarCache();
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is unset again rather than left empty.
        m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name);
        KResetConfigVarCache();
    }

private:
    const char* m_name;
    // Empty when the variable was not set, which differs from a variable set to an empty text.
    std::optional<std::string> m_old;
};

class DatabaseTest : public ::testing::Test {
protected:
    // Property names, version acceptance and the error stack belong to the process, not to a
    // database, so each test starts by resetting them.
    DatabaseTest() : m_classes(PkClassTable::Create())
    {
        TstRegisterLayoutClasses(m_classes);
        KlayResetPropNames();
        KlaySetVersionAutoAccept(false);
        KErrorStack::Clear();
    }
    ~DatabaseTest() override
    {
        KlayResetPropNames();
        KlaySetVersionAutoAccept(false);
        // Opening a high-precision database changes the precision of the process, which would
        // otherwise carry over into the next test.
        KlaySetPrecision(0);
        m_classes->Release();
    }

    // Calls that use the default name overwrite the same design.pcb, so a test that needs two
    // files at once must name one of them. The path is returned even when the write failed; the
    // failure is recorded by the expectation.
    std::string Write(const LayoutDbPlan& plan, const char* name = "design.pcb")
    {
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(TstWriteLayoutDatabase(path, m_classes, plan));
        return path;
    }
    // The remaining fields of the plan keep their defaults; callers vary just the three that the
    // header checks look at.
    static LayoutDbPlan Plan(std::int32_t kind, std::int32_t version = KlayFormatVersion, std::uint8_t precision = 0)
    {
        LayoutDbPlan plan;
        plan.kind = kind;
        plan.version = version;
        plan.precision = precision;
        return plan;
    }
    // Opens as the viewer does: a library through LibraryOpen, boards and panels through Open.
    static int OpenAs(KlayDatabase& database, const std::string& path, std::int32_t kind, bool precisionCheck = true)
    {
        // Clearing the one flag leaves the other checks of the viewer's open in place.
        const std::uint32_t flags = precisionCheck ? KlayOpenForViewing : KlayOpenForViewing & ~KlayOpenCheckPrecision;
        if (kind == KlayKindFootprintLibrary)
            return database.LibraryOpen(path.c_str(), kind, flags);
        return database.Open(path.c_str(), kind, flags);
    }
    // Follows the choice made in OpenAs, as a library opened with LibraryOpen is closed with
    // LibraryClose.
    static int CloseAs(KlayDatabase& database, std::int32_t kind)
    {
        return kind == KlayKindFootprintLibrary ? database.LibraryClose(true, 0) : database.Close(true, 0);
    }

    TstTempDir m_dir;
    // Holds the reference taken by Create, which the destructor releases. The databases are locals
    // of the test bodies, so they are gone by then.
    PkClassTable* m_classes;
};

}  // namespace

// Runs the whole life of a database for each kind: open, read the roots inside a read transaction,
// close, then check that neither the object nor the process still holds the file.
TEST_F(DatabaseTest, EveryKindOpensFindsItsRootsAndCloses)
{
    for (const std::int32_t kind : {KlayKindBoard, KlayKindPanel, KlayKindFootprintLibrary}) {
        const std::string path = Write(Plan(kind), ("kind" + std::to_string(kind)).c_str());
        KlayDatabase database(m_classes);
        ASSERT_EQ(OpenAs(database, path, kind), 1) << kind;
        EXPECT_TRUE(database.IsOpened());
        EXPECT_EQ(database.AccessMode(), 1);
        EXPECT_EQ(KErrorStack::Top(), -1);

        KlayTxnNestEnter();
        // Needed for the library kind, whose roots are not given out without a transaction; boards
        // and panels take the same path here.
        KlayTxnBeginRead();
        EXPECT_EQ(KlayTxnState(), 3);
        EXPECT_EQ(database.GetKind(), kind);
        EXPECT_EQ(database.GetFormatVersion(), 1201);
        for (int root : TstContainerRoots(kind)) {
            ASSERT_NE(database.RootEntry(root), nullptr) << root;
            auto* container = dynamic_cast<KlayContainer*>(database.CachedRoot(root));
            ASSERT_NE(container, nullptr) << root;
            // Each container holds its root number times 100, so root 4 would hold 400, and a root
            // answered with the object of another shows up as a wrong value.
            EXPECT_EQ(container->GetValue(), root * 100);
        }
        // A root the file does not have is an ordinary case: both lookups give null and nothing is
        // thrown.
        EXPECT_EQ(database.RootEntry(5), nullptr);
        EXPECT_EQ(database.Root(5), nullptr);
        ASSERT_NE(database.GetStatusRoot(), nullptr);
        EXPECT_NE(database.GetStatusRoot()->Stamp().Created(), -1);
        EXPECT_STREQ(database.GetCachedUserNames()->GetText(1), "builder");
        EXPECT_STREQ(database.GetUserNameTable()->GetText(1), "userProp");
        auto* names = dynamic_cast<KlayDictionary*>(database.GetLibraryRoot());
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->Find("R2")->FindPropById(31)->Value(), 2);
        // The way back, from a stored object to the layout database that loaded it.
        EXPECT_EQ(KlayDatabaseOf(names), &database);
        KlayTxnEnd();

        EXPECT_EQ(CloseAs(database, kind), 1);
        EXPECT_FALSE(database.IsOpened());
        EXPECT_EQ(database.AccessMode(), 0);
        // The close must also drop the cached roots, or this would still give an entry of the
        // closed file.
        EXPECT_EQ(database.RootEntry(KlayRootHeader), nullptr);
        EXPECT_EQ(PkIsOpenPath(path.c_str()), nullptr);
    }
}

// The first pass notes the modification time before it closes; the second opens the file anew and
// compares. The close is asked for with true and a time of 1000, so a status written by the first
// close would be seen by the second pass.
TEST_F(DatabaseTest, ReadOnlyCloseLeavesTheStatusAsItWas)
{
    const std::string path = Write(Plan(KlayKindBoard));
    std::int32_t modified = 0;
    for (int pass = 0; pass < 2; ++pass) {
        KlayDatabase database(m_classes);
        ASSERT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);
        if (pass == 0)
            modified = database.GetStatusRoot()->Stamp().Modified();
        else
            EXPECT_EQ(database.GetStatusRoot()->Stamp().Modified(), modified);
        EXPECT_EQ(database.Close(true, 1000), 1);
    }
}

TEST_F(DatabaseTest, RefusedHeadersGiveTheirMessages)
{
    // The last case opens a kind 12 file as kind 12, so the kinds agree and the refusal comes from
    // the range of the kind, with the version message and not the type message.
    const struct {
        const char* what;
        LayoutDbPlan plan;
        std::int32_t openKind;
        std::int32_t message;
    } cases[] = {
        {"board opened as a panel", Plan(KlayKindBoard), KlayKindPanel, KlayMsgIllegalType},
        {"panel opened as a board", Plan(KlayKindPanel), KlayKindBoard, KlayMsgIllegalType},
        {"library opened as a board", Plan(KlayKindFootprintLibrary), KlayKindBoard, KlayMsgIllegalType},
        {"newer version", Plan(KlayKindBoard, 1202), KlayKindBoard, KlayMsgIllegalVersion},
        {"older version, not accepted", Plan(KlayKindBoard, 1100), KlayKindBoard, KlayMsgIllegalVersion},
        {"high precision in a normal process", Plan(KlayKindBoard, 1201, 1), KlayKindBoard, KlayMsgPrecision},
        {"kind outside 0-9", Plan(12), 12, KlayMsgIllegalVersion},
    };
    // Written once under its own name, because each case below overwrites design.pcb.
    const std::string other = Write(Plan(KlayKindPanel), "other.pnl");
    for (const auto& c : cases) {
        const std::string path = Write(c.plan);
        KErrorStack::Clear();
        KlayDatabase database(m_classes);
        // OpenAs chooses the call by the kind asked for, not the kind written, so the library case
        // goes through Open as a board.
        EXPECT_EQ(OpenAs(database, path, c.openKind), 0) << c.what;
        EXPECT_EQ(KErrorStack::CodeAt(0), c.message) << c.what;
        EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError) << c.what;
        EXPECT_FALSE(database.IsOpened());
        EXPECT_EQ(PkIsOpenPath(path.c_str()), nullptr) << c.what;   // the instance was let go
        // The same object must open a good file straight after the refusal, which shows that the
        // refused open left no state behind.
        EXPECT_EQ(database.Open(other.c_str(), KlayKindPanel, KlayOpenForViewing), 1) << c.what;
        EXPECT_EQ(database.Close(false, 0), 1);
    }
}

TEST_F(DatabaseTest, OlderVersionsAndExemptKindsThatOpen)
{
    KlayDatabase database(m_classes);
    // Closes after each success because one database object serves every call, and an object that
    // is still open refuses a further open.
    const auto opens = [&](const LayoutDbPlan& plan, bool precisionCheck) {
        const std::string path = Write(plan);
        const int opened = OpenAs(database, path, plan.kind, precisionCheck);
        if (opened)
            database.Close(false, 0);
        return opened;
    };
    EXPECT_EQ(opens(Plan(3, 1201, 1), true), 1);   // kinds 3 and 5 skip the precision check
    EXPECT_EQ(opens(Plan(5, 1201, 1), true), 1);
    // The same plan is refused in RefusedHeadersGiveTheirMessages; here just the precision flag is
    // cleared.
    EXPECT_EQ(opens(Plan(KlayKindBoard, 1201, 1), false), 1);
    EXPECT_EQ(KlayGetPrecision(), 0);

    // With this switch on, the 1100 board that is otherwise refused opens without a question.
    KlaySetVersionAutoAccept(true);
    const std::string path = Write(Plan(KlayKindBoard, 1100));
    ASSERT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    EXPECT_EQ(database.GetHeader()->GetVersion(), 1201);   // raised in memory
    database.Close(false, 0);
}

TEST_F(DatabaseTest, HighPrecisionProcessOpensOnlyHighPrecisionDatabases)
{
    // Stands before the opens, as the precision is compared with the one the process is set to;
    // its constructor also resets the configuration cache, so an earlier answer is not reused.
    ScopedEnv high("KUE_HIGH_PRECISION", "ON");
    KlayDatabase database(m_classes);
    ASSERT_EQ(database.Open(Write(Plan(KlayKindBoard, 1201, 1)).c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    EXPECT_EQ(KlayGetPrecision(), 1);
    database.Close(false, 0);
    // The check works both ways: a normal database is refused here just as a high-precision one is
    // in a normal process.
    EXPECT_EQ(database.Open(Write(Plan(KlayKindBoard, 1201, 0)).c_str(), KlayKindBoard, KlayOpenForViewing), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgPrecision);
}

TEST_F(DatabaseTest, VersionUpNeedsItsModeTheSwitchAndAConfirmation)
{
    // Static, so that the callback can reach them without capturing anything.
    static int answer = 0;
    static int asked = 0;
    KlaySetVersionUpCallback([] { ++asked; return answer; });
    const std::string path = Write(Plan(KlayKindBoard, 1100));
    KlayDatabase database(m_classes);
    {
        ScopedEnv mode("KMTDB_VERSIONUP", "auto");
        // The environment variable alone is not enough. The callback is not called here either:
        // the count is still 1 after the next open, which is the first to ask.
        EXPECT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 0);   // mode off
        KlaySetVersionUpMode(true);
        EXPECT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 0);   // answered no
        EXPECT_EQ(asked, 1);
        // A no is not remembered, so the next open asks again and brings the count to 2; the yes
        // is, so the open after that succeeds without a third question.
        answer = 1;
        EXPECT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);
        database.Close(false, 0);
        EXPECT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);   // confirmed once
        database.Close(false, 0);
        EXPECT_EQ(asked, 2);
    }
    // The fixture does not reset the mode or the callback, so the test puts both back itself.
    KlaySetVersionUpMode(false);
    KlaySetVersionUpCallback(nullptr);
}

TEST_F(DatabaseTest, MessagesComeOutInTheLanguageChosen)
{
    KlayDatabase database(m_classes);
    // Two refusals are stacked, the wrong kind first and the precision second. Index 0 is the
    // newest, so the type message is found at 1 and the precision message at 0.
    EXPECT_EQ(database.Open(Write(Plan(KlayKindBoard)).c_str(), KlayKindPanel, KlayOpenForViewing), 0);
    database.Open(Write(Plan(KlayKindBoard, 1201, 1), "fine.pcb").c_str(), KlayKindBoard, KlayOpenForViewing);
    const struct {
        const char* klang;
        const char* module;
        const char* illegalType;
    } languages[] = {
        {"english", "model_layout_eng", "Illegal database type."},
        {"japanese", "model_layout_jpn",
         "\x83\x66\x81\x5B\x83\x5E\x83\x78\x81\x5B\x83\x58\x82\xCC\x8E\xED\x97\xDE\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82"
         "\xB7\x81\x42"},
    };
    for (const auto& l : languages) {
        ScopedEnv klang("KLANG", l.klang);
        ResModule* module = ResModule::Find(l.module);
        ASSERT_NE(module, nullptr);
        // Makes sure the module found by name is the one the KLANG setting selects, so the texts
        // below are compared in the right language.
        ASSERT_EQ(module->Language(), ResUserLanguage(KGetConfigVar("KLANG")));
        ResSetCurrentModule(module);
        EXPECT_STREQ(KProcessMsgOut().Text(KErrorStack::CodeAt(1)), l.illegalType) << l.klang;
        // The precision message has no text in either module and comes out in the general form
        // with its number.
        EXPECT_STREQ(KProcessMsgOut().Text(KErrorStack::CodeAt(0)), "Message No.20028") << l.klang;
        // Every other refusal of the open and close has its own text in the language.
        for (const std::int32_t message : {KlayMsgIllegalVersion, KlayMsgIllegalPath, KlayMsgInvalidCondition,
                                           KlayMsgNoOpenedDatabase, KlayMsgDatabaseNotFound, KlayMsgPermissionDenied,
                                           KlayMsgNotDatabase, KlayMsgInternalError})
            EXPECT_STRNE(KProcessMsgOut().Text(message), ("Message No." + std::to_string(message)).c_str())
                << l.klang << " " << message;
    }
    // The current module is shared by the process, so it is set back to none.
    ResSetCurrentModule(nullptr);
}

TEST_F(DatabaseTest, OpenAndCloseRefusals)
{
    const std::string path = Write(Plan(KlayKindBoard));
    KlayDatabase database(m_classes);
    EXPECT_EQ(database.Close(false, 0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNoOpenedDatabase);

    EXPECT_EQ(database.Open(m_dir.File("bad*name.pcb").c_str(), KlayKindBoard, KlayOpenForViewing), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgIllegalPath);
    // The path check is switched off so that the open gets as far as looking for the file.
    EXPECT_EQ(database.Open(m_dir.File("missing.pcb").c_str(), KlayKindBoard, KlayOpenForViewing & ~KlayOpenCheckPath), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgDatabaseNotFound);
    // The stream is a temporary: it is flushed and closed at the end of the statement, before the
    // open reads the file.
    std::ofstream(m_dir.File("text.pcb")) << "not a database";
    EXPECT_EQ(database.Open(m_dir.File("text.pcb").c_str(), KlayKindBoard, KlayOpenForViewing), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotDatabase);
    EXPECT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing & ~KlayOpenReadOnly), 0);   // local files are read-only
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgPermissionDenied);

    ASSERT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    // Cleared so that the next refusal can be seen to add nothing: a path already open in the
    // process is refused without a message, unlike the other cases here.
    KErrorStack::Clear();
    KlayDatabase second(m_classes);
    EXPECT_EQ(second.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 0);   // open in the process
    EXPECT_EQ(KErrorStack::Top(), -1);
    // This refusal concerns the object, not the file: it already has a database open, which stays
    // open and is closed normally below.
    EXPECT_EQ(database.Open(Write(Plan(KlayKindBoard), "two.pcb").c_str(), KlayKindBoard, KlayOpenForViewing), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgInvalidCondition);
    EXPECT_EQ(database.CloseWithoutSave(), 1);
}

TEST_F(DatabaseTest, DamagedOrStrangeHeadersAreRefused)
{
    // Gives each case a file holding only what its fill adds; there is no header unless the case
    // places one, so an empty fill is the case without a header.
    const auto build = [&](const char* name, const std::function<void(LayoutDbBuilder&)>& fill) {
        const std::string path = m_dir.File(name);
        LayoutDbBuilder builder(path, m_classes);
        fill(builder);
        EXPECT_TRUE(builder.Close());
        return path;
    };
    // The files are built while this table is initialised, before the first open, and each has its
    // own name so that none overwrites another.
    const struct {
        const char* what;
        std::string path;
        std::int32_t message;
    } cases[] = {
        {"no header", build("none.pcb", [](LayoutDbBuilder&) {}), KlayMsgIllegalType},
        {"header root names another class",
         build("container.pcb", [](LayoutDbBuilder& b) { b.Base().AddRoot("KR18", b.AddContainer(1, 0)); }),
         KlayMsgIllegalType},
        {"header root names no object", build("dangling.pcb", [](LayoutDbBuilder& b) { b.Base().AddRoot("KR18", 4000); }),
         KlayMsgIllegalType},
        {"header image cut short",
         build("short.pcb",
               [](LayoutDbBuilder& b) {
                   // Three bytes, a U16 and one character, where a header needs more: the object
                   // exists and has the right class, but reading it runs out of data. That is
                   // reported as not a database, while a missing or foreign object gives the type
                   // message.
                   b.Base().AddRoot("KR18", b.Base().PlaceImage(KlayClassHeader, 1201, BeBytes().U16(0x200).U8('x')));
               }),
         KlayMsgNotDatabase},
    };
    for (const auto& c : cases) {
        KErrorStack::Clear();
        KlayDatabase database(m_classes);
        EXPECT_EQ(database.Open(c.path.c_str(), KlayKindBoard, KlayOpenForViewing), 0) << c.what;
        EXPECT_EQ(KErrorStack::CodeAt(0), c.message) << c.what;
        EXPECT_EQ(PkIsOpenPath(c.path.c_str()), nullptr) << c.what;
    }
}

TEST_F(DatabaseTest, RootOfAnotherClassIsDamagedData)
{
    const std::string path = m_dir.File("roots.pcb");
    {
        LayoutDbBuilder b(path, m_classes);
        // A sound header lets the open succeed; the two wrong roots are met only when something
        // asks for them.
        b.AddHeader(KlayKindBoard);
        b.AddContainer(KlayRootUserPropNames, 2);
        b.AddContainer(KlayRootUserNames, 3);
        ASSERT_TRUE(b.Close());
    }
    KlayDatabase database(m_classes);
    ASSERT_EQ(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    // Unlike an absent root, which gives null, a root of the wrong class throws and marks the
    // database damaged. CurrentUserIndex throws as well.
    EXPECT_THROW(database.GetUserNameTable(), PkException);
    EXPECT_THROW(database.GetCachedUserNames(), PkException);
    EXPECT_THROW(database.CurrentUserIndex(), PkException);
    EXPECT_TRUE(database.Instance()->IsDamaged());
    // Damage found after the open does not keep the database from closing.
    EXPECT_EQ(database.CloseWithoutSave(), 1);
}

TEST_F(DatabaseTest, DamagedPropdefsFailsTheOpen)
{
    std::filesystem::create_directories(m_dir.File("project/kue/info"));
    // One entry follows the line "2" here, and the open fails; the text written later has two
    // entries after the same line and is accepted.
    std::ofstream(m_dir.File("project/kue/info/propdefs.rsc")) << "2\n0001a\n";
    ScopedEnv project("MT6_PROJECT_ROOT", m_dir.File("project").c_str());
    KlayDatabase database(m_classes);
    EXPECT_EQ(database.Open(Write(Plan(KlayKindBoard)).c_str(), KlayKindBoard, KlayOpenForViewing), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgInternalError);
    // The file is replaced in place and the same object opened again: the failed load is not
    // remembered, and the definitions are read anew.
    std::ofstream(m_dir.File("project/kue/info/propdefs.rsc")) << "2\n0001first\n0002second\n";
    ASSERT_EQ(database.Open(Write(Plan(KlayKindBoard), "b.pcb").c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    // The digits before a name are its identifier, so "0002second" is found as 2.
    EXPECT_EQ(KlayBuiltinPropId("second"), 2);
    database.Close(false, 0);
}

TEST_F(DatabaseTest, RootsNeedATransactionWhileALibraryIsOpen)
{
    const std::string library = Write(Plan(KlayKindFootprintLibrary), "lib.ftp");
    KlayDatabase database(m_classes);
    ASSERT_EQ(database.LibraryOpen(library.c_str(), KlayKindFootprintLibrary, KlayOpenForViewing), 1);
    // Outside a transaction the root is refused with null and a message, not an exception; the
    // same call succeeds once the read transaction has begun.
    EXPECT_EQ(database.GetHeader(), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgInvalidCondition);
    KlayTxnBeginRead();
    EXPECT_NE(database.GetHeader(), nullptr);
    // The reverse rule: a library cannot be opened while a transaction is running, so the
    // transaction must end before another LibraryOpen.
    KlayDatabase other(m_classes);
    EXPECT_EQ(other.LibraryOpen(Write(Plan(KlayKindFootprintLibrary), "lib2.ftp").c_str(), KlayKindFootprintLibrary,
                                KlayOpenForViewing),
              0);   // not inside a transaction
    KlayTxnEnd();
    EXPECT_EQ(database.LibraryClose(false, 0), 1);
    // The demand for a transaction ends when the library is closed.
    EXPECT_FALSE(PkTxnIsChecking());
}

TEST_F(DatabaseTest, TransactionStates)
{
    EXPECT_EQ(KlayTxnState(), KlayTxnNone);
    EXPECT_EQ(KlayTxnBegin(KlayTxnWrite), 1);
    EXPECT_EQ(KlayTxnState(), KlayTxnWrite);
    // The inner begin must be matched by its own end, so the KlayTxnEnd below closes this level
    // and the abort after it ends the outer write transaction.
    EXPECT_EQ(KlayTxnBeginRead(), 1);   // nested: only counted
    EXPECT_EQ(KlayTxnEnd(), 1);
    EXPECT_EQ(KlayTxnAbort(), 1);
    // Asking for no particular kind still begins a transaction, and it becomes a read.
    EXPECT_EQ(KlayTxnBegin(KlayTxnNone), 1);
    EXPECT_EQ(KlayTxnState(), KlayTxnRead);
    EXPECT_EQ(KlayTxnEnd(), 1);
    EXPECT_EQ(KlayTxnState(), KlayTxnNone);
}

TEST(DatabaseRules, StoreErrorsMapToMessages)
{
    // Pairs of store code and message number. Several codes may share a message: 5 and 9 both give
    // 20020, 7 and 999 both give 20017.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {1, 9016},    {3, 9002},    {4, 9003},    {5, 20020},   {9, 20020},   {6, 9006},   {8, 9007},
        {10, 9004},   {1003, 9004}, {13, 9039},   {15, 9052},   {1001, 9000}, {1002, 9028}, {1005, 9051},
        {1006, 9044}, {7, 20017},   {999, 20017},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(KlayMessageOfStoreError(code), message) << code;
    // Goes through the store's last error instead of a code passed in: busy must be reported with
    // the same message as codes 5 and 9.
    PkSetLastError(kPkErrBusy);
    KErrorStack::Clear();
    KlayReportDatabaseError();
    EXPECT_EQ(KErrorStack::CodeAt(0), 20020);
}

TEST(DatabaseRules, DataAccessModeFromDbconfig)
{
    TstTempDir dir;
    // Only the first text gives 0: blanks and tabs inside the key or around the colon are ignored,
    // and so is the carriage return. The others give 1: a line starting with # does not count, the
    // first matching line decides (client comes before server), and "servers" is not accepted for
    // "server".
    const struct {
        const char* text;
        int mode;
    } cases[] = {
        {"Data Access\tMode : server\r\n", 0},
        {"# DataAccessMode: server\n", 1},
        {"\nOther: x\nDataAccessMode:client\nDataAccessMode:server\n", 1},
        {"DataAccessMode:servers\n", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("dbconfig.rsc");
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(KlayAccessModeOfFile(path.c_str()), c.mode) << c.text;
    }
    // A missing file is treated like an empty one.
    EXPECT_EQ(KlayAccessModeOfFile(dir.File("missing.rsc").c_str()), 1);
}

TEST(DatabaseRules, PinLimit)
{
    EXPECT_EQ(KlayPinLimitFor(nullptr), 65534u);
    // Only this value of the three raises the limit; "yes" leaves it at 65534, as does null.
    EXPECT_EQ(KlayPinLimitFor("TRUE"), 1000000u);
    EXPECT_EQ(KlayPinLimitFor("yes"), 65534u);
    EXPECT_EQ(KlayPinCountOk(65534), 1);   // KUE_PINEXPAND is not set for the tests
    EXPECT_EQ(KlayPinCountOk(65535), 0);
    // The largest unsigned count must be refused as well; taken as a signed number it would be -1
    // and pass.
    EXPECT_EQ(KlayPinCountOk(0xFFFFFFFFu), 0);
}
