// The library classes: padstacks (layer ranges, shown names, tables read from a file and their range
// checks), the numbered managers and their name tables, pad templates, the settings table of the library
// root and the names of footprint variants.
#include "layout_test_support.h"

#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_tech_layers.h"
#include "testing/layout/library_builder.h"

namespace {

// Checks the library classes on real objects in a memory database. The fixture builds what a
// library needs from the bottom up: a registered table of user property names, a pad and a
// padstack manager with a name table of their own, and the library root that takes both managers
// and is registered in turn. It then swaps the global technology access for one that reports four
// layers and puts the previous one back on destruction. Tests get named padstacks from Padstack(),
// which files them in the manager, and drive most rules from case tables or through a write and a
// read.
class LibraryClassTest : public LayoutMemoryTest {
protected:
    LibraryClassTest()
    {
        auto* names = Make<KlayUserNameTbl>();
        // The first name of the table, which VirtualPadsByTheirProperty addresses as property -1.
        names->FindOrAdd("virtualPad");
        m_database.Directory()->Roots().Add(KlayRootName(KlayRootUserPropNames).c_str(), names->GetId());
        m_pads = Make<KlayPadMgr>(Make<KlayFootNameTbl>());
        m_padstacks = Make<KlayPadstkMgr>(Make<KlayFootNameTbl>());
        m_root = Make<KlayFootContainer>(nullptr, nullptr, m_padstacks, m_pads);
        m_database.Directory()->Roots().Add(KlayRootName(KlayRootLibrary).c_str(), m_root->GetId());
        // The setting is global, so the former value is kept for the destructor; otherwise the
        // four layers would stay in force for tests that run later in the process.
        m_previous = KlaySetTechAccess({&FourLayers, nullptr, nullptr});
    }
    ~LibraryClassTest() override { KlaySetTechAccess(m_previous); }

    static std::int32_t FourLayers(const PkObject*) { return 4; }

    KlayPadstk* Padstack(const char* name, std::uint16_t flags)
    {
        auto* padstack = Make<KlayPadstk>();
        // The name's number doubles as the slot in the manager, which is what lets a lookup by
        // name reach the padstack. Calling this again with the same name yields the same number
        // and writes the same slot, as the three VIA{B}X cases do.
        const std::int32_t number = m_padstacks->NameTable()->FindOrAdd(name);
        padstack->SetName(static_cast<std::uint32_t>(number));
        padstack->SetFlags(flags);
        m_padstacks->SetAt(number, padstack);
        return padstack;
    }

    KlayPadMgr* m_pads;
    KlayPadstkMgr* m_padstacks;
    KlayFootContainer* m_root;
    KlayTechAccess m_previous;
};

}  // namespace

// Layers count from 0, so with four layers the last one is 3. The cases also fix the precedence: a
// hole widens the range to 0..3 although pads exist on layer 2 alone, while layer pads on 1 and 2
// narrow the AllLayers flag to 1..2.
TEST_F(LibraryClassTest, LayerRangesOfPadstacks)
{
    const struct {
        const char* what;
        std::uint16_t flags;
        bool hole;
        std::vector<int> layerPads;
        std::uint16_t first;
        std::uint16_t last;
    } cases[] = {
        {"nothing, no flags: the first layer", 0, false, {}, 0, 0},
        {"bottom side: the last layer", KlayPadstk::BottomSide, false, {}, 3, 3},
        {"all layers", KlayPadstk::AllLayers, false, {}, 0, 3},
        {"a hole spans every layer", 0, true, {2}, 0, 3},
        {"layer pads from the first to the last one set", KlayPadstk::AllLayers, false, {1, 2}, 1, 2},
    };
    for (const auto& c : cases) {
        KlayPadstk* padstack = Padstack(c.what, c.flags);
        if (c.hole)
            padstack->AddHole(new (m_database.Heap()) KlayGeoCircle(KgeoCircle({0, 0}, 5)), 0);
        for (int layer : c.layerPads)
            padstack->SetLayerPads(layer);
        // 99 lies outside the four layers, so an output that was left unwritten shows up as a
        // mismatch.
        std::uint16_t first = 99;
        std::uint16_t last = 99;
        EXPECT_EQ(padstack->GetLayerRange(&first, &last), 1) << c.what;
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
    // With no layer count to ask for, the call answers 0 instead of 1. The fixture's destructor
    // still restores the access saved at construction.
    KlaySetTechAccess({});
    std::uint16_t first = 9;
    std::uint16_t last = 9;
    EXPECT_EQ(Padstack("X", 0)->GetLayerRange(&first, &last), 0);   // no technology
}

// With a suffix flag set, the brace group and what follows it are left out of the shown name, so
// VIA{B}X shows as VIA; without flags the stored name is shown whole. A name too short to carry a
// suffix, such as AB under flag 4, shows as empty text. JoinName goes the other way and puts the
// new group before an existing one: P100{B}X with T gives P100{T}{B}X.
TEST_F(LibraryClassTest, ShownNamesOfPadstacksAndPadTemplates)
{
    const struct {
        const char* name;
        std::uint16_t flags;
        const char* shown;
    } padstacks[] = {
        {"VIA{B}X", 0x0014, "VIA"}, {"VIA{B}X", 0x0010, "VIA"}, {"VIA{B}X", 0, "VIA{B}X"}, {"AB", 0x0004, ""},
        {"P1{T}", 0x0010, "P1"},
    };
    for (const auto& c : padstacks)
        EXPECT_EQ(Padstack(c.name, c.flags)->GetNameText(), c.shown) << c.name << " " << c.flags;
    EXPECT_EQ(Make<KlayPadstk>()->GetName(), nullptr);

    auto* pad = Make<KlayPadTemp>();
    pad->SetName(static_cast<std::uint32_t>(m_pads->NameNumber("PAD10{B}Y")));
    pad->SetFlags(KlayPadTemp::SideSuffix);
    EXPECT_EQ(pad->GetNameText(), "PAD10");
    pad->SetName(static_cast<std::uint32_t>(m_pads->NameNumber("P10")));
    EXPECT_EQ(pad->GetNameText(), "");
    EXPECT_EQ(KlayPadstkMgr::JoinName("P100{B}X", "T"), "P100{T}{B}X");
    EXPECT_EQ(KlayPadstkMgr::JoinName("P100", "T"), "P100{T}");
}

// A text property makes the pad virtual unless it says NO in upper or lower case, so even an empty
// text counts as yes. A numeric property does not count, although its value here is 1, and neither
// does a missing one.
TEST_F(LibraryClassTest, VirtualPadsByTheirProperty)
{
    const struct {
        const char* text;
        bool number;
        int isVirtual;
    } cases[] = {{"NO", false, 0}, {"no", false, 0}, {"YES", false, 1}, {"", false, 1}, {nullptr, true, 0}};
    for (const auto& c : cases) {
        auto* pad = Make<KlayPadTemp>();
        if (c.number)
            pad->SetValueProp(-1, 1);
        else
            pad->SetProp(-1, c.text, false);
        // The message names the numeric case itself, because its text is null and a null C string
        // must not be streamed.
        EXPECT_EQ(pad->IsVirtualPad(), c.isVirtual) << (c.text ? c.text : "number");
    }
    EXPECT_EQ(Make<KlayPadTemp>()->IsVirtualPad(), 0);
    EXPECT_EQ(Make<KlayPadTemp>()->GetShapesBox(nullptr), 0);
}

// Storing at 1025 leaves the lower numbers empty, and they answer null just as 0 and the number
// past the end do. EntryCount is therefore the highest number in use, 1025, and not the one
// padstack actually stored.
TEST_F(LibraryClassTest, ManagersNumberTheirEntriesInPages)
{
    auto* padstack = Make<KlayPadstk>();
    ASSERT_TRUE(m_padstacks->SetAt(1025, padstack));
    EXPECT_EQ(m_padstacks->GetByNumber(1025), padstack);
    EXPECT_EQ(m_padstacks->GetByNumber(1024), nullptr);
    EXPECT_EQ(m_padstacks->GetByNumber(1026), nullptr);
    EXPECT_EQ(m_padstacks->GetByNumber(0), nullptr);
    EXPECT_EQ(m_padstacks->EntryCount(), 1025);
    // A name with a number but an empty slot finds nothing.
    m_padstacks->NameTable()->FindOrAdd("EMPTY");
    EXPECT_EQ(m_padstacks->FindByName("EMPTY"), nullptr);
    const Bytes bytes = Written([&](PkArchive& a) { m_padstacks->Write(a); });
    auto* back = static_cast<KlayPadstkMgr*>(nullptr);
    ReadFrom(bytes, [&](PkArchive& a) { back = new (&m_database) KlayPadstkMgr(a); });
    // The entry comes back as the very same pointer because the image is read in the database that
    // still holds the padstack, and the stored reference resolves to the live object.
    EXPECT_EQ(back->GetByNumber(1025), padstack);
    // The image ends right after the number 1000, so nothing is there to back the entries it
    // announces.
    EXPECT_TRUE(Refuses(BeBytes().I32(-1).I32(-1).U32(1000), [](PkArchive& a) { KlayPadstkMgr manager(a); }));
}

// Numbers start at 1, and an entry with empty text counts as free. A takes 1, the empty name 2, B
// takes 2 over, then C, D and E get 3, 4 and 5, which leaves a count of 5 after six calls. In the
// second table no entry is empty, so C simply follows X as 4.
TEST_F(LibraryClassTest, NameTablesReuseEmptyEntriesAndOverflow)
{
    auto* names = Make<KlayFootNameTbl>();
    for (const char* name : {"A", "", "B", "C", "D", "E"})
        names->FindOrAdd(name);
    EXPECT_EQ(names->FindOrAdd("E"), 5);   // "" was stored as entry 2; "E" is the sixth name given
    EXPECT_EQ(names->Count(), 5);
    auto* gaps = Make<KlayFootNameTbl>();
    gaps->FindOrAdd("A");
    gaps->FindOrAdd("B");
    gaps->FindOrAdd("X");
    EXPECT_EQ(gaps->FindOrAdd("C"), 4);
    // A full table, read from its stored form (adding 65534 names one by one would take quadratic time).
    BeBytes stored;
    stored.U32(KlayFootNameTbl::kMaxNames);
    // The text of a name is its own number, so the lookup of 1025 at the end proves that position
    // and number agree.
    for (int i = 1; i <= KlayFootNameTbl::kMaxNames; ++i)
        stored.Text(std::to_string(i));
    stored.U32(0);
    KlayFootNameTbl* full = nullptr;
    ReadFrom(stored, [&](PkArchive& a) { full = new (&m_database) KlayFootNameTbl(a); });
    EXPECT_EQ(full->PageTableCapacity(), 64);
    // 0 is no valid number, so it serves as the answer when the table is full; the reason is left
    // on the error stack.
    EXPECT_EQ(full->FindOrAdd("one more"), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgTableOverflow);
    EXPECT_EQ(KErrorStack::SeverityAt(0), 3);
    EXPECT_EQ(full->NameText(1025), std::string("1025"));
}

// Fills one slot in each of the three tables, gives them capacities larger than their counts, and
// checks that the stored form survives a round trip and that the accessors answer null for free
// slots, negative indexes and indexes past the end. Damaged variants of the same image must then
// be refused.
TEST_F(LibraryClassTest, StoredPadstackTablesAreRangeChecked)
{
    KlayPadstk* padstack = Padstack("P", 0);
    padstack->AddHole(new (m_database.Heap()) KlayGeoCircle(KgeoCircle({0, 0}, 5)), 0)->attribute2 = 9;
    padstack->SetLayerPads(2)->pads[0] = 0;   // four zero numbers: no box
    padstack->AddOptPad(7, 0);
    padstack->SetCapacities(3, 5, 4);
    KlayShapeReadVersion = 1201;
    const Bytes bytes = Written([&](PkArchive& a) { padstack->Write(a); });
    KlayPadstk* back = nullptr;
    ReadFrom(bytes, [&](PkArchive& a) { back = new (&m_database) KlayPadstk(a); });
    // Comparing the rewritten bytes covers the capacities and free slots too, which the accessors
    // below can't tell apart from indexes past the end.
    EXPECT_EQ(Written([&](PkArchive& a) { back->Write(a); }), bytes);
    EXPECT_NE(back->GetItem(0), nullptr);
    EXPECT_EQ(back->GetItem(2), nullptr);        // a free slot below the capacity
    EXPECT_EQ(back->GetItem(3), nullptr);        // at the capacity
    EXPECT_EQ(back->GetSubItem(1), nullptr);
    EXPECT_NE(back->GetSubItem(2), nullptr);
    EXPECT_EQ(back->GetSubItem(-1), nullptr);
    EXPECT_NE(back->GetRecord(0), nullptr);
    EXPECT_EQ(back->GetRecord(1), nullptr);      // beyond the option count
    EXPECT_EQ(back->GetRecord(100000), nullptr);
    EXPECT_EQ(back->IndexOfKey(7), 0);
    // 0xFFFF stands for a key that was not found, since 0 is a valid index.
    EXPECT_EQ(back->IndexOfKey(8), 0xFFFF);
    KgeoBoxRep box{};
    EXPECT_EQ(back->GetLayerPadsBox(&box), 0);
    std::uint16_t attribute = 0;
    EXPECT_EQ(back->GetItem(0)->GetAttribute2(&attribute), 1);
    EXPECT_EQ(attribute, 9);
    // A count above its capacity, or counted slots the image cannot back, refuse the image.
    Bytes countAboveCapacity = bytes;
    // The count is stored with its high byte first, so the + 1 reaches the low byte and turns 1
    // into 4.
    countAboveCapacity[2 + 44 + 1] = 4;   // hole count 1 -> 4, above the capacity 3
    EXPECT_TRUE(Refuses(countAboveCapacity, [&](PkArchive& a) { KlayPadstk damaged(a); }));
    Bytes cut(bytes.begin(), bytes.begin() + 2 + 56 + 12 + 4);
    EXPECT_TRUE(Refuses(cut, [&](PkArchive& a) { KlayPadstk damaged(a); }));
}

// Records are shared by value and counted by use: adding an equal record returns the existing
// index and raises its count, and releasing the last use frees the slot for the next new record.
// Record 0 is the exception and stays even with no user left.
TEST_F(LibraryClassTest, SettingsRecordsAreSharedByUse)
{
    EXPECT_EQ(m_root->RecordCount(), 1);
    KpatDimSettings near = *m_root->GetRecord(0);
    // The angle is held in radians, so the degrees are converted; a difference this small must
    // still match record 0.
    near.arrowAngle += 0.005 * 3.141592653589793 / 180;   // 0.005 degree off: the same record
    EXPECT_EQ(m_root->AddRecordUse(&near), 0);
    EXPECT_EQ(m_root->UsageCount(0), 2);
    KpatDimSettings other = near;
    other.arrowLength = 1;
    for (int i = 1; i <= 3; ++i) {
        // A different dot size makes a distinct record in each round, which gives the indexes 1, 2
        // and 3.
        other.dotSize = i;
        EXPECT_EQ(m_root->AddRecordUse(&other), i);
    }
    m_root->ReleaseRecordUse(3);
    EXPECT_EQ(m_root->GetRecord(3), nullptr);
    other.dotSize = 99;
    EXPECT_EQ(m_root->AddRecordUse(&other), 3);   // the free slot is taken again
    // The count of record 0 is 2 here, from its creation and the shared use above, so two releases
    // bring it to 0.
    m_root->ReleaseRecordUse(0);
    m_root->ReleaseRecordUse(0);
    EXPECT_NE(m_root->GetRecord(0), nullptr);     // record 0 stays with no user
    EXPECT_EQ(m_root->UsageCount(0), 0);
    EXPECT_EQ(m_root->GetRecord(-1), nullptr);
    EXPECT_EQ(m_root->GetRecord(4), nullptr);
    // A search that finds nothing answers the record count, an index just past the last record.
    EXPECT_EQ(m_root->FindRecord(nullptr), m_root->RecordCount());
    const Bytes bytes = Written([&](PkArchive& a) { m_root->Write(a); });
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 28), static_cast<const Bytes&>(BeBytes().U32(4).U32(1)));
}

// The variant goes in front of the brace group at the end of the name. An empty variant adds no
// braces, and a name that consists of nothing but the group gets the variant behind it.
TEST_F(LibraryClassTest, VariantNames)
{
    const struct {
        const char* name;
        const char* variant;
        const char* composed;
    } cases[] = {{"SOP8{B}", "W", "SOP8{W}{B}"}, {"SOP8", "W", "SOP8{W}"}, {"SOP8", "", "SOP8"}, {"{B}", "W", "{B}{W}"}};
    for (const auto& c : cases)
        EXPECT_EQ(KlayComposeVariantName(c.name, c.variant), c.composed) << c.name;
}
