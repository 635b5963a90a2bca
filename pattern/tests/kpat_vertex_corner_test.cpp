// Corner and fillet figures read from vertex records: tangent arcs and chords of rounded corners with the
// fillets around them, and fillet records read and written with the widths of their neighbours.
#include <vector>

#include "pattern/kpat_fillet.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

struct CornerCase {
    const char* name;
    std::vector<KpatVertex> records;   // the corner is record `at`
    int at;
    int arc;    // GetTangentArc
    int chord;  // GetOmitTanArcLine
};

TEST_F(PatternTest, CornerRecordsGiveTheirArcOrChord)
{
    const CornerCase cases[] = {
        {"rounded", {Point(0, 0), Corner(100, 0, 10), Point(100, 100)}, 1, 1, 0},
        {"omitted", {Point(0, 0), Corner(100, 0, 10, true), Point(100, 100)}, 1, 0, 1},
        {"radius 0", {Point(0, 0), Corner(100, 0, 0), Point(100, 100)}, 1, 0, 0},
        {"collinear", {Point(0, 0), Corner(100, 0, 10), Point(200, 0)}, 1, 0, 0},
        {"beyond a leg", {Point(0, 0), Corner(100, 0, 10), Point(100, 5)}, 1, 0, 0},
        {"side-0 fillet before it", {Point(0, 0), FilletRecord(0, 20, 10, 5), Corner(100, 0, 10), Point(100, 100)},
         2, 0, 0},
        {"side-1 fillet before it is passed", {Point(0, 0), FilletRecord(1, 20, 10, 5), Corner(100, 0, 10),
                                               Point(100, 100)}, 2, 1, 0},
        {"side-1 fillet after it", {Point(0, 0), Corner(100, 0, 10), FilletRecord(1, 20, 10, 5), Point(100, 100)},
         1, 0, 0},
        {"two fillets before it", {Point(0, 0), FilletRecord(1, 20, 10, 5), FilletRecord(1, 20, 10, 5),
                                   Corner(100, 0, 10), Point(100, 100)}, 3, 0, 0},
        {"first record", {Corner(100, 0, 10), Point(100, 100)}, 0, 0, 0},
        {"last record", {Point(0, 0), Corner(100, 0, 10)}, 1, 0, 0},
        {"plain point", {Point(0, 0), Point(100, 0), Point(100, 100)}, 1, 0, 0},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KpatVertex& corner = c.records[static_cast<std::size_t>(c.at)];
        KgeoArc arc;
        KgeoLine chord;
        EXPECT_EQ(corner.GetTangentArc(arc, c.records), c.arc);
        EXPECT_EQ(corner.GetOmitTanArcLine(chord, c.records), c.chord);
        if (c.arc) {
            EXPECT_EQ(arc.start, (KgeoPoint{90, 0}));
            EXPECT_EQ(arc.end, (KgeoPoint{100, 10}));
        }
        if (c.chord) {
            EXPECT_EQ(chord, KgeoLine({90, 0}, {100, 10}));
        }
    }
    // After an arc triple the corner's previous point is the arc's end.
    std::vector<KpatVertex> afterArc;
    AppendArc(afterArc, KgeoArc({-100, 0}, {-50, 50}, {0, 0}));
    afterArc.push_back(Corner(100, 0, 10));
    afterArc.push_back(Point(100, 100));
    KgeoArc arc;
    EXPECT_EQ(afterArc[3].GetTangentArc(arc, afterArc), 1);
    EXPECT_EQ(arc.start, (KgeoPoint{90, 0}));
}

TEST_F(PatternTest, FilletRecordsTakeUnsetValuesFromTheirNeighbours)
{
    // Side 1: anchored at the vertex before; an unset tip radius is half the width found there.
    const std::vector<KpatVertex> anchoredBefore{Point(0, 0, 40), FilletRecord(1, -1, 30, -1), Point(200, 0, 12)};
    KpatFillet f;
    ASSERT_EQ(anchoredBefore[1].GetFillet(f, anchoredBefore), 1);
    EXPECT_EQ(f.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(f.direction, (KgeoPoint{200, 0}));
    EXPECT_EQ(f.tipRadius, 20);
    EXPECT_EQ(f.width, 12);
    EXPECT_EQ(f.length, 30);
    EXPECT_EQ(f.side, 1);
    EXPECT_EQ(f.option & KpatFillet::OptionArcFlanks, 0);

    // Side 0: anchored at the vertex after it; widths the other way round; the option bit read from 0x0200.
    const std::vector<KpatVertex> anchoredAfter{Point(0, 0, 12), FilletRecord(0, -1, 30, -1, true), Point(200, 0, 40)};
    ASSERT_EQ(anchoredAfter[1].GetFillet(f, anchoredAfter), 1);
    EXPECT_EQ(f.start, (KgeoPoint{200, 0}));
    EXPECT_EQ(f.direction, (KgeoPoint{0, 0}));
    EXPECT_EQ(f.tipRadius, 20);
    EXPECT_EQ(f.width, 12);
    EXPECT_EQ(f.option & KpatFillet::OptionArcFlanks, KpatFillet::OptionArcFlanks);

    // The width before a rounded corner is that of the record before the corner.
    const std::vector<KpatVertex> afterCorner{Point(-100, 0, 8), Corner(0, 0, 10), FilletRecord(1, -1, 30, 5),
                                              Point(0, 200)};
    ASSERT_EQ(afterCorner[2].GetFillet(f, afterCorner), 1);
    EXPECT_EQ(f.tipRadius, 4);

    // A fillet record at either end of its list, or between two records of no use, describes nothing.
    const std::vector<KpatVertex> alone{FilletRecord(1, 10, 10, 10), Point(0, 0)};
    f.option = KpatFillet::OptionArcFlanks;
    EXPECT_EQ(alone[0].GetFillet(f, alone), 0);
    const std::vector<KpatVertex> last{Point(0, 0), FilletRecord(1, 10, 10, 10)};
    EXPECT_EQ(last[1].GetFillet(f, last), 0);
    EXPECT_EQ(Point(0, 0).GetFillet(f, last), 0);
}

TEST_F(PatternTest, TwoFilletsBetweenTwoVertices)
{
    // The second fillet's far point lies the first fillet's length short of the vertex after them.
    const std::vector<KpatVertex> records{Point(0, 0, 10), FilletRecord(1, 30, 40, 10), FilletRecord(0, 30, 40, 10),
                                          Point(300, 0, 10)};
    KpatFillet first, second;
    ASSERT_EQ(records[1].GetFillet(first, records), 1);
    EXPECT_EQ(first.start, (KgeoPoint{0, 0}));
    EXPECT_EQ(first.direction, (KgeoPoint{260, 0}));
    ASSERT_EQ(records[2].GetFillet(second, records), 1);
    EXPECT_EQ(second.start, (KgeoPoint{300, 0}));
    EXPECT_EQ(second.direction, (KgeoPoint{40, 0}));   // moved towards Q by the first fillet's length
}

TEST_F(PatternTest, FilletRecordWrittenAndReadBack)
{
    KpatFillet f;
    f.side = 1;
    f.tipRadius = 25;
    f.length = 60;
    f.width = 10;
    f.option = 1;
    std::vector<KpatVertex> records{Point(0, 0, 10), KpatVertex{}, Point(300, 0, 10)};
    EXPECT_EQ(records[1].SetFillet(f, records), 1);
    EXPECT_EQ(records[1], FilletRecord(1, 25, 60, 10, true));
    KpatFillet back;
    ASSERT_EQ(records[1].GetFillet(back, records), 1);
    EXPECT_EQ(back.tipRadius, 25);
    EXPECT_EQ(back.length, 60);
    EXPECT_EQ(back.width, 10);
    EXPECT_EQ(back.start, (KgeoPoint{0, 0}));

    // Option 2 alone (a path end) keeps straight flanks: no option bit.
    f.option = KpatFillet::OptionPathEnd;
    records[1].SetFillet(f, records);
    EXPECT_EQ(records[1].FlagHalf(), 0x0008);

    // After another fillet record the new record takes that one's width when its own is unset, and after
    // two records of no use it keeps only its header.
    f.width = -1;
    std::vector<KpatVertex> chain{Point(0, 0), FilletRecord(1, 25, 60, 14), KpatVertex{}};
    chain[2].SetFillet(f, chain);
    EXPECT_EQ(chain[2].width, 14);
    std::vector<KpatVertex> stray{KpatVertex{0x00300000, 0, 0, 0}, FilletRecord(1, 25, 60, 14), KpatVertex{0, 1, 2, 3}};
    stray[2].SetFillet(f, stray);
    EXPECT_EQ(stray[2], (KpatVertex{0x00080000, 1, 2, 3}));
}

}  // namespace
