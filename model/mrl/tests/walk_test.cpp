// A whole manufacturing library in a board database: the builder's demo root, with the classes that are
// only loaded placed as versions 800 and 1201 wrote them, opened as the viewer opens a design and walked by
// the layout walker; then the same file with bytes changed, every variant walked and its root deleted with
// everything it owns, or refused, never a crash.
#include "mrl_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_txn.h"
#include "testing/layout/layout_walker.h"
#include "testing/layout/mrl_walker.h"

#include <fstream>
#include <iterator>
#include <set>

namespace {

class MrlWalkTest : public ::testing::Test {
protected:
    MrlWalkTest() : m_classes(PkClassTable::Create()) { TstRegisterLayoutClasses(m_classes); }
    ~MrlWalkTest() override { m_classes->Release(); }

    std::string Build(std::int32_t version)
    {
        const std::string path = m_dir.File("mrl.pcb");
        LayoutDbBuilder b(path, m_classes);
        b.AddUserNames({"u"});
        b.AddHeader(KlayKindBoard);
        b.AddStatus(true);
        EXPECT_NE(TstAddDemoMrlRoot(b.Base(), version), nullptr);
        EXPECT_TRUE(b.Close());
        return path;
    }
    // Objects the layout walk visits; -1 when the open was refused, -2 when the walk met damaged data. With
    // `classes`, the manufacturing-library classes loaded after the walk; with `deletedRoots`, the root is
    // deleted after the walk with everything it owns, and counted.
    int OpenAndWalk(const std::string& path, std::set<std::int32_t>* classes = nullptr, int* deletedRoots = nullptr)
    {
        KlayDatabase database(m_classes);
        if (!database.LibraryOpen(path.c_str(), KlayKindBoard, KlayOpenForViewing))
            return -1;
        KlayTxnBeginRead();
        int visited = -2;
        try {
            visited = TstWalkLayoutRoots(database);
            if (classes)
                Loaded(database, *classes);
            if (PkObject* root = deletedRoots ? database.Root(TstMrlRoot) : nullptr) {
                delete root;
                ++*deletedRoots;
            }
        } catch (const PkException&) {
        }
        KlayTxnEnd();
        database.LibraryClose(false, 0);
        return visited;
    }
    static void Loaded(KlayDatabase& database, std::set<std::int32_t>& classes)
    {
        PkObject* root = database.Root(TstMrlRoot);
        PkDatabase& store = *root->GetDatabase();
        for (std::int32_t id = 0; id < store.Rods().NextId(); ++id) {
            const PkRodEntry* entry = store.Rods().GetEntry(&store, id);
            if (entry && entry->LiveObject() && entry->LiveObject()->GetClassId() >= 18005)
                classes.insert(entry->LiveObject()->GetClassId());
        }
    }
    static std::vector<char> BytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TstTempDir m_dir;
    PkClassTable* m_classes;
};

}  // namespace

TEST_F(MrlWalkTest, TheWalkReachesAnObjectOfEveryClassAtEveryVersion)
{
    for (const std::int32_t version : kMrlVersions) {
        SCOPED_TRACE(version);
        std::set<std::int32_t> classes;
        EXPECT_GE(OpenAndWalk(Build(version), &classes), 32 + 3);   // the library's 32 objects, header, status, names
        EXPECT_EQ(classes.size(), 27u);
    }
}

TEST_F(MrlWalkTest, EveryChangedByteEndsInAWalkOrARefusal)
{
    const std::vector<char> original = BytesOf(Build(800));
    KlaySetVersionAutoAccept(true);
    int refused = 0;
    int deleted = 0;
    // Every 29th byte: the steps fall on every position within the 4-byte fields.
    for (std::size_t at = 0; at < original.size(); at += 29) {
        std::vector<char> bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ (at % 2 ? 0xFF : 0x01));
        const std::string damaged = m_dir.File("damaged.pcb");
        std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        refused += OpenAndWalk(damaged, nullptr, &deleted) < 0 ? 1 : 0;
    }
    KlaySetVersionAutoAccept(false);
    KErrorStack::Clear();
    EXPECT_GT(refused, 0);
    EXPECT_GT(deleted, 0);
}
