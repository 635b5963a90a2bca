// The rule family: registration of the 59 identifiers, damaged images refused before anything is
// allocated for their counts, the rule root, the board specifications, the component map with its look-up
// by name and its array accessors, and the mappers' stored forms.
#include "model/layout/tests/layout_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/netlist/kpcb_gate.h"
#include "model/rules/krul_brd_spec.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_mapper.h"
#include "objectdb/pk_rod_table.h"
#include "testing/layout/layout_images.h"
#include "testing/temp_dir.h"

#include <set>

namespace {

// The gaps in the range 14000 to 14067: 68 numbers less these 9 leave the 59 registered classes.
const std::set<std::int32_t> kUnused{14016, 14024, 14030, 14031, 14032, 14035, 14036, 14037, 14039};

// Tests that write a database file, close it and open it again, so that objects are really loaded
// from their stored bytes instead of being found in memory.
class RulesTest : public LayoutMemoryTest {
protected:
    // A database file holding the given images (class, version, fields), opened again for reading.
    std::vector<std::int32_t> Place(const std::vector<std::tuple<std::int32_t, std::int32_t, Bytes>>& images)
    {
        // Each call gets its own file (rules1.pcb, rules2.pcb and so on), because the database of
        // the previous call is still open in m_open while the new file is written.
        const std::string path = m_dir.File("rules" + std::to_string(++m_files) + ".pcb");
        std::vector<std::int32_t> ids;
        {
            // The inner block ends the builder's life before the file is opened for reading.
            DesignDbBuilder builder(path, m_classes);
            for (const auto& [classId, version, fields] : images)
                ids.push_back(builder.PlaceImage(classId, version, fields));
            EXPECT_TRUE(builder.Close());
        }
        // Replaces the database of an earlier call. Pointers obtained through Object() before that
        // belong to the database destroyed here and must not be used afterwards.
        m_open = std::make_unique<PkDatabase>(m_classes);
        EXPECT_TRUE(m_open->Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
        return ids;
    }
    template <class X>
    X* Object(std::int32_t id)
    {
        // Null for an object of another class as well as for no object, so a null check in a test
        // also checks the class.
        return dynamic_cast<X*>(m_open->ObjectOfId(id));
    }

    // Declared before m_open on purpose of order: members are destroyed in reverse, so the
    // database is closed before its directory goes away.
    TstTempDir m_dir;
    std::unique_ptr<PkDatabase> m_open;
    int m_files = 0;
};

}  // namespace

TEST(RulesRegisterTest, FiftyNineIdentifiersOnce)
{
    PkClassTable* table = PkClassTable::Create();
    // Counted first because a new table may already have entries; only the increase is tested.
    const std::size_t before = table->Count();
    EXPECT_EQ(KrulRegisterClasses(table), 1);
    EXPECT_EQ(table->Count(), before + 59);
    for (std::int32_t id = 14000; id <= 14067; ++id) {
        PkClass* descriptor = table->Find(id);
        // Checks both directions at once: a gap must have no descriptor, and every other number
        // must have one.
        EXPECT_EQ(descriptor == nullptr, kUnused.count(id) == 1) << id;
        if (descriptor) {
            EXPECT_EQ(descriptor->ClassId(), id);
        }
    }
    EXPECT_EQ(table->Find(KrulClassCompMap), PkTypedClass<KrulCompMap>::Get());
    EXPECT_EQ(table->Find(KrulClassContainer), PkTypedClass<KrulContainer>::Get());
    // Registering a second time must neither add entries nor take another reference on a
    // descriptor that is already in the table.
    const std::int32_t refs = table->Find(KrulClassDsnRule)->RefCount();
    KrulRegisterClasses(table);
    EXPECT_EQ(table->Count(), before + 59);
    EXPECT_EQ(table->Find(KrulClassDsnRule)->RefCount(), refs);
    table->Release();
}

// Counts that the rest of an image cannot hold refuse the image (the store marks the database damaged)
// before anything is allocated for them.
TEST_F(RulesTest, CountsBeyondTheImageAreRefused)
{
    // Each image is well formed up to one large count with too few bytes behind it. The trace rule
    // stack, for example, announces 0x10000000 records with four bytes left. The last row has no
    // such count; it holds a reference to an identifier that the file does not contain.
    const struct {
        const char* name;
        std::int32_t classId;
        Bytes image;
    } cases[] = {
        {"design-rule stack entries", KrulClassDsnRuleStk, BeBytes().U16(0).U16(0xFFFF).U16(0).U16(0).U16(0).I32(-1)},
        {"via pitch values", KrulClassViaPitch, [] {
             // Empty fields that bring the reader to the count under test, 50000, after which only
             // two bytes remain.
             BeBytes b;
             b.U16(0);
             for (int i = 0; i < 11; ++i)
                 b.U32(0);
             return b.U16(50000).U16(0);
         }()},
        {"trace rule records", KrulClassTrcRuleStk, BeBytes().U16(0).U32(0x10000000).U16(0).U16(0)},
        {"rule unit clearances", KrulClassRuleUnit, [] {
             // The clearances come last, behind 476 zero words, so the count of 0x7FFFFFFF has
             // nothing at all after it.
             BeBytes b;
             b.I32(-1);
             for (int i = 0; i < 2 * 238; ++i)
                 b.U32(0);
             return b.U16(0).U32(0).U32(0).U16(0).U16(0).U32(0x7FFFFFFF);
         }()},
        {"net-rule group word pairs", KrulClassNetRuleGrp, BeBytes().U16(0).I32(-1).U32(0).U32(0x20000000)},
        {"design-rule padstack records", KrulClassDsnRule, [] {
             // The 36 integers are the 33 and the 3 that open a design rule. An empty text and an
             // empty list follow, and then the padstack count, which ends the image.
             BeBytes b;
             b.U16(0);
             for (int i = 0; i < 36; ++i)
                 b.I32(0);
             return b.U16(0).U32(0).U32(0x0FFFFFFF);
         }()},
        {"reference to no object", KrulClassNet, BeBytes().I32(0x1234567).U16(0).U16(0).U16(0).U32(0).U32(0).U16(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for every row, so that the damage mark seen below comes from this image
        // and not from the one before.
        const auto ids = Place({{c.classId, 1201, c.image}});
        // Opening the file succeeds; the refusal comes only when the object is loaded.
        EXPECT_THROW(m_open->ObjectOfId(ids[0]), PkException);
        EXPECT_TRUE(m_open->IsDamaged());
    }
}

TEST_F(RulesTest, RootLoadsItsReferencesOnDemand)
{
    const std::string path = m_dir.File("root.pcb");
    std::int32_t root = -1;
    std::int32_t map = -1;
    std::int32_t empty = -1;
    {
        DesignDbBuilder builder(path, m_classes);
        map = builder.Create<KrulCompMap>()->GetId();
        builder.Flush();
        // One integer and four references, the last of them the component map.
        root = builder.PlaceImage(KrulClassContainer, 1201, BeBytes().I32(3).I32(-1).I32(-1).I32(-1).I32(map));
        empty = builder.PlaceImage(KrulClassContainer, 1201, BeBytes().I32(0).I32(-1).I32(-1).I32(-1).I32(-1));
        ASSERT_TRUE(builder.Close());
    }
    m_open = std::make_unique<PkDatabase>(m_classes);
    ASSERT_TRUE(m_open->Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
    auto* rules = Object<KrulContainer>(root);
    ASSERT_NE(rules, nullptr);
    // Must come before GetCompMap(): the map has an entry in the object table but no object in
    // memory yet, and the accessor is what loads it.
    EXPECT_EQ(m_open->Rods().GetEntry(m_open.get(), map)->Object(), nullptr);
    EXPECT_NE(rules->GetCompMap(), nullptr);
    auto* none = Object<KrulContainer>(empty);
    EXPECT_EQ(none->GetCompMap(), nullptr);
    // The cast makes both sides plain byte vectors, so the comparison works on the contents.
    EXPECT_EQ(TstImageOf(*none), static_cast<const Bytes&>(BeBytes().I32(0).I32(-1).I32(-1).I32(-1).I32(-1)));
}

TEST_F(RulesTest, BoardSpecificationGainsItsStringPairsAt800)
{
    // Properties, A1-A4, B1-B4, owned object, short pairs, 8-byte records, C1-C4, dictionary, strings,
    // D1-D4.
    const Bytes head = BeBytes()
                           .U16(0).Text("a1").U16(0).U16(0).U16(0)
                           .I32(1).I32(2).I32(3).I32(4)
                           .I32(-1).U32(1).U16(5).U16(6).U32(0)
                           .U16(0).U16(0).U16(0).Text("c4")
                           .I32(-1).U32(1).Text("s").U16(7).U16(8).U16(9).U16(10);
    // Two pairs, ("x", "y") and (null, "z"). The zero length in the second one must load as a null
    // string and be written as a zero length again.
    const Bytes pairs = BeBytes().U32(2).Text("x").Text("y").U16(0).Text("z");
    const auto ids = Place({{KrulClassBrdSpec, 799, head}, {KrulClassBrdSpec, 800, BeBytes().Raw(head).Raw(pairs)}});
    auto* old = Object<KrulBrdSpec>(ids[0]);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->stringPairs.Count(), 0);
    // An older specification gains only the count of its empty pair list, four zero bytes.
    EXPECT_EQ(TstImageOf(*old), static_cast<const Bytes&>(BeBytes().Raw(head).U32(0)));
    auto* current = Object<KrulBrdSpec>(ids[1]);
    ASSERT_EQ(current->stringPairs.Count(), 2);
    EXPECT_STREQ(current->stringPairs[0].first.Text(), "x");
    EXPECT_STREQ(current->stringPairs[0].second.Text(), "y");
    EXPECT_TRUE(current->stringPairs[1].first.IsNull());
    EXPECT_EQ(TstImageOf(*current), static_cast<const Bytes&>(BeBytes().Raw(head).Raw(pairs)));
    // There is no dictionary here, hence 0. With a dictionary the result is 1, even if it is
    // already empty, as the next test shows.
    EXPECT_EQ(current->ClearDictionary(), 0);
}

TEST_F(RulesTest, SpecificationsDeleteWhatTheyOwn)
{
    auto* spec = Make<KrulBrdSpec>();
    auto* dictionary = Make<KlayDictionary>(3u);
    spec->SetDictionary(dictionary);
    // The table entries are kept instead of the objects, since an entry can still be asked after
    // its object has been deleted.
    std::vector<PkRodEntry*> entries;
    for (const char* name : {"a", "b", "c"}) {
        auto* named = Make<TstNamedObject>(name, dictionary);
        dictionary->Insert(named);
        entries.push_back(named->GetRodEntry());
    }
    EXPECT_EQ(spec->ClearDictionary(), 1);
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
    // A second call has nothing left to delete and still returns 1: the result tells that a
    // dictionary exists, not that something was removed.
    EXPECT_EQ(spec->ClearDictionary(), 1);
    EXPECT_EQ(dictionary->EntryCount(), 0);

    auto* physical = Make<KrulPhyBrdSpec>();
    entries.clear();
    for (KlayWordArray* array : {&physical->p, &physical->q, &physical->r, &physical->s}) {
        auto* object = Make<KpcbBoardTerm>();
        // Items are stored as words made from table entries, so 0 stands for a null item.
        array->InsertAt(0, KlayWordArray::FromEntry(object->GetRodEntry()));
        array->InsertAt(1, 0);   // a null item is passed over
        entries.push_back(object->GetRodEntry());
    }
    // The destructor has to walk all four arrays; an array left out would keep its object's entry
    // undeleted.
    delete physical;
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
}

TEST_F(RulesTest, ComponentMapByVersionAndLookUp)
{
    // Nine 16-bit words. Both kinds of mapper object below, the plain one and the map entry, begin
    // with them.
    const Bytes mapper = BeBytes().U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(1).U16(2);
    // A map entry as 814 stores it. The last four integers, 5 to 8, load into i[0] to i[3]; 815
    // adds a fifth.
    const Bytes entryHead = BeBytes().Raw(mapper).I32(-1).U16(0).Text("U1").U32(0).U32(0).U16(3).U16(4)
                                .I32(5).I32(6).I32(7).I32(8);
    const auto ids = Place({{KrulClassCompMap, 814, BeBytes().U32(0).U32(0).I32(-1)},
                            {KrulClassCompMapComp, 814, entryHead},
                            {KrulClassMapper, 1201, mapper},
                            {KrulClassCompMap, 815, BeBytes().U16(1).U16(31).U8(2).U8(0).I32(9).U32(0).U32(0).I32(-1)},
                            {KrulClassCompMapComp, 815, BeBytes().Raw(entryHead).I32(-5)}});
    auto* map = Object<KrulCompMap>(ids[0]);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetPropList()->Count(), 0);
    // The 814 form starts without a property list, so the written one has an empty list, a zero
    // count of 16 bits, in front.
    EXPECT_EQ(TstImageOf(*map), static_cast<const Bytes&>(BeBytes().U16(0).U32(0).U32(0).I32(-1)));
    EXPECT_EQ(map->FindByName("U1"), nullptr);   // no dictionary
    auto* entry = Object<KrulCompMapComp>(ids[1]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->i[3], 8);
    // The fifth integer is absent at 814 and defaults to 0; the 815 image further down supplies
    // -5.
    EXPECT_EQ(entry->i[4], 0);
    EXPECT_EQ(entry->GetKind(), 0);
    EXPECT_EQ(TstImageOf(*entry), static_cast<const Bytes&>(BeBytes().Raw(entryHead).I32(0)));
    auto* plain = Object<KrulMapper>(ids[2]);
    EXPECT_EQ(TstImageOf(*plain), mapper);
    auto* map815 = Object<KrulCompMap>(ids[3]);
    ASSERT_NE(map815, nullptr);
    ASSERT_NE(map815->FindPropById(31), nullptr);
    EXPECT_EQ(map815->FindPropById(31)->Value(), 9);
    EXPECT_EQ(Object<KrulCompMapComp>(ids[4])->i[4], -5);

    auto* made = Make<KrulCompMap>();
    auto* dictionary = Make<KlayDictionary>(5u);
    made->SetDictionary(dictionary);
    EXPECT_EQ(made->FindByName("U1"), nullptr);   // empty dictionary
    auto* u1 = Make<KrulCompMapComp>("U1");
    dictionary->Insert(u1);
    EXPECT_EQ(made->FindByName("U1"), u1);
    // The look-up matches case and the whole name: neither "u1" nor the beginning "U" finds the
    // entry "U1", and a null name finds nothing.
    EXPECT_EQ(made->FindByName("u1"), nullptr);
    EXPECT_EQ(made->FindByName(nullptr), nullptr);
    EXPECT_EQ(made->FindByName("U"), nullptr);
}

TEST_F(RulesTest, ComponentMapArrays)
{
    auto* map = Make<KrulCompMap>();
    auto* object = Make<KpcbBoardTerm>();
    // Slot 0 is null and slot 1 holds an object, which separates a null item from an index out of
    // range.
    map->first.InsertAt(0, 0);
    map->first.InsertAt(1, KlayWordArray::FromEntry(object->GetRodEntry()));
    EXPECT_EQ(map->GetFirstAt(2), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    // Cleared so that the check after the next call proves that reading a null slot reports no
    // error, unlike the index past the end.
    KErrorStack::Clear();
    EXPECT_EQ(map->GetFirstAt(0), nullptr);
    EXPECT_EQ(KErrorStack::Top(), -1);
    // 65537 is 0x10001, and its low 16 bits are 1, so this reads slot 1 although the array has two
    // items.
    EXPECT_EQ(map->GetFirstAt(65537), object);   // the index is taken as 16 bits
    EXPECT_EQ(map->DeleteFirstAt(0), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNoData);
    // Fetched before the deletion, after which the object can no longer be asked for it.
    PkRodEntry* entry = object->GetRodEntry();
    EXPECT_EQ(map->DeleteFirstAt(1), 1);
    EXPECT_TRUE(entry->IsDeleted());
    // Deleting empties the slot but does not remove it, so the indexes of the other items stay
    // valid.
    EXPECT_EQ(map->first.Count(), 2);
    EXPECT_EQ(map->first.EntryAt(1), nullptr);
}

TEST_F(RulesTest, MapperKindsAndForms)
{
    auto* jumper = Make<KrulJumper>();
    auto* bypass = Make<KrulBypass>();
    EXPECT_EQ(Make<KrulMapper>()->GetKind(), 0);
    EXPECT_EQ(jumper->GetKind(), 1);
    EXPECT_EQ(bypass->GetKind(), 2);
    // The mapper part with all nine words zero. A jumper adds one word to its 18 bytes and a
    // bypass adds six, giving 20 and 30 bytes.
    const Bytes mapper = BeBytes().U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0);
    EXPECT_EQ(TstImageOf(*jumper), static_cast<const Bytes&>(BeBytes().Raw(mapper).U16(0)));
    EXPECT_EQ(TstImageOf(*bypass), static_cast<const Bytes&>(BeBytes().Raw(mapper).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0)));
}
