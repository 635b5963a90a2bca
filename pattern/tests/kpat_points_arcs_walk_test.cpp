// The direct walk of points and arcs hands out the elements of the wide walk (KpatWideVertexItr), field
// for field and in order, for any records of points and arc triples: arcs first, one after another,
// tapered or not, starting where the walk stands or elsewhere, triples cut short, empty records and points
// with arc flags.
#include "pattern/kpat_points_arcs_walk.h"

#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pattern/kpat_line.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// Runs the same vertex records through two walks and compares what they hand out as lists of text.
// The two text helpers print the compared fields, so a difference in a width, flag or centre
// vector shows up as a string mismatch. One collector steps the iterator, the other gathers from
// callbacks, and the main test feeds both with random, partly damaged records. A second test
// checks the predicate that tells which records the direct walk is meant for.
std::string LineText(const KgeoPoint& from, const KgeoPoint& to, std::int32_t width)
{
    std::ostringstream out;
    out << "line " << from.x << "," << from.y << " " << to.x << "," << to.y << " w" << width;
    return out.str();
}

std::string ArcText(const KpatArc& arc)
{
    std::ostringstream out;
    out << "arc " << arc.start.x << "," << arc.start.y << " " << arc.end.x << "," << arc.end.y << " v"
        << arc.toCentre.x << "," << arc.toCentre.y << " r" << arc.radius << " f" << arc.flags << " w"
        << arc.startWidth << "-" << arc.endWidth;
    return out.str();
}

std::vector<std::string> WideWalkElements(const std::vector<KpatVertex>& records)
{
    std::vector<std::string> out;
    for (KpatWideVertexItr it(records.data(), static_cast<int>(records.size())); it.IsValid() && it.Current() != nullptr;
         it.Next()) {
        const KgeoFigure& e = *it.Current();
        if (e.TypeCode() == KgeoTypePatLine) {
            const auto& line = static_cast<const KpatLine&>(e);
            // The line callback of the direct walk has no parameter for an extension, so the
            // suffix makes any extended line from the iterator a mismatch.
            out.push_back(LineText(line.start, line.end, line.width) + (line.extension != 0 ? " extended" : ""));
        } else if (e.TypeCode() == KgeoTypePatArc) {
            out.push_back(ArcText(static_cast<const KpatArc&>(e)));
        } else {
            // Matches nothing the direct walk can produce, since its texts start with "line" or
            // "arc".
            out.push_back("other");
        }
    }
    return out;
}

std::vector<std::string> DirectElements(const std::vector<KpatVertex>& records)
{
    std::vector<std::string> out;
    // Both callbacks append to the one list, so the order between lines and arcs is compared too.
    KpatWalkPointsAndArcs(
        KpatVertexSpan(records), KpatTripleNearEnd::End,
        [&](const KgeoPoint& from, const KgeoPoint& to, std::int32_t width) { out.push_back(LineText(from, to, width)); },
        [&](const KpatArc& arc) { out.push_back(ArcText(arc)); });
    return out;
}

TEST_F(PatternTest, TheDirectWalkOfPointsAndArcsHandsOutTheWideWalksElements)
{
    // The fixed seed repeats the same rounds on each run of a build, so a reported round number
    // can be reproduced.
    std::mt19937 random(11);
    // The cast comes before the subtraction: the generator yields unsigned values, and the range
    // wanted is -10000 to 10000.
    auto coordinate = [&] { return static_cast<std::int32_t>(random() % 20001) - 10000; };
    auto width = [&] { return static_cast<std::int32_t>(random() % 301); };
    for (int round = 0; round < 600; ++round) {
        std::vector<KpatVertex> records;
        KgeoPoint at{coordinate(), coordinate()};
        const int count = 1 + static_cast<int>(random() % 7);
        for (int i = 0; i < count; ++i) {
            if (random() % 2 == 0) {
                at = {coordinate(), coordinate()};
                records.push_back(Point(at.x, at.y, width()));
                // Damaged: an empty record, or a point that reads as an arc's start or end record.
                const std::uint16_t damage[] = {KpatVertexPoint, KpatVertexPoint, KpatVertexPoint, 0,
                                                KpatVertexPoint | KpatVertexArc | KpatVertexArcStart,
                                                KpatVertexPoint | KpatVertexArc | KpatVertexArcEnd};
                // Three of the six entries are a plain point, so about half the points stay
                // undamaged.
                records.back().SetFlagHalf(damage[random() % std::size(damage)]);
                continue;
            }
            const std::int32_t r = 100 + static_cast<std::int32_t>(random() % 900);
            // Three arcs in four start at the last point or arc end; the rest start at a random
            // place.
            const KgeoPoint start = random() % 4 == 0 ? KgeoPoint{coordinate(), coordinate()} : at;
            const std::uint16_t turn = random() % 2 ? KgeoArc::Clockwise : 0;
            // The centre lies r to the right of the start, which puts the start at angle pi. With
            // start (0, 0) and r 500 the centre is (500, 0), and a clockwise arc ends at (1000,
            // 0).
            const KgeoArc arc = ArcAbout({start.x + r, start.y}, r, 3.141592653589793, turn != 0 ? 0.0 : 6.0, turn);
            AppendArc(records, arc, width(), random() % 2 ? width() : 0);
            if (random() % 3 == 0) {   // not tapered, whatever width its end record holds
                // An arc takes three records with the centre first, so the centre is third from
                // the end.
                KpatVertex& centre = records[records.size() - 3];
                centre.SetFlagHalf(static_cast<std::uint16_t>(centre.FlagHalf() & ~KpatVertexTapered));
            }
            at = arc.end;
        }
        // A lone record is never cut, as taking 2 from a size of 1 would wrap. Two records cut by
        // 2 leave none, which covers empty input.
        const std::size_t cut = records.size() > 1 ? random() % 3 : 0;   // a triple cut short, as a damaged file
        records.resize(records.size() - cut);
        ASSERT_TRUE(KpatOnlyPointsAndArcs(KpatVertexSpan(records)));
        EXPECT_EQ(DirectElements(records), WideWalkElements(records)) << "round " << round << " cut " << cut;
    }
}

TEST_F(PatternTest, OnlyPointsAndArcsRefusesCornersAndFillets)
{
    std::vector<KpatVertex> records{Point(0, 0, 10), Point(100, 0, 10)};
    AppendArc(records, KgeoArc({100, 0}, {150, 50}, {200, 0}), 10, 10);
    EXPECT_TRUE(KpatOnlyPointsAndArcs(KpatVertexSpan(records)));
    // The temporary vector lives to the end of the full expression, so its records outlast the
    // call.
    EXPECT_FALSE(KpatOnlyPointsAndArcs(KpatVertexSpan(std::vector<KpatVertex>{Point(0, 0), Corner(100, 0, 10), Point(100, 100)})));
    EXPECT_FALSE(KpatOnlyPointsAndArcs(KpatVertexSpan(std::vector<KpatVertex>{Point(0, 0), FilletRecord(0, 20, 100, 40), Point(100, 0)})));
}

}  // namespace
