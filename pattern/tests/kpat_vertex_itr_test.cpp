// The element sequences of the vertex iterators: plain open and closed walks, the wide walk of polylines and
// the tangent-arc walks that hand rounded corners out as corner figures.
#include <string>
#include <vector>

#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// One element as the tests compare it: its type code, its ends and its width (or start width).
struct Element {
    int type;
    KgeoPoint start, end;
    // The default of 0 lets expected lists leave the width out for elements that have none.
    int width = 0;
    bool operator==(const Element&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Element& e)
{
    return os << "{" << e.type << " " << e.start << "->" << e.end << " w" << e.width << "}";
}

// The type code picks the cast, so each case must name the class that its code stands for; a wrong
// pairing would read the figure through the wrong type.
Element Describe(const KgeoFigure& f)
{
    switch (f.TypeCode()) {
    case KgeoTypeLine: {
        const auto& l = static_cast<const KgeoLine&>(f);
        return {KgeoTypeLine, l.start, l.end};
    }
    case KgeoTypePatLine: {
        const auto& l = static_cast<const KpatLine&>(f);
        return {KgeoTypePatLine, l.start, l.end, l.width};
    }
    case KgeoTypeArc:
    case KgeoTypePatArc: {
        const auto& a = static_cast<const KgeoArc&>(f);
        // Both arc kinds are read as KgeoArc, but startWidth is reached only behind the
        // KgeoTypePatArc test, so a plain arc reports 0.
        const int w = f.TypeCode() == KgeoTypePatArc ? static_cast<const KpatArc&>(f).startWidth : 0;
        return {f.TypeCode(), a.start, a.end, w};
    }
    case KgeoTypePatFillet: {
        const auto& fl = static_cast<const KpatFillet&>(f);
        // The end slot takes the direction member: a fillet at (0, 0) on the way to (200, 0)
        // reports (200, 0), however short the fillet itself is.
        return {KgeoTypePatFillet, fl.start, fl.direction, fl.width};
    }
    case KgeoTypePatTanArc:
    case KgeoTypePatOmitTanArc: {
        const auto& t = static_cast<const KpatTanArc&>(f);
        // These are the neighbours the corner lies between, not the points where its rounding
        // touches the legs.
        return {f.TypeCode(), t.Previous(), t.Next(), t.width};
    }
    default:
        return {f.TypeCode(), {0, 0}, {0, 0}};
    }
}

// Starts where the iterator stands, without calling First(), so it relies on a new iterator
// already being at its first element.
std::vector<Element> Walk(KpatVertexItr& it)
{
    std::vector<Element> out;
    for (; it.IsValid(); it.Next()) {
        // Ends a walk that does not become invalid after 101 elements, so the comparison fails
        // instead of the test hanging.
        if (out.size() > 100)
            break;
        out.push_back(Describe(*it.Current()));
    }
    return out;
}

std::vector<Element> WalkRecords(const std::vector<KpatVertex>& records, int closed)
{
    KpatVertexItr it(records.data(), static_cast<int>(records.size()), closed);
    return Walk(it);
}

constexpr int L = KgeoTypeLine, A = KgeoTypeArc, W = KgeoTypePatLine, PA = KgeoTypePatArc, F = KgeoTypePatFillet,
              T = KgeoTypePatTanArc, O = KgeoTypePatOmitTanArc;

struct WalkCase {
    const char* name;
    std::vector<KpatVertex> records;
    // Read by the plain walk test only; the wide iterator is built without such an argument, so
    // its cases just put 0 here.
    int closed;
    std::vector<Element> expected;
};

TEST_F(PatternTest, PlainWalksHandOutTheirElementsInOrder)
{
    // As three records between two points, the arc splits the walk into a line to its start (100,
    // 0), the arc itself and a line from its end (200, 0).
    const KgeoArc bump({100, 0}, {150, 50}, {200, 0});
    std::vector<KpatVertex> pointArcPoint{Point(0, 0)};
    AppendArc(pointArcPoint, bump);
    pointArcPoint.push_back(Point(300, 0));
    // At a right angle the rounding takes its radius off both legs: radius 10 at (100, 0) cuts at
    // (90, 0) and (100, 10). Radius 200 does not fit on legs of 100, so that corner stays sharp. A
    // single point still gives one element, a line of no length.
    const WalkCase cases[] = {
        {"one point, open", {Point(5, 5)}, 0, {{L, {5, 5}, {5, 5}}}},
        {"one point, closed", {Point(5, 5)}, 1, {{L, {5, 5}, {5, 5}}}},
        {"two points, closed: no closing edge", {Point(0, 0), Point(10, 0)}, 1, {{L, {0, 0}, {10, 0}}}},
        {"triangle, closed",
         {Point(0, 0), Point(10, 0), Point(0, 10)},
         1,
         {{L, {0, 0}, {10, 0}}, {L, {10, 0}, {0, 10}}, {L, {0, 10}, {0, 0}}}},
        {"point, arc, point, open",
         pointArcPoint,
         0,
         {{L, {0, 0}, {100, 0}}, {A, {100, 0}, {200, 0}}, {L, {200, 0}, {300, 0}}}},
        {"rounded corner",
         {Point(0, 0), Corner(100, 0, 10), Point(100, 100)},
         0,
         {{L, {0, 0}, {90, 0}}, {A, {90, 0}, {100, 10}}, {L, {100, 10}, {100, 100}}}},
        {"omitted corner: its chord",
         {Point(0, 0), Corner(100, 0, 10, true), Point(100, 100)},
         0,
         {{L, {0, 0}, {90, 0}}, {L, {90, 0}, {100, 10}}, {L, {100, 10}, {100, 100}}}},
        {"radius too large for its legs: sharp",
         {Point(0, 0), Corner(100, 0, 200), Point(100, 100)},
         0,
         {{L, {0, 0}, {100, 0}}, {L, {100, 0}, {100, 100}}}},
        {"the last vertex of an open walk is never rounded",
         {Point(0, 0), Point(100, 0), Corner(100, 100, 10)},
         0,
         {{L, {0, 0}, {100, 0}}, {L, {100, 0}, {100, 100}}}},
        {"closed, first vertex rounded: the closing edge ends at its arc",
         {Corner(0, 0, 10), Point(100, 0), Point(100, 100), Point(0, 100)},
         1,
         {{A, {0, 10}, {10, 0}}, {L, {10, 0}, {100, 0}}, {L, {100, 0}, {100, 100}}, {L, {100, 100}, {0, 100}},
          {L, {0, 100}, {0, 10}}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WalkRecords(c.records, c.closed), c.expected);
    }
}

TEST_F(PatternTest, PlainWalkOfFillets)
{
    // A fillet anchored at the vertex before it (side 1), then one towards the vertex after it (side 0).
    const std::vector<KpatVertex> records{Point(0, 0, 10), FilletRecord(1, 40, 30, 10), Point(200, 0, 10),
                                          FilletRecord(0, 40, 30, 10), Point(400, 0, 10)};
    // The lines give way to the fillets by their length of 30, not their tip of 40: the first
    // starts at 0 + 30 = 30, the second ends at 400 - 30 = 370. The side 1 fillet comes before its
    // line, the side 0 fillet after it. Lines of the plain walk report no width although the
    // points carry 10.
    EXPECT_EQ(WalkRecords(records, 0),
              (std::vector<Element>{{F, {0, 0}, {200, 0}, 10},
                                    {L, {30, 0}, {200, 0}},
                                    {L, {200, 0}, {370, 0}},
                                    {F, {400, 0}, {200, 0}, 10}}));
}

TEST_F(PatternTest, EmptyWalkHandsOutNothing)
{
    // Asking for a closed walk must not make an edge out of no records, and the null list must not
    // be read.
    KpatVertexItr it(nullptr, 0, 1);
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.First(), 0);
    EXPECT_EQ(it.Current(), nullptr);
    EXPECT_EQ(it.CurrentTypeCode(), 0);
}

std::vector<Element> WideWalk(const std::vector<KpatVertex>& records)
{
    KpatWideVertexItr it(records.data(), static_cast<int>(records.size()));
    return Walk(it);
}

TEST_F(PatternTest, WideWalkCarriesTheWidthInEffect)
{
    std::vector<KpatVertex> arcThenPoint{Point(0, 0, 10)};
    // The different widths make this arc tapered. Describe reports its start width 20, while the
    // line after it runs on with the end width 30.
    AppendArc(arcThenPoint, KgeoArc({100, 0}, {150, 50}, {200, 0}), 20, 30);
    arcThenPoint.push_back(Point(300, 0, 40));
    std::vector<KpatVertex> leadingArc;
    AppendArc(leadingArc, KgeoArc({0, 0}, {50, 50}, {100, 0}), 7, 7);
    leadingArc.push_back(Point(200, 0));
    // A piece takes its width from the record it starts at, so the width of a last point goes
    // unused: 40 in the arc case, 5 after the corners. A corner record keeps its radius in the
    // width field and has no width to give, so the 20 of the point before it runs through the
    // corner and the line that follows. After the leading arc, its end width 7 carries on in the
    // same way.
    const WalkCase cases[] = {
        {"two points", {Point(0, 0, 100), Point(100, 0, 200)}, 0, {{W, {0, 0}, {100, 0}, 100}}},
        {"point, arc, point",
         arcThenPoint,
         0,
         {{W, {0, 0}, {100, 0}, 10}, {PA, {100, 0}, {200, 0}, 20}, {W, {200, 0}, {300, 0}, 30}}},
        {"a rounded corner passes the width on",
         {Point(0, 0, 20), Corner(100, 0, 10), Point(100, 100, 5)},
         0,
         {{W, {0, 0}, {90, 0}, 20}, {PA, {90, 0}, {100, 10}, 20}, {W, {100, 10}, {100, 100}, 20}}},
        {"an omitted corner becomes a wide chord",
         {Point(0, 0, 20), Corner(100, 0, 10, true), Point(100, 100, 5)},
         0,
         {{W, {0, 0}, {90, 0}, 20}, {W, {90, 0}, {100, 10}, 20}, {W, {100, 10}, {100, 100}, 20}}},
        {"a leading arc has no piece before it", leadingArc, 0, {{PA, {0, 0}, {100, 0}, 7}, {W, {100, 0}, {200, 0}, 7}}},
        {"one point", {Point(3, 3, 9)}, 0, {{W, {3, 3}, {3, 3}, 9}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideWalk(c.records), c.expected);
    }
}

TEST_F(PatternTest, FilletsAtThePathEndsAreMarked)
{
    // The side 0 fillet belongs to the point after it, which is the last one of the path, so its
    // option must say so.
    const std::vector<KpatVertex> records{Point(0, 0, 10), FilletRecord(0, 40, 30, 10), Point(200, 0, 10)};
    KpatWideVertexItr it(records.data(), 3);
    std::vector<int> options;
    for (; it.IsValid(); it.Next()) {
        // The type code is tested before the cast, because the walk also hands out the line
        // between the points.
        if (it.CurrentTypeCode() == F)
            options.push_back(static_cast<const KpatFillet*>(it.Current())->option);
    }
    EXPECT_EQ(options, std::vector<int>{KpatFillet::OptionPathEnd});

    KpatTanWideVertexItr tan(records.data(), 3);
    // Emptied so that the second walk is judged on its own fillets.
    options.clear();
    for (; tan.IsValid(); tan.Next()) {
        if (tan.CurrentTypeCode() == F)
            options.push_back(static_cast<const KpatFillet*>(tan.Current())->option);
    }
    EXPECT_EQ(options, std::vector<int>{KpatFillet::OptionPathEnd});
}

// A square of side 100 with radius 10 at all four corners, which leaves straight pieces from 10 to
// 90 along each side.
std::vector<KpatVertex> RoundedSquare(bool omitted)
{
    return {Corner(0, 0, 10, omitted), Corner(100, 0, 10, omitted), Corner(100, 100, 10, omitted),
            Corner(0, 100, 10, omitted)};
}

TEST_F(PatternTest, TangentWalkHandsOutCornerFigures)
{
    const std::vector<KpatVertex> square = RoundedSquare(false);
    KpatTanVertexItr it(square.data(), 4);
    // This walk closes by itself: the last line runs from (0, 90) to (0, 10), where the first
    // corner's rounding begins. A corner's previous point is the start of the line handed out
    // before it, already trimmed, as (10, 0) for the second corner; its next point is the
    // untrimmed vertex. The first corner has no line before it and reports the vertex (0, 100).
    const std::vector<Element> expected{
        {T, {0, 100}, {100, 0}},        {L, {10, 0}, {90, 0}},      {T, {10, 0}, {100, 100}},
        {L, {100, 10}, {100, 90}},      {T, {100, 10}, {0, 100}},   {L, {90, 100}, {10, 100}},
        {T, {90, 100}, {0, 0}},         {L, {0, 90}, {0, 10}},
    };
    EXPECT_EQ(Walk(it), expected);

    const std::vector<KpatVertex> omitted = RoundedSquare(true);
    KpatTanVertexItr cut(omitted.data(), 4);
    std::vector<int> types;
    for (; cut.IsValid(); cut.Next())
        types.push_back(cut.CurrentTypeCode());
    // An omitted corner keeps a figure of its own type here, where the plain walk would hand out a
    // chord as a line.
    EXPECT_EQ(types, (std::vector<int>{O, L, O, L, O, L, O, L}));

    // Radius 500 does not fit on legs of 100, so the corner yields no figure and both lines meet
    // at (100, 0). The third line is the closing edge.
    const std::vector<KpatVertex> tooLarge{Point(0, 0), Corner(100, 0, 500), Point(100, 100)};
    KpatTanVertexItr sharp(tooLarge.data(), 3);
    EXPECT_EQ(Walk(sharp),
              (std::vector<Element>{{L, {0, 0}, {100, 0}}, {L, {100, 0}, {100, 100}}, {L, {100, 100}, {0, 0}}}));

    const std::vector<KpatVertex> one{Point(7, 7)};
    KpatTanVertexItr single(one.data(), 1);
    EXPECT_EQ(Walk(single), (std::vector<Element>{{L, {7, 7}, {7, 7}}}));
}

TEST_F(PatternTest, TangentWideWalkGivesCornersTheRunningWidth)
{
    // The 50 is the corner's radius, not a width: it trims the legs to (150, 0) and (200, 50),
    // while the 20 of the first point goes to all three elements.
    const std::vector<KpatVertex> records{Point(0, 0, 20), Corner(200, 0, 50), Point(200, 200, 5)};
    KpatTanWideVertexItr it(records.data(), 3);
    EXPECT_EQ(Walk(it), (std::vector<Element>{{W, {0, 0}, {150, 0}, 20},
                                              {T, {0, 0}, {200, 200}, 20},
                                              {W, {200, 50}, {200, 200}, 20}}));
}

}  // namespace
