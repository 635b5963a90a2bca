// Curve lists: node maintenance, loops, the point-in-loop test, the monotone split of a loop's arcs and the
// order of two curves at a common point.
#include <gtest/gtest.h>

#include "geometry/kg3_curve_list.h"
#include "geometry/kg3_curve_order.h"

namespace {

// A closed polygon loop through the points; the list owns its curves.
class Kg3LoopTest : public ::testing::Test {
protected:
    void AddPolygon(std::initializer_list<KgeoPoint> points)
    {
        const std::vector<KgeoPoint> p(points);
        for (std::size_t i = 0; i < p.size(); ++i)
            loop.Append(new Kg3Segment(p[i], p[(i + 1) % p.size()]));
    }
    Kg3CurveList loop;
};

TEST_F(Kg3LoopTest, EmptyList)
{
    EXPECT_EQ(loop.Tail(), nullptr);
    EXPECT_EQ(loop.IsChained(), 0);
    loop.Reverse();
    EXPECT_TRUE(loop.IsEmpty());
    EXPECT_EQ(loop.ContainsPoint({0, 0}), -1);
}

// The list owns its curves: Remove and PopFront hand them back, TakeAll moves them, and each keeps the
// head, the tail and the links consistent at both ends.
TEST_F(Kg3LoopTest, ListMaintenance)
{
    AddPolygon({{0, 0}, {10, 0}, {10, 10}});
    Kg3Curve* first = loop.Head();
    Kg3Curve* last = loop.Tail();
    std::unique_ptr<Kg3Curve> removed = loop.Remove(last);
    ASSERT_EQ(removed.get(), last);
    EXPECT_EQ(loop.Tail(), first->link.next);
    EXPECT_EQ(last->link.next, nullptr);
    loop.Prepend(removed.release());
    EXPECT_EQ(loop.Head(), last);
    loop.InsertAfter(first, loop.PopFront().release());
    EXPECT_EQ(first->link.next, last);
    EXPECT_EQ(loop.Head(), first);
    Kg3Segment stranger(5, 5, 6, 6);
    EXPECT_EQ(loop.Remove(&stranger), nullptr);   // not in the list: nothing unlinked
    EXPECT_EQ(loop.Count(), 3);

    loop.TakeAll(&loop);
    EXPECT_EQ(loop.Count(), 3);
    Kg3CurveList other;
    other.Append(new Kg3Segment(0, 0, 1, 1));
    loop.TakeAll(&other);
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.Tail(), nullptr);
    EXPECT_EQ(loop.Count(), 4);
    other.Append(new Kg3Segment(2, 2, 3, 3));   // the emptied list is usable again
    EXPECT_EQ(other.Count(), 1);
    const std::unique_ptr<Kg3Curve> copy(other.Head()->Clone());
    EXPECT_EQ(copy->link.next, nullptr);          // a copy starts outside every list
}

TEST_F(Kg3LoopTest, RemovingTheOnlyCurveEmptiesTheList)
{
    loop.Append(new Kg3Segment(0, 0, 1, 1));
    std::unique_ptr<Kg3Curve> only = loop.PopFront();
    EXPECT_TRUE(loop.IsEmpty());
    EXPECT_EQ(loop.Tail(), nullptr);
    Kg3Curve* raw = only.get();
    loop.Append(std::move(only));
    EXPECT_EQ(loop.Head(), raw);
    EXPECT_EQ(loop.Tail(), raw);
}

TEST_F(Kg3LoopTest, ChainAndReverse)
{
    AddPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(loop.IsChained(), 1);
    loop.Head()->flags = 1;
    loop.Reverse();
    EXPECT_EQ(loop.IsChained(), 1);
    EXPECT_EQ(loop.Head()->start, (KgeoPoint{0, 0}));
    EXPECT_EQ(loop.Head()->end, (KgeoPoint{0, 10}));
    EXPECT_EQ(loop.Tail()->flags, 2u);
    loop.Head()->end.x = 1;
    EXPECT_EQ(loop.IsChained(), 0);
}

TEST_F(Kg3LoopTest, PointInSquare)
{
    AddPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Row {
        KgeoPoint p;
        int expected;
    };
    const Row rows[] = {{{5, 5}, 1}, {{15, 5}, -1}, {{10, 5}, 0}, {{0, 0}, 0}, {{5, -3}, -1}, {{0, 5}, 0},
                        {{1, 9}, 1}, {{5, 10}, 0}, {{10, 10}, 0}, {{-1, 10}, -1}, {{5, 11}, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(loop.ContainsPoint(r.p), r.expected) << r.p.x << "," << r.p.y;
    loop.Reverse();   // the orientation does not matter
    for (const Row& r : rows)
        EXPECT_EQ(loop.ContainsPoint(r.p), r.expected) << r.p.x << "," << r.p.y;
}

TEST_F(Kg3LoopTest, PointInLoopWithArcs)
{
    // A half disc: the chord from (-10, 0) to (10, 0) and the counter-clockwise arc back over the top.
    loop.Append(new Kg3Segment(-10, 0, 10, 0));
    auto* arc = new Kg3Arc;
    arc->Set({10, 0}, {0, 0}, {-10, 0}, 10, 1);
    arc->flags = 3;
    arc->tag = 42;
    loop.Append(arc);
    loop.SplitArcsMonotone();
    ASSERT_EQ(loop.Count(), 3);
    EXPECT_EQ(loop.IsChained(), 1);
    const Kg3Curve* first = loop.Head()->link.next;
    const Kg3Curve* second = loop.Tail();
    EXPECT_EQ(first->end, (KgeoPoint{0, 10}));
    EXPECT_EQ(first->EndFlags(), 1u);
    EXPECT_EQ(second->EndFlags(), 2u);
    EXPECT_EQ(second->tag, 42);
    struct Row {
        KgeoPoint p;
        int expected;
    };
    const Row rows[] = {{{0, 5}, 1}, {{7, 7}, 0}, {{0, 10}, 0}, {{0, 11}, -1}, {{9, 9}, -1}, {{0, -1}, -1},
                        {{-9, 1}, 1}, {{3, 0}, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(loop.ContainsPoint(r.p), r.expected) << r.p.x << "," << r.p.y;
}

TEST(Kg3CurveOrderTest, SegmentsAtACommonPoint)
{
    const Kg3Segment shallow(0, 0, 10, 1), steep(0, 0, 10, 2), axis(0, 0, 10, 0), up(0, 0, 0, 5);
    EXPECT_EQ(Kg3CompareAtOctant(0, shallow, steep), -1);   // sign of 1/10 - 2/10
    EXPECT_EQ(Kg3CompareAtOctant(0, steep, shallow), 1);
    EXPECT_EQ(Kg3CompareAtOctant(0, shallow, Kg3Segment(0, 0, 20, 2)), 0);
    EXPECT_EQ(Kg3CompareAtOctant(0, axis, up), -1);          // octant 0 before octant 2
    EXPECT_EQ(Kg3CompareAtOctant(0, axis, Kg3Segment(0, 0, 3, 0)), 0);
    EXPECT_EQ(Kg3CompareSegmentPair(2, shallow, steep), kKg3UnservedOctant);
    EXPECT_EQ(Kg3CompareSegmentPair(7, shallow, steep), Kg3CompareAtOctant(4, shallow, steep));
    EXPECT_EQ(Kg3CompareSegmentPair(1, shallow, steep), -Kg3CompareAtOctant(6, shallow, steep));
    EXPECT_EQ(Kg3CompareSegmentPairOnAxis(6, shallow, up), Kg3CompareAtOctant(0, shallow, up));
    EXPECT_EQ(Kg3CompareSegmentPairOnAxis(3, shallow, up), kKg3UnservedOctant);
    EXPECT_EQ(Kg3CompareCurvePair(3, shallow, steep), -Kg3CompareAtOctant(0, shallow, steep));
}

TEST(Kg3CurveOrderTest, ArcsAtACommonPoint)
{
    Kg3Arc left, right;
    left.Set({0, 0}, {-5, 0}, {-10, 0}, 5, 1);
    right.Set({0, 0}, {5, 0}, {10, 0}, 5, 1);
    EXPECT_EQ(Kg3CompareArcPair(1, left, right), -1);   // c2 > c1, counter-clockwise first arc
    EXPECT_EQ(Kg3CompareArcPair(5, right, left), 1);
    EXPECT_EQ(Kg3CompareArcPair(3, left, right), 0);    // equal centre y
    EXPECT_EQ(Kg3CompareArcPair(2, left, right), 0);    // even octants are not told apart
    left.ccw = 0;
    EXPECT_EQ(Kg3CompareArcPair(1, left, right), 1);
    EXPECT_EQ(Kg3CompareCurvePair(1, left, right), 1);
    EXPECT_EQ(Kg3CompareCurvePair(1, left, Kg3Segment(0, 0, 1, 1)), kKg3UnservedOctant);
}

}  // namespace
