// Vertex records: kinds and their stored bytes, the arc triple codec, flag setters, translation, equality
// and reads of neighbours past the ends of a record list.
#include <array>
#include <cstdint>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "pattern/kpat_arc.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

using Bytes = std::array<std::uint8_t, 16>;

Bytes Stored(const KpatVertex& v)
{
    // Zeroed first, so that a byte Store left unwritten would not compare as stray memory.
    Bytes b{};
    v.Store(b.data());
    return b;
}

struct KindCase {
    const char* name;
    KpatVertex record;
    int kind;
    Bytes bytes;
};

TEST_F(PatternTest, EveryRecordKindHasItsKindAndBigEndianBytes)
{
    // The bytes are four big-endian 32-bit fields in the order header, x, y, width: width 300 is
    // 0x012C and ends in 0x01, 0x2C, and x = -2 becomes FF FF FF FE. For corners the last field
    // holds the radius, and a fillet keeps its side in the lowest header bits, as in 0x02080001.
    const KindCase cases[] = {
        {"point (10, -1)", Point(10, -1), 1, {0x08, 0, 0, 0, 0, 0, 0, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"point with width", Point(1, 2, 300), 1, {0x08, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0x01, 0x2C}},
        {"rounded corner", Corner(-2, 3, 50), 1, {0x08, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 3, 0, 0, 0, 50}},
        {"omitted corner", Corner(0, 0, 7, true), 1, {0x0C, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {"arc centre, clockwise", {0x00010001, 0, 1073741824, 100}, 2,
         {0, 0x01, 0, 0x01, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 100}},
        {"tapered arc centre", {0x10010000, -1073741824, 0, 5}, 2,
         {0x10, 0x01, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {"arc start", {0x00030000, 4, 5, 6}, 2, {0, 0x03, 0, 0, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6}},
        {"arc end", {0x00050000, 4, 5, 6}, 2, {0, 0x05, 0, 0, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6}},
        {"fillet side 1, option", FilletRecord(1, -1, 40, 20, true), 4,
         {0x02, 0x08, 0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 40, 0, 0, 0, 20}},
        {"auxiliary", {0x00300000, 0, 0, 0}, 3, {0, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown flags", {0x01000000, 0, 0, 0}, 0, {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", {}, 0, {}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.Kind(), c.kind);
        EXPECT_EQ(Stored(c.record), c.bytes);
        // The way back must be exact for records of kind 0 too, so unknown flags survive loading
        // and storing.
        EXPECT_EQ(KpatVertex::Load(c.bytes.data()), c.record);
    }
}

TEST_F(PatternTest, PointReadsBackAndOnlyPointsGiveAPoint)
{
    KpatVertex v;
    v.SetPoint({10, -1});
    KgeoPoint p{0, 0};
    EXPECT_EQ(v.GetPoint(p), 1);
    EXPECT_EQ(p, (KgeoPoint{10, -1}));
    const KpatVertex start{0x00030000, 7, 7, 0};
    // Set to something other than the record's (7, 7), so that a refused read which still wrote to
    // p would show.
    p = {1, 1};
    EXPECT_EQ(start.GetPoint(p), 0);
    EXPECT_EQ(p, (KgeoPoint{1, 1}));
}

TEST_F(PatternTest, PatArcTripleIsTaperedOnlyWhenWidthsDiffer)
{
    const KgeoArc quarter({1000, 0}, {0, 0}, {0, 1000}, 0);
    // Equal widths leave the centre flags at 0x0001; 100 and 200 add the taper bit, 0x1000.
    for (const auto& [ws, we, centreFlags] : {std::tuple{100, 100, 0x0001}, std::tuple{100, 200, 0x1001}}) {
        KpatVertex triple[3];
        // SetPatArc is called on the first record but fills the two after it as well, so it needs
        // three adjacent records.
        triple[0].SetPatArc(KpatArc(quarter, ws, we));
        EXPECT_EQ(triple[0].FlagHalf(), centreFlags);
        EXPECT_EQ(triple[1].header, 0x00030000);
        EXPECT_EQ(triple[2].header, 0x00050000);
        // Whichever of the three records is asked, it finds the others through the list passed
        // along and gives the same arc.
        for (const KpatVertex& r : triple) {
            KpatArc back;
            ASSERT_EQ(r.GetPatArc(back, triple), 1);
            EXPECT_EQ(back.EqualValues(quarter), 1);
            EXPECT_EQ(back.toCentre, quarter.toCentre);
            EXPECT_EQ(back.startWidth, ws);
            EXPECT_EQ(back.endWidth, we);
        }
    }
    // An untapered triple reads the start width at both ends, whatever its end record holds.
    KpatVertex triple[3];
    triple[0].SetPatArc(KpatArc(quarter, 100, 100));
    triple[2].width = 900;
    KpatArc back;
    triple[2].GetPatArc(back, triple);
    EXPECT_EQ(back.endWidth, 100);
}

TEST_F(PatternTest, AVectorArcIsWrittenAsTheTripleOfTheArcItMakes)
{
    // Both directions, and ends that coincide (a whole circle).
    struct Case {
        KgeoPoint start, end;
        std::int32_t radius;
        std::uint16_t flags;
    } const cases[] = {{{10, 0}, {0, 10}, 10, 0}, {{10, 0}, {0, -10}, 10, KgeoArc::Clockwise}, {{-5, 7}, {-5, 7}, 3, 0}};
    // The vector points towards negative x, so start (10, 0) with radius 10 has its centre at (0,
    // 0), and both (0, 10) and (0, -10) lie on the circle.
    const KgeoEVector toCentre = KgeoEVector::FromComponents(-1073741824, 0);
    for (const Case& c : cases) {
        KpatVertex made[3], written[3];
        made[0].SetArc(KpatVectorArc(c.start, toCentre, c.end, c.radius, c.flags));
        written[0].SetVectorArc(c.start, toCentre, c.end, c.radius, c.flags);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Stored(written[i]), Stored(made[i])) << c.start << " record " << i;
    }
}

TEST_F(PatternTest, ArcRecordsReadTheSameArcAndNeverPastTheirList)
{
    const KgeoArc arc({0, 0}, {50, 50}, {100, 0});
    // The point in front keeps the triple away from the start of the list, so a record has to find
    // its partners from its own position.
    std::vector<KpatVertex> records{Point(-5, 0)};
    AppendArc(records, arc);
    KgeoArc a, b, c;
    ASSERT_EQ(records[1].GetArc(a, records), 1);
    ASSERT_EQ(records[2].GetArc(b, records), 1);
    ASSERT_EQ(records[3].GetArc(c, records), 1);
    EXPECT_EQ(a.EqualValues(arc), 1);
    EXPECT_EQ(b.EqualValues(a), 1);
    EXPECT_EQ(c.EqualValues(a), 1);
    EXPECT_EQ(a.flags, arc.flags);

    // A list cut after the centre or start record, or begun at an end record, has no triple.
    const KgeoArc untouched({9, 9}, {9, 19}, {19, 9}, 0);
    // A cut of 2 ends the list at the centre record, a cut of 3 at the start record. The missing
    // records still exist in memory behind the span, so only its length can stop the read.
    for (std::size_t cut : {2u, 3u}) {
        const KpatVertexSpan truncated(records.data(), cut);
        KgeoArc out = untouched;
        EXPECT_EQ(truncated.back().GetArc(out, truncated), 0);
        EXPECT_EQ(out.EqualValues(untouched), 1);
    }
    // The centre and start records lie just before this span in memory, yet they are outside it
    // and must not be reached.
    const KpatVertexSpan tail(records.data() + 3, 1);
    KgeoArc out = untouched;
    EXPECT_EQ(tail[0].GetArc(out, tail), 0);
    // A record that is not part of the list it is asked about reads nothing.
    const KpatVertex stray = records[1];
    // The copy equals records[1] in value, so membership has to be decided by where the record
    // lies, not by what it holds.
    EXPECT_EQ(stray.GetArc(out, records), 0);
}

TEST_F(PatternTest, FlagSettersActOnTheirKindsOnly)
{
    KpatVertex omitted = Corner(1, 1, 5, true);
    ASSERT_EQ(omitted.FlagHalf(), 0x0C80);
    // Taking the rounding away also drops the omitted flag, which has no meaning without it:
    // 0x0C80 becomes 0x0800, not 0x0C00.
    omitted.SetTangentArc(0);
    EXPECT_EQ(omitted.FlagHalf(), 0x0800);

    KpatVertex plain = Point(1, 1);
    // Without a rounding there is nothing to omit, so this is ignored and not remembered: the next
    // call gives 0x0880, not 0x0C80.
    plain.SetTangentArcOmitted(1);
    EXPECT_EQ(plain.FlagHalf(), 0x0800);
    plain.SetTangentArc(1);
    EXPECT_EQ(plain.FlagHalf(), 0x0880);

    KpatVertex start{0x00030000, 1, 2, 3};
    start.SetTangentArc(1);
    EXPECT_EQ(start.header, 0x00030000);

    KpatVertex empty{0, 4, 5, 6};
    // On an empty record the first call only turns it into a fillet and leaves y at 5; the length
    // is stored by the second call.
    empty.SetFilletLength(7);
    EXPECT_EQ(empty, (KpatVertex{0x00080000, 4, 5, 6}));
    empty.SetFilletLength(7);
    EXPECT_EQ(empty.y, 7);
    KpatVertex point = Point(4, 5);
    point.SetFilletLength(7);
    EXPECT_EQ(point, Point(4, 5));
}

TEST_F(PatternTest, MovingACentreRecordMovesItsEndsButNotItsVector)
{
    std::vector<KpatVertex> records;
    AppendArc(records, KgeoArc({0, 0}, {50, 50}, {100, 0}));
    const std::vector<KpatVertex> before = records;
    // The centre record holds a direction and a radius, which a shift does not change, so only the
    // start and end records get new coordinates.
    records[0].Move({5, 5}, records);
    EXPECT_EQ(records[0], before[0]);
    EXPECT_EQ(records[1].x, before[1].x + 5);
    EXPECT_EQ(records[2].y, before[2].y + 5);
    records[1].Move({5, 5}, records);   // a start record moves with its centre record only
    EXPECT_EQ(records[1].x, before[1].x + 5);

    // A centre record at the end of its list moves what is there.
    std::vector<KpatVertex> cut(records.begin(), records.begin() + 2);
    // The copy was taken after the first move, so the start record has been shifted by 5 + 1 = 6
    // in x.
    cut[0].Move({1, 0}, cut);
    EXPECT_EQ(cut[1].x, before[1].x + 6);

    KpatVertex p = Point(0x7ffffffe, 0);
    // The sum would pass the largest 32-bit value, so it stops there instead of wrapping to a
    // negative x. A point needs no neighbours, hence the empty list.
    p.Move({5, 0}, {});
    EXPECT_EQ(p.x, 0x7fffffff);
}

TEST_F(PatternTest, EqualityComparesValuesOrHeadersByKind)
{
    const KpatVertex a{0x00030000, 1, 2, 10}, b{0x00030000, 1, 2, 20};
    EXPECT_EQ(a.IsEqual(b, 0), 1);      // start records: header, x, y
    EXPECT_EQ(a.IsEqual(b, 1), 0);      // values only: the widths differ
    // The two headers differ in the direction bit 0x0001, which the comparison by kind does not
    // look at for centre records.
    const KpatVertex cw{0x00010001, 0, 1073741824, 100}, ccw{0x00010000, 0, 1073741824, 100};
    EXPECT_EQ(cw.IsEqual(ccw, 0), 1);   // centre records: x, y, radius
    // The omitted flag does not count between corners, but the radius does; between plain points
    // the width does not count either.
    EXPECT_EQ(Corner(1, 1, 5).IsEqual(Corner(1, 1, 5, true), 0), 1);
    EXPECT_EQ(Corner(1, 1, 5).IsEqual(Corner(1, 1, 6), 0), 0);
    EXPECT_EQ(Point(1, 1, 4).IsEqual(Point(1, 1, 8), 0), 1);
    // The operator sees the differing widths, although IsEqual with 0 calls the same two records
    // equal.
    EXPECT_EQ(a != b, true);
}

TEST_F(PatternTest, StoredListsMustBeWholeRecords)
{
    std::vector<KpatVertex> records{Point(1, 2, 3), Corner(4, 5, 6)};
    AppendArc(records, KgeoArc({0, 0}, {50, 50}, {100, 0}), 10, 20);
    std::vector<std::uint8_t> bytes;
    KpatStoreVertices(records, &bytes);
    // Two points and the arc's three records make five, 80 bytes in all.
    ASSERT_EQ(bytes.size(), 5 * 16u);
    std::vector<KpatVertex> back;
    EXPECT_EQ(KpatLoadVertices(bytes.data(), bytes.size(), &back), 1);
    EXPECT_EQ(back, records);
    back.clear();
    // 77 bytes hold four whole records and a part of one; the load refuses them all instead of
    // keeping the four.
    EXPECT_EQ(KpatLoadVertices(bytes.data(), bytes.size() - 3, &back), 0);
    EXPECT_TRUE(back.empty());
}

}  // namespace
