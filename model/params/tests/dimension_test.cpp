// Dimension parameters and the dimension command parameter: the stored form byte for byte (flag word in
// both layouts and the downgrade report), reading the flag word, a database round trip, refused short
// images, copying, and the settings record.
#include "params_test_support.h"

#include "model/params/kpara_dim_parameter.h"
#include "model/params/kpara_dimension.h"
#include "model/params/kpara_messages.h"
#include "objectdb/pk_rod_table.h"
#include "pattern/kpat_dim_settings.h"

#include <utility>
#include <vector>

namespace {

// The integer members differ from one another and one is negative, so two members stored or copied
// in the wrong order change the compared result. The two flags together give flag word 1; tests
// that need the second flag set it on their own copy.
KparaDimValues SampleValues()
{
    KparaDimValues v;
    v.arrowLength = 120000;
    v.arrowAngle = 0.5;
    v.dotSize = 3;
    v.textFrameMargin = 4;
    v.extensionOffset1 = 5;
    v.extensionOffset2 = -6;
    v.lineWidth = 7;
    v.textFrame = true;
    v.frameOnlyWithTolerance = false;
    v.textOutline = 9;
    v.plotSwitch = 1;
    return v;
}

// The members after the base part, with the given flag word.
BeBytes MemberBytes(const KparaDimValues& v, std::uint32_t flagWord)
{
    // The members take 44 bytes: the angle is the one 8-byte member, at offset 4, and the nine
    // others take 4 bytes each. The flag word is a separate argument so that a test can store bits
    // that the two booleans cannot express.
    BeBytes b;
    b.I32(v.arrowLength).F64(v.arrowAngle).I32(v.dotSize).I32(v.textFrameMargin).I32(v.extensionOffset1);
    b.I32(v.extensionOffset2).I32(v.lineWidth).U32(flagWord).I32(v.textOutline).I32(v.plotSwitch);
    return b;
}

// A stored image of a detached object without properties.
Bytes StoredImage(const KparaDimValues& v, std::uint32_t flagWord)
{
    // The base part is 14 bytes: a property count of 0, then owner, previous and next as -1. With
    // the members the image has 58 bytes.
    return BeBytes().U16(0).I32(-1).I32(-1).I32(-1).Raw(MemberBytes(v, flagWord));
}

}  // namespace

// At 1201 bit 0 of the word is the text frame and bit 1 the tolerance-only flag. The 1100 layout
// never gets bit 1, and a frame limited to tolerances is written as no frame: both flags set give
// 3 at 1201 but 0 at 1100. The report follows the tolerance-only flag alone, so it also comes when
// the frame is off.
TEST_F(ParamsTest, StoredFormOfEachFlagCombinationInBothLayouts)
{
    struct Case {
        bool frame, toleranceOnly;
        std::int32_t version;
        std::uint32_t word;
        int reports;   // downgrade reports for the written version
    } cases[] = {
        {true, true, 1201, 3, 0},  {true, true, 1100, 0, 1},  {true, false, 1201, 1, 0},
        {true, false, 1100, 1, 0}, {false, true, 1100, 0, 1}, {false, false, 1100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << c.toleranceOnly << " v" << c.version);
        auto* dim = Make<KparaDimension>();
        KparaDimValues v = SampleValues();
        v.textFrame = c.frame;
        v.frameOnlyWithTolerance = c.toleranceOnly;
        dim->SetValues(v);
        // Write takes its layout from the version kept in the object's entry, while CheckDowngrade
        // below is given the target version as an argument.
        dim->GetRodEntry()->SetVersion(c.version);
        const std::int32_t self = dim->GetId();
        // A new object is detached: no owner, its own previous and next.
        EXPECT_EQ(Written([&](PkArchive& a) { dim->Write(a); }),
                  BeBytes().U16(0).I32(-1).I32(self).I32(self).Raw(MemberBytes(v, c.word)).Bytes());

        std::vector<std::pair<std::int32_t, std::int32_t>> reports;
        dim->CheckDowngrade([&](std::int32_t m, std::int32_t s) { reports.emplace_back(m, s); }, c.version);
        // The parentheses build a vector of c.reports equal pairs, so 0 expects an empty list and
        // 1 expects a single error.
        EXPECT_EQ(reports, (std::vector<std::pair<std::int32_t, std::int32_t>>(
                               c.reports, {KparaMsgDimFrameDowngrade, KSeverityError})));
    }
}

// Bits above the lowest two are dropped on reading: 4 gives neither flag, and 0xFFFFFFFD, with bit
// 0 set and bit 1 clear, gives the frame alone. Word 2 keeps its tolerance-only flag even though
// the frame is off.
TEST_F(ParamsTest, FlagWordKeepsOnlyItsTwoBitsAndReferencesLoadLazily)
{
    const std::vector<std::pair<std::uint32_t, std::pair<bool, bool>>> words = {
        {3, {true, true}}, {4, {false, false}}, {0xFFFFFFFD, {true, false}}, {2, {false, true}}};
    std::vector<std::int32_t> ids;
    std::int32_t neighbour = -1;
    {
        auto b = Builder();
        for (const auto& w : words)
            ids.push_back(b->PlaceImage(KparaClassDimension, 1201, StoredImage(SampleValues(), w.first)));
        neighbour = ids[0];
        // An element whose owner is -1 and whose previous and next name the first image.
        ids.push_back(b->PlaceImage(KparaClassDimension, 1201,
                                    BeBytes().U16(0).I32(-1).I32(neighbour).I32(neighbour)
                                        .Raw(MemberBytes(SampleValues(), 0)).Bytes()));
        ASSERT_TRUE(b->Close());
    }
    PkDatabase& db = Reopened();
    // This element has to be loaded before the loop below loads ids[0]; after that loop the
    // neighbour would have an object and the check for an unloaded one could not hold.
    auto* linked = dynamic_cast<KparaDimension*>(db.ObjectOfId(ids.back()));
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->Links().owner.IsNull());
    EXPECT_EQ(linked->Links().previous.Id(), neighbour);
    EXPECT_EQ(db.Rods().GetEntry(&db, neighbour)->Object(), nullptr);   // named, not loaded

    for (std::size_t i = 0; i < words.size(); ++i) {
        auto* dim = dynamic_cast<KparaDimension*>(db.ObjectOfId(ids[i]));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(std::make_pair(dim->Values().textFrame, dim->Values().frameOnlyWithTolerance), words[i].second)
            << std::hex << words[i].first;
    }
}

// The list is a ring. With two elements the second is both the previous and the next of the first,
// and the head in the owner names the second as the last.
TEST_F(ParamsTest, DimensionInAListRoundTripsThroughADatabase)
{
    KparaDimValues v = SampleValues();
    v.frameOnlyWithTolerance = true;
    std::int32_t ownerId = -1, firstId = -1, secondId = -1;
    {
        auto b = Builder();
        auto* owner = b->Create<TstParamOwner>();
        auto* first = b->Create<KparaDimension>();
        auto* second = b->Create<KparaDimension>();
        first->SetValues(v);
        first->SetValueProp(31, 77);
        ASSERT_TRUE(owner->Append(first));
        ASSERT_TRUE(owner->Append(second));
        // Only the ids leave this block; the objects are fetched anew by id from the reopened
        // database.
        ownerId = owner->GetId(), firstId = first->GetId(), secondId = second->GetId();
        ASSERT_TRUE(b->Close());
    }
    PkDatabase& db = Reopened();
    auto* owner = dynamic_cast<TstParamOwner*>(db.ObjectOfId(ownerId));
    auto* first = dynamic_cast<KparaDimension*>(db.ObjectOfId(firstId));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Values(), v);
    ASSERT_NE(first->FindPropById(31), nullptr);
    EXPECT_EQ(first->FindPropById(31)->Value(), 77);
    EXPECT_EQ(owner->ParamListHead().count, 2);
    EXPECT_EQ(owner->ParamListHead().last.Id(), secondId);
    // Resolving the owner link gives the very object that was loaded by its id above, not a second
    // instance.
    EXPECT_EQ(first->Links().owner.Get(), owner);
    EXPECT_EQ(first->Links().previous.Id(), secondId);
    EXPECT_EQ(first->Links().next.Id(), secondId);
    EXPECT_EQ(KlayListFirst(owner, KparaParaBase::ListKind()), first);
}

TEST_F(ParamsTest, ShortImageIsRefusedAsDamagedData)
{
    // The image has 58 bytes, and the 4-byte object word brings it to 62. Cut 1 leaves half of the
    // property count, 14 is exactly the base part, and 22 lies 4 bytes into the angle, which
    // starts at 18.
    const Bytes whole = StoredImage(SampleValues(), 1);
    // Cut inside the property count, after the base part, inside the angle, inside the line width. The store
    // keeps images in 32-byte blocks, so only a cut whose block is too small for the whole object can be
    // seen (52 bytes of fields and the object word take a block of 56 payload bytes; the whole needs 62).
    const std::vector<std::size_t> cuts = {1, 14, 22, 52};
    std::vector<std::int32_t> refused;
    std::int32_t wholeId = -1;
    {
        auto b = Builder();
        for (std::size_t cut : cuts)
            refused.push_back(b->PlaceImage(KparaClassDimension, 1201, Bytes(whole.begin(), whole.begin() + cut)));
        // A short image whose links name the object itself: letting it go must not load it again.
        const std::int32_t self = refused.back() + 1;
        // The links must hold the image's own id before it is placed, so the id is predicted as
        // the next number and this assertion confirms it. The image ends after the arrow length,
        // at 18 bytes, so reading fails in the angle when the links are already known.
        ASSERT_EQ(b->PlaceImage(KparaClassDimension, 1201, BeBytes().U16(0).I32(self).I32(self).I32(self).I32(1)),
                  self);
        refused.push_back(self);
        // The complete image lies in the same database as a control: it must still load, so the
        // refusals come from the cuts and not from the way the images are placed.
        wholeId = b->PlaceImage(KparaClassDimension, 1201, whole);
        ASSERT_TRUE(b->Close());
    }
    for (std::int32_t id : refused) {
        SCOPED_TRACE(id);
        // Each id gets a freshly opened database, because a refused load marks the database
        // damaged and the mark would satisfy the check for the next id.
        PkDatabase& db = Reopened();
        EXPECT_THROW(db.ObjectOfId(id), PkException);
        EXPECT_TRUE(db.IsDamaged());
    }
    EXPECT_NE(dynamic_cast<KparaDimension*>(Reopened().ObjectOfId(wholeId)), nullptr);
}

TEST_F(ParamsTest, CopyFromTakesEveryMemberOfTheSameKindOnly)
{
    // A parameter object of another kind number; it serves only as a source that the dimension
    // must refuse.
    class OtherKind : public KparaParaBase {
    public:
        std::int32_t GetParamKind() const override { return 5; }
        int CopyFrom(KparaParaBase*) override { return 0; }
    };
    auto* owner = Make<TstParamOwner>();
    auto* source = Make<KparaDimension>();
    auto* target = Make<KparaDimension>();
    source->SetValues(SampleValues());
    source->SetValueProp(31, 1);
    ASSERT_TRUE(owner->Append(target));
    // The links are copied after the append, when they name the owner, so the checks at the end
    // can tell whether CopyFrom touched them.
    const KlayListLinks links = target->Links();
    PkRodEntry* entry = target->GetRodEntry();

    // The setup may have left the modified bit set. Clearing it lets the next checks show that a
    // refused copy leaves it clear and an accepted one sets it.
    entry->flags &= ~kPkEntryModified;
    EXPECT_EQ(target->CopyFrom(Make<OtherKind>()), 0);
    EXPECT_EQ(target->Values(), KparaDimValues{});
    EXPECT_EQ(entry->flags & kPkEntryModified, 0u);

    EXPECT_EQ(target->CopyFrom(source), 1);
    EXPECT_EQ(target->Values(), SampleValues());
    EXPECT_NE(entry->flags & kPkEntryModified, 0u);
    EXPECT_EQ(target->FirstProp(), nullptr);   // the base part is not copied
    EXPECT_EQ(target->Links().owner, links.owner);
    EXPECT_EQ(target->Links().next, links.next);
}

TEST_F(ParamsTest, GetValuesFillsTheSettingsInFieldOrder)
{
    auto* dim = Make<KparaDimension>();
    KparaDimValues v = SampleValues();
    v.frameOnlyWithTolerance = true;
    dim->SetValues(v);
    KpatDimSettings settings;
    // GetValues fills the caller's record and returns a reference to that same record, hence the
    // comparison of addresses.
    EXPECT_EQ(&dim->GetValues(settings), &settings);
    EXPECT_EQ(settings.arrowAngle, 0.5);
    EXPECT_EQ(std::vector<std::int32_t>({settings.arrowLength, settings.dotSize, settings.textFrameMargin,
                                         settings.extensionOffset1, settings.extensionOffset2, settings.lineWidth,
                                         settings.textFrame, settings.frameOnlyWithTolerance, settings.textOutline,
                                         settings.mode}),
              std::vector<std::int32_t>({120000, 3, 4, 5, -6, 7, 1, 1, 9, 1}));
    // The record is kept here because the loop below fills settings again with other modes.
    const KpatDimSettings expected = settings;

    // Only a plot switch of exactly 1 counts.
    for (const auto& [plotSwitch, mode] : std::vector<std::pair<std::int32_t, std::int16_t>>{
             {0, 0}, {1, 1}, {2, 0}, {-1, 0}, {0x10001, 0}}) {
        // 0x10001 has 1 in its low 16 bits, so it would give mode 1 if the switch were cut to 16
        // bits before the comparison.
        v.plotSwitch = plotSwitch;
        dim->SetValues(v);
        EXPECT_EQ(dim->GetValues(settings).mode, mode) << plotSwitch;
    }

    // GetDefaults writes to the one record of the process, which another test compares with the
    // defaults, so it is saved here and put back at the end.
    const KpatDimSettings saved = KpatProcessDimSettings();
    // The loop ended with a switch that gives mode 0; the expected record was taken with mode 1.
    v.plotSwitch = 1;
    dim->SetValues(v);
    dim->GetDefaults();
    EXPECT_EQ(KpatProcessDimSettings(), expected);
    KpatProcessDimSettings() = saved;
}

TEST(KpatDimSettingsTest, DefaultsOfANewRecordAndOfTheProcessRecord)
{
    const KpatDimSettings s;
    // The default arrow angle is a twelfth of pi, 15 degrees in radians.
    EXPECT_DOUBLE_EQ(s.arrowAngle, 3.141592653589793 / 12);
    EXPECT_EQ(std::vector<std::int32_t>({s.arrowLength, s.dotSize, s.textFrameMargin, s.extensionOffset1,
                                         s.extensionOffset2, s.lineWidth, s.textFrame, s.frameOnlyWithTolerance,
                                         s.textOutline, s.mode}),
              std::vector<std::int32_t>({100000, 20000, 10000, 50000, 50000, 0, 0, 0, 0, 0}));
    // This holds only while the process record is untouched, so a test that changes it has to
    // restore it.
    EXPECT_EQ(KpatProcessDimSettings(), s);
    KpatDimSettings copy;
    copy.lineWidth = 5;
    copy = s;
    EXPECT_EQ(copy, s);
}

// The flag pair follows the same rule as in the dimension, but here it starts from a stored word:
// 7 is written as 3 at the current version and as 0 at 1100, since bit 1 is set.
TEST_F(ParamsTest, DimensionCommandParameterWritesItsFlagPairInBothLayouts)
{
    const auto image = [](std::uint32_t word) {
        return BeBytes().I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).U32(word).I32(7).I32(8).Raw({9, 10, 11, 12})
            .F64(0.75);
    };
    const struct {
        std::uint32_t stored;
        std::uint32_t current, old;   // written at the current version and at 1100
        int reports;                  // downgrade reports for 1100
    } cases[] = {{3, 3, 0, 1}, {1, 1, 1, 0}, {2, 2, 0, 1}, {7, 3, 0, 1}, {0xFFFFFFFC, 0, 0, 0}};
    std::vector<TstImage> images;
    // Each case places two images, so case k has its 1201 object at index 2k and its 1100 object
    // at 2k + 1.
    for (const auto& c : cases) {
        images.push_back({KparaClassDimParameter, 1201, image(c.stored)});
        images.push_back({KparaClassDimParameter, 1100, image(c.stored)});
    }
    const std::vector<std::int32_t> ids = Place(images);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.stored);
        auto* current = Loaded<KparaDimParameter>(ids[2 * k]);
        auto* old = Loaded<KparaDimParameter>(ids[2 * k + 1]);
        EXPECT_EQ(WrittenOf(current), image(c.current).Bytes());
        EXPECT_EQ(WrittenOf(old), image(c.old).Bytes());
        EXPECT_EQ(WrittenOf(current).size(), 48u);
        int reports = 0;
        current->CheckDowngrade([&](std::int32_t m, std::int32_t s) { reports += m == 20385 && s == 2; }, 1100);
        // No report may come for version 1201. Adding 100 pushes the sum beyond the 0 or 1 that
        // the cases expect, so one counter serves both calls.
        current->CheckDowngrade([&](std::int32_t, std::int32_t) { reports += 100; }, 1201);
        EXPECT_EQ(reports, c.reports);
    }
}
