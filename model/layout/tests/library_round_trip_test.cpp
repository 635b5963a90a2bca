// Every class of the library, primitive, technology, part and package families, written by the builder into
// a database file, read back through the layout database and written again: the same bytes as stored. The
// walker reaches every object from the roots.
#include "layout_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_txn.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_segment.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/families_board.h"
#include "testing/layout/layout_walker.h"
#include "testing/layout/primitive_builder.h"
#include "testing/temp_dir.h"

#include <set>

namespace {

// Proves that stored layout objects survive loading and saving unchanged. Each test lets a builder
// write a file into a temporary directory and passes it to ReloadAndCompare, which opens it for
// viewing, walks it from the roots and rewrites the objects one by one in memory against their
// stored images. The set of class ids it returns then shows whether the builder's file really held
// the classes the test is about; without that check a missing class would pass unnoticed.
class LibraryRoundTripTest : public LayoutMemoryTest {
protected:
    // Opens the file, loads every object of the directory and compares its rewritten image with the stored
    // one; answers the class ids met.
    std::set<std::int32_t> ReloadAndCompare(const std::string& path, std::int32_t kind)
    {
        KlayDatabase database(m_classes);
        const bool library = kind == KlayKindFootprintLibrary;
        // A library and a board have separate calls for opening, and the close below must follow
        // the same choice.
        EXPECT_TRUE(library ? database.LibraryOpen(path.c_str(), kind, KlayOpenForViewing)
                            : database.Open(path.c_str(), kind, KlayOpenForViewing));
        KlayTxnBeginRead();
        std::set<std::int32_t> classes;
        PkDatabase& store = *database.StoreDatabase();
        EXPECT_GT(TstWalkLayoutRoots(database), 0);
        // Goes by identifier and not by the walk, so objects that the roots don't lead to are
        // compared as well. Identifiers without an object answer null and are skipped.
        for (std::int32_t id = 0; id < store.Rods().NextId(); ++id) {
            PkObject* object = store.ObjectOfId(id);
            // Segments are left out of the comparison, so their class ids don't appear in the
            // result either.
            if (!object || dynamic_cast<PkSegment*>(object))
                continue;
            classes.insert(object->GetClassId());
            // A mismatch doesn't stop the loop, so one run reports the class of each object that
            // differs.
            EXPECT_TRUE(TstRewritesAsStored(store, *object)) << "class " << object->GetClassId();
        }
        KlayTxnEnd();
        library ? database.LibraryClose(false, 0) : database.Close(false, 0);
        return classes;
    }

    TstTempDir m_dir;
};

}  // namespace

TEST_F(LibraryRoundTripTest, FootprintLibraryClassesRoundTripByteExact)
{
    const std::string path = m_dir.File("lib.ftp");
    ASSERT_TRUE(TstWriteFootprintLibrary(path, m_classes));
    const std::set<std::int32_t> classes = ReloadAndCompare(path, KlayKindFootprintLibrary);
    // The list is a lower bound: further classes in the file are compared too but need no entry
    // here.
    for (std::int32_t id : {12007, 12008, 12014, 12016, 12017, 12018, 12019, 12020, 12021, 12024, 12025, 12026, 12027,
                            12028, 12029, 12030, 12031, 12048, 12049, 12063})
        EXPECT_TRUE(classes.count(id)) << "no object of class " << id;
}

TEST_F(LibraryRoundTripTest, EveryPrimitiveClassRoundTripsByteExact)
{
    const std::string path = m_dir.File("board.pcb");
    ASSERT_TRUE(TstWriteEveryPrimitiveBoard(path, m_classes));
    const std::set<std::int32_t> classes = ReloadAndCompare(path, KlayKindBoard);
    // Together with the list of the next test this covers the ids 12044 to 12075 without a gap; a
    // class that moves from one builder to the other must move between the lists too.
    for (std::int32_t id : {12012, 12045, 12048, 12049, 12050, 12051, 12053, 12055, 12056, 12057, 12058, 12059, 12060,
                            12061, 12062, 12063, 12064, 12066, 12068, 12070, 12071, 12072, 12073, 12074, 12075})
        EXPECT_TRUE(classes.count(id)) << "no object of class " << id;
}

TEST_F(LibraryRoundTripTest, FamilyAndMarkClassesRoundTripByteExact)
{
    const std::string path = m_dir.File("families.pcb");
    ASSERT_TRUE(TstWriteFamiliesBoard(path, m_classes));
    const std::set<std::int32_t> classes = ReloadAndCompare(path, KlayKindBoard);
    for (std::int32_t id : {12044, 12046, 12047, 12052, 12054, 12065, 12067, 12069, 13003, 13004, 13005, 13007, 13008,
                            13009, 13010, 15004, 15005, 15006, 15007, 15008, 15009, 15010, 15011, 15012, 16001, 16002,
                            16003, 16004})
        EXPECT_TRUE(classes.count(id)) << "no object of class " << id;
}
