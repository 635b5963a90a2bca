// The flat parameter records (command, placement-command, CAM, selection and holder classes, and the flat
// objects of a root's list): the stored size of each class, summed from its member listing, every class
// read and written back byte for byte, the fields whose byte form is easy to get wrong, copying, releasing,
// the deletion of owned references (also through a loop of a damaged file) and refused images.
#include "params_test_support.h"

#include "model/params/kpara_cam_definitions.h"
#include "model/params/kpara_cam_params.h"
#include "model/params/kpara_char_size.h"
#include "model/params/kpara_command_params.h"
#include "model/params/kpara_edit_params.h"
#include "model/params/kpara_flex_art.h"
#include "model/params/kpara_list_params.h"
#include "model/params/kpara_place_commands.h"
#include "model/params/kpara_place_param.h"
#include "model/params/kpara_si_check.h"
#include "model/params/kpara_tool_holders.h"
#include "model/params/kpara_vfont_table.h"

#include <string>

namespace {

// Checks flat records by their bytes: an image built from a class's layout string goes into a
// database through Place, comes back as an object through Loaded, and is written again with
// WrittenOf for comparison. The table from FlatClasses drives the first two tests, which run the
// same checks over all its rows. The later tests pick single classes for what a round trip can't
// show: field widths, copying, release, deletion and refusal. FirstImageId is asked before Place,
// so that an image can name the id of another image placed with it.
class FlatRecordsTest : public ParamsTest {};

// A class of the table: its identifier, its layout, whether it carries the KparaParaBase part, the size of
// its members with null texts and empty arrays (summed from the class's listing), and a new object.
struct FlatClass {
    const char* name;
    std::int32_t classId;
    std::string_view layout;
    // Decides whether 14 bytes of base part precede the members in the image.
    bool paraBase;
    // Leaves out the base part, so a class with paraBase set writes 14 bytes more than this
    // number.
    std::size_t emptyBytes;
    // A plain function pointer can't hold the fixture, so the test passes itself in as the
    // argument.
    PkObject* (*make)(FlatRecordsTest&);
};

// Takes identifier, layout and base from the class itself, which leaves the name and the size as
// the two values a row states by hand. The size therefore stays an independent check of the layout
// string.
template <class X>
FlatClass Row(const char* name, std::size_t emptyBytes)
{
    // The lambda captures nothing, and that is what lets it convert to the function pointer in
    // FlatClass.
    return {name, X::kClassId, X::kLayout, std::is_base_of_v<KparaParaBase, X>, emptyBytes,
            [](FlatRecordsTest& t) -> PkObject* { return t.template MakeObject<X>(); }};
}

// Example of a size: WM holds three 4-byte integers and two strings, and a null string still
// stores its 2-byte length, so 3 * 4 + 2 * 2 = 16. CP holds six integers and two shorts: 6 * 4 + 2
// * 2 = 28. A new class needs a row here to be covered by the two table tests.
std::vector<FlatClass> FlatClasses()
{
    return {
        Row<Kpara_WT_Comm>("WT", 8),        Row<Kpara_IL_CmPr>("IL", 92),       Row<Kpara_IS_CmPr>("IS", 104),
        Row<Kpara_WM_CmPr>("WM", 16),       Row<Kpara_HG_CmPr>("HG", 12),       Row<Kpara_OP_CmPr>("OP", 32),
        Row<Kpara_MV_CmPr>("MV", 12),       Row<Kpara_ER_CmPr>("ER", 12),       Row<Kpara_RQ_CmPr>("RQ", 36),
        Row<Kpara_DC_CmPr>("DC", 92),       Row<Kpara_EV_CmPr>("EV", 22),       Row<Kpara_WA_CmPr>("WA", 128),
        Row<Kpara_AT_CmPr>("AT", 12),       Row<Kpara_FO_CmPr>("FO", 32),       Row<Kpara_AR_CmPr>("AR", 16),
        Row<Kpara_SIC_CmPr>("SIC", 28),     Row<Kpara_LC_CmPr>("LC", 16),       Row<Kpara_IB_CmPr>("IB", 16),
        Row<Kpara_PR_CmPr>("PR", 4),        Row<Kpara_CP_CmPr>("CP", 28),
        Row<KparaPGridParam>("PGrid", 24),  Row<KparaPExpandParam>("PExpand", 10),
        Row<KparaFormCompParam>("FormComp", 24),   Row<KparaGeneAreaParam>("GeneArea", 12),
        Row<KparaEditAreaParam>("EditArea", 4),    Row<KparaMoveAreaParam>("MoveArea", 16),
        Row<KparaJumperParam>("Jumper", 12),       Row<KparaExPlaceParam>("ExPlace", 20),
        Row<KparaMoveCompParam>("MoveComp", 28),   Row<KparaArrangeCompParam>("Arrange", 8),
        Row<KparaCamDefText>("DefText", 56),       Row<KparaCamDefSymbol>("DefSymbol", 24),
        Row<KparaCamDefDimRadius>("DefRadius", 4), Row<KparaCamDefLeader>("DefLeader", 24),
        Row<KparaCamDefDimension>("DefDim", 76),   Row<KparaCamDefDimAngle>("DefAngle", 20),
        Row<KparaCamDefDimLinear>("DefLinear", 32),
        Row<KparaCamPnlParam>("CamPnl", 26),       Row<KparaCamComCmdParam>("CamComCmd", 118),
        Row<KparaCamCamParam>("CamCam", 4),        Row<KparaCamArtParam>("CamArt", 8),
        Row<KparaCompSelectParam>("CompSelect", 48), Row<KparaInsSfPr>("InsSfPr", 20), Row<KparaErasePr>("ErasePr", 4),
        Row<KparaCdbTools>("CdbTools", 4),  Row<KparaLayUtil>("LayUtil", 8),    Row<KparaLayWire>("LayWire", 88),
        Row<KparaCamTools>("CamTools", 48), Row<KparaCharSize>("CharSize", 22), Row<KparaPCInfoParam>("PCInfo", 26),
        Row<KparaWirNetEdt>("WirNetEdt", 8),  Row<KparaThermal>("Thermal", 250), Row<KparaPlot>("Plot", 134),
        Row<KparaSICheck2>("SICheck2", 100),  Row<KparaSICheck>("SICheck", 384), Row<KparaFlexArt>("FlexArt", 176),
        Row<KparaVFontTable>("VFont", 4),
    };
}

// The image of a table class: the detached base part when it has one, then the members.
Bytes ImageOf(const FlatClass& c, const TstFlatValues& values)
{
    BeBytes b;
    // The base part has to come first, since the members follow it in the stored form.
    if (c.paraBase)
        TstAppendParaBase(b);
    return b.Raw(TstFlatImage(c.layout, values));
}

}  // namespace

// Works in two passes: the first builds the images of all rows and places them together, the
// second loads them by id. The vectors classes, images and ids run in parallel, so index k means
// the same class in all three.
TEST_F(FlatRecordsTest, EveryClassHasItsListedSizeAndReadsBackByteForByte)
{
    const std::vector<FlatClass> classes = FlatClasses();
    std::vector<TstImage> images;
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const FlatClass& c = classes[k];
        SCOPED_TRACE(c.name);
        // Compares the size computed from the layout with the one listed by hand; a field missing
        // from the layout string shows up here, before any reading.
        EXPECT_EQ(KparaEmptyImageSize(c.layout), c.emptyBytes);
        // The sample seed is the row's position plus one, so each row passes its own seed.
        images.push_back({c.classId, 1201, ImageOf(c, TstSampleFlatValues(c.layout, int(k) + 1))});
    }
    const std::vector<std::int32_t> ids = Place(images);
    for (std::size_t k = 0; k < classes.size(); ++k) {
        SCOPED_TRACE(classes[k].name);
        PkObject* loaded = Loaded<PkObject>(ids[k]);
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetClassId(), classes[k].classId);
        EXPECT_EQ(WrittenOf(loaded), images[k].bytes);
        // Loading and writing must leave the object unmodified; these images are of version 1201
        // and need no upgrade.
        EXPECT_FALSE(IsModified(loaded));
        // The cast succeeds just for the wiring holder. Its layout is references alone: 22 of 4
        // bytes each make the 88 bytes of its row.
        if (auto* wire = dynamic_cast<KparaLayWire*>(loaded)) {
            for (const KlayRef& ref : wire->Values().refs)
                EXPECT_TRUE(ref.IsNull());   // stored -1 twenty-two times
        }
    }
}

// Writes a freshly made object of each row and compares it with the image of empty values, so the
// defaults of a new object and the layout's idea of "empty" must agree.
TEST_F(FlatRecordsTest, NewRecordsHoldZerosNullTextsAndEmptyLists)
{
    for (const FlatClass& c : FlatClasses()) {
        // The names are C strings; wrapping one side in std::string compares the characters
        // instead of the pointers.
        if (c.name == std::string("CharSize") || c.name == std::string("PCInfo"))
            continue;   // their new objects carry defaults (char_size_test, placement_test)
        SCOPED_TRACE(c.name);
        PkObject* made = c.make(*this);
        Bytes written = WrittenOf(made);
        if (c.paraBase) {
            const std::int32_t self = made->GetId();
            // The base part of a live object holds its own id twice, so it can't be compared with
            // a fixed image. It is checked by itself, 2 + 4 + 4 + 4 = 14 bytes, and then cut off
            // so that the members alone remain for the comparison below.
            EXPECT_EQ(Bytes(written.begin(), written.begin() + 14),
                      BeBytes().U16(0).I32(-1).I32(self).I32(self).Bytes());
            written.erase(written.begin(), written.begin() + 14);
        }
        EXPECT_EQ(written, TstFlatImage(c.layout, {}));
        EXPECT_EQ(written.size(), c.emptyBytes);
    }
}

// The expected bytes are spelled out by hand here instead of coming from TstFlatImage, so a
// mistake shared by the layout string and the image helper can't hide. Values are big-endian.
TEST_F(FlatRecordsTest, FieldsOfEveryWidthKeepTheirBytes)
{
    auto* is = MakeObject<Kpara_IS_CmPr>();
    for (int k = 0; k < 21; ++k)
        is->Values().ints[std::size_t(k)] = k + 1;
    is->Values().bytes = {1, 2, 3, 0xFF};
    is->Values().reals = {1.5, -2.0};
    BeBytes isBytes;
    for (int k = 0; k < 21; ++k)
        isBytes.I32(k + 1);
    // As big-endian doubles, 1.5 is 3F F8 followed by six zero bytes and -2.0 is C0 followed by
    // seven.
    isBytes.Raw({1, 2, 3, 0xFF}).Raw({0x3F, 0xF8, 0, 0, 0, 0, 0, 0}).Raw({0xC0, 0, 0, 0, 0, 0, 0, 0});

    auto* cp = MakeObject<Kpara_CP_CmPr>();
    cp->Values().ints = {1, 2, 3, 4, 5, 6};
    // The shorts are stored between the first and the second integer, and -2 becomes FF FE. The
    // order in memory, integers first and shorts after, is not the stored order.
    cp->Values().shorts = {-2, 7};

    auto* wm = MakeObject<Kpara_WM_CmPr>();
    wm->Values().ints = {10, 20, 30};
    // The stored length counts the closing zero: "ab" is written as 0, 3, 'a', 'b', 0. The first
    // text stays null and is written as the length 0 alone.
    wm->Values().texts[1].AssignText("ab");

    auto* leader = MakeObject<KparaCamDefLeader>();
    leader->Values().ints = {1, 2, 3};
    // The double sits between the second and the third integer in the stored form, so swapping it
    // as two separate 4-byte halves would show.
    leader->Values().reals = {1.5};
    leader->Values().bytes = {9, 8, 7, 6};

    const struct {
        const char* what;
        PkObject* object;
        Bytes expected;
    } cases[] = {
        {"IS: 84 bytes of integers, 4 single bytes, two doubles", is, isBytes},
        {"CP: 4, 2, 2 and five times 4", cp,
         BeBytes().I32(1).Raw({0xFF, 0xFE, 0, 7}).I32(2).I32(3).I32(4).I32(5).I32(6)},
        {"WM with a null first string", wm, BeBytes().I32(10).U16(0).I32(20).Raw({0, 3, 'a', 'b', 0}).I32(30)},
        {"leader: the real reversed as one 8-byte unit", leader,
         BeBytes().I32(1).I32(2).Raw({0x3F, 0xF8, 0, 0, 0, 0, 0, 0}).I32(3).Raw({9, 8, 7, 6})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrittenOf(c.object), c.expected) << c.what;
        EXPECT_EQ(WrittenOf(c.object).size(), c.expected.size()) << c.what;
    }
    // 21 * 4 + 4 + 2 * 8 = 104, the size listed in the table.
    EXPECT_EQ(WrittenOf(is).size(), 104u);
    EXPECT_EQ(WrittenOf(cp).size(), 28u);
}

// Reading a reference resolves the id to its entry and stops there. Two records differing only in
// their reference show the null form and the named form.
TEST_F(FlatRecordsTest, AReferenceLoadsItsEntryWithoutItsObject)
{
    const std::int32_t first = FirstImageId();
    // The value lists are positional: the first holds the integers and the sixth the references.
    const Bytes none = TstFlatImage(KparaMoveCompParam::kLayout, {{1, 2, 3, 4}, {}, {}, {}, {}, {-1}, {}, {}});
    const Bytes named = TstFlatImage(KparaMoveCompParam::kLayout, {{1, 2, 3, 4}, {}, {}, {}, {}, {first}, {}, {}});
    const std::vector<std::int32_t> ids = Place({{KparaClassPrCmPr, 1201, BeBytes().I32(5)},
                                                 {KparaClassMoveCompParam, 1201, none},
                                                 {KparaClassMoveCompParam, 1201, named}});
    // The image called "named" was built with this id before anything was placed, so the rest of
    // the test depends on the match.
    ASSERT_EQ(ids[0], first);
    auto* unnamed = Loaded<KparaMoveCompParam>(ids[1]);
    auto* naming = Loaded<KparaMoveCompParam>(ids[2]);
    EXPECT_TRUE(unnamed->Values().refs[0].IsNull());
    EXPECT_EQ(WrittenOf(unnamed), none);
    EXPECT_EQ(naming->Values().refs[0].Id(), first);
    EXPECT_EQ(naming->Values().refs[0].Entry()->Object(), nullptr);   // named, not loaded
    EXPECT_EQ(WrittenOf(naming), named);

    // The component-moving parameters only name their object: deleting them leaves it.
    PkRodEntry* target = naming->Values().refs[0].Entry();
    delete naming;
    EXPECT_FALSE(target->IsDeleted());
}

// CopyFrom answers 1 when it copied and 0 when the other object is of another kind. A refused copy
// must not mark the target modified.
TEST_F(FlatRecordsTest, CopyTakesTheMembersOfTheSameKindOnly)
{
    auto* first = MakeObject<KparaSICheck2>();
    auto* second = MakeObject<KparaSICheck2>();
    TstFillFlat(first->Fields(), TstSampleFlatValues(KparaSICheck2::kLayout, 1));
    TstFillFlat(second->Fields(), TstSampleFlatValues(KparaSICheck2::kLayout, 2));
    // Taken before the copy: this class copies its integers and reals but leaves its own four
    // bytes, so the source's bytes can't be the expected value.
    const auto keptBytes = first->Values().bytes;
    // Clears any mark left by filling the record, so that the check after the copy sees the mark
    // set by CopyFrom itself.
    ClearModified(first);
    EXPECT_EQ(first->CopyFrom(second), 1);
    EXPECT_EQ(first->Values().ints, second->Values().ints);
    EXPECT_EQ(first->Values().reals, second->Values().reals);
    EXPECT_EQ(first->Values().bytes, keptBytes);   // the four bytes stay
    EXPECT_TRUE(IsModified(first));

    auto* thermal = MakeObject<KparaThermal>();
    auto* other = MakeObject<KparaThermal>();
    TstFillFlat(other->Fields(), TstSampleFlatValues(KparaThermal::kLayout, 3));
    EXPECT_EQ(thermal->CopyFrom(other), 1);
    EXPECT_EQ(WrittenOf(thermal).size(), WrittenOf(other).size());
    EXPECT_STREQ(thermal->Values().texts[0].Text(), other->Values().texts[0].Text());
    EXPECT_EQ(thermal->Values().reals, other->Values().reals);

    auto* check = MakeObject<KparaSICheck>();
    auto* plot = MakeObject<KparaPlot>();
    auto* edit = MakeObject<KparaWirNetEdt>();
    ClearModified(check);
    ClearModified(plot);
    // The refusals cover classes with different layouts; in each pair the argument is a valid
    // record, just not of the target's class.
    EXPECT_EQ(check->CopyFrom(thermal), 0);   // another kind
    EXPECT_EQ(plot->CopyFrom(MakeObject<KparaVFontTable>()), 0);
    EXPECT_EQ(edit->CopyFrom(first), 0);
    EXPECT_FALSE(IsModified(check));
    EXPECT_FALSE(IsModified(plot));
}

// ReleaseMembers gives back the storage of texts and lists while the object lives on. References
// and plain numbers keep their values.
TEST_F(FlatRecordsTest, ReleasingFreesTextsAndListsAndKeepsReferences)
{
    auto* command = MakeObject<KparaCamComCmdParam>();
    auto* target = MakeObject<Kpara_PR_CmPr>();
    command->Values().refs[3].Assign(target);
    command->Values().texts[0].AssignText("cam");
    auto* select = MakeObject<KparaCompSelectParam>();
    TstFillFlat(select->Fields(), TstSampleFlatValues(KparaCompSelectParam::kLayout, 4));

    command->ReleaseMembers();
    select->ReleaseMembers();
    EXPECT_TRUE(command->Values().texts[0].IsNull());
    EXPECT_EQ(command->Values().refs[3].Get(), target);
    // Capacity rather than count is checked, because a list that was merely emptied could still
    // hold its storage.
    EXPECT_EQ(select->Values().wordLists[0].Capacity(), 0);
    EXPECT_EQ(select->Values().textLists[0].Capacity(), 0);
    for (const KlayString& text : select->Values().texts)
        EXPECT_TRUE(text.IsNull());
    // The sample is built again with the same seed, 4, to get the integer that was filled in
    // before the release.
    EXPECT_EQ(select->Values().ints[0], TstSampleFlatValues(KparaCompSelectParam::kLayout, 4).ints[0]);
}

TEST_F(FlatRecordsTest, OwnersDeleteTheObjectsOfTheirReferencesLoadingThemFirst)
{
    // Images: targets, then the owners naming them (-1 where a reference is null).
    const auto target = [](std::int32_t value) { return TstImage{KparaClassPrCmPr, 1201, BeBytes().I32(value)}; };
    std::vector<TstImage> images;
    // The twelve targets come first, so the owners pushed after them have the positions 12, 13 and
    // 14 in ids.
    for (int k = 0; k < 12; ++k)
        images.push_back(target(k));
    TstFlatValues cam;
    cam.refs = {-1, 0, 1, 2, 3, 4};          // stored member 2 is -1
    TstFlatValues command;
    command.refs = {5, 6, 7, 8, 9, 10, 11};
    TstFlatValues util;
    util.refs = {-1, 0};
    images.push_back({KparaClassCamTools, 1201, TstFlatImage(KparaCamTools::kLayout, cam)});
    images.push_back({KparaClassCamComCmdParam, 1201, TstFlatImage(KparaCamComCmdParam::kLayout, command)});
    images.push_back({KparaClassLayUtil, 1201, TstFlatImage(KparaLayUtil::kLayout, util)});
    const std::vector<std::int32_t> ids = Place(images);
    PkDatabase& db = *m_reopened;
    // Asks the entry, not the object: the entry can still be looked up by id once the object is
    // gone.
    auto deleted = [&](std::int32_t id) { return db.Rods().GetEntry(&db, id)->IsDeleted(); };

    delete Loaded<KparaCamTools>(ids[12]);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(deleted(ids[std::size_t(k)])) << k;
    // The first owner doesn't name this target, so it must survive that deletion and be there for
    // the second owner.
    EXPECT_FALSE(deleted(ids[5]));
    ASSERT_EQ(db.Rods().GetEntry(&db, ids[5])->Object(), nullptr);   // not in memory before the deletion
    delete Loaded<KparaCamComCmdParam>(ids[13]);
    for (int k = 5; k < 12; ++k)
        EXPECT_TRUE(deleted(ids[std::size_t(k)])) << k;
    // The utility holder's second reference names an object deleted before: nothing to load.
    delete Loaded<KparaLayUtil>(ids[14]);
    EXPECT_TRUE(deleted(ids[14]));
}

// One deletion starts a cascade that meets its own starting point again. The test passes only if
// an object already being deleted is not entered a second time.
TEST_F(FlatRecordsTest, ReferencesThatLoopInADamagedFileAreDeletedOnce)
{
    // A wiring holder naming itself and a utility holder that names the wiring holder back.
    const std::int32_t next = FirstImageId();
    TstFlatValues wire;
    // In order: the holder itself, the utility holder, and a plain record that closes no loop.
    wire.refs = {next, next + 1, next + 2};
    TstFlatValues util;
    // Names the wiring holder back and then itself, so there are three loops in all: two of one
    // object and one across both.
    util.refs = {next, next + 1};
    const std::vector<std::int32_t> ids = Place({{KparaClassLayWire, 1201, TstFlatImage(KparaLayWire::kLayout, wire)},
                                                 {KparaClassLayUtil, 1201, TstFlatImage(KparaLayUtil::kLayout, util)},
                                                 {KparaClassPrCmPr, 1201, BeBytes().I32(1)}});
    ASSERT_EQ(ids[0], next);
    delete Loaded<KparaLayWire>(ids[0]);
    for (const std::int32_t id : ids)
        EXPECT_TRUE(m_reopened->Rods().GetEntry(m_reopened.get(), id)->IsDeleted()) << id;
}

// Both images are wrong in one place only and must be refused with PkException, which also leaves
// the database marked damaged.
TEST_F(FlatRecordsTest, ImagesThatTheirMembersCannotBackAreRefused)
{
    BeBytes noZero;
    // The length 2 covers just 'a' and 'b', so the last counted byte is not the zero that ends a
    // stored string. The well-formed form would be 0, 3, 'a', 'b', 0.
    noZero.I32(1).Raw({0, 2, 'a', 'b'}).I32(2).U16(0).I32(3);   // WM: a string member without its zero
    BeBytes longList;
    longList.I32(0).U16(0).U16(0).U16(0).I32(0).I32(0).U16(0).U16(0).U16(0).U16(0).U16(0).I32(0).I32(0);
    // The image has the 48 bytes of an empty record, but the count at offset 40 says 100000 while
    // 4 bytes follow it.
    longList.U16(0).U16(0).U32(100000).U32(0);                   // CompSelect: a number list beyond the image
    const std::vector<std::int32_t> ids = Place({{KparaClassWmCmPr, 1201, noZero},
                                                 {KparaClassCompSelectParam, 1201, longList}});
    for (const std::int32_t id : ids) {
        PkDatabase& db = Reopened();
        EXPECT_THROW(db.ObjectOfId(id), PkException) << id;
        EXPECT_TRUE(db.IsDamaged()) << id;
    }
}
