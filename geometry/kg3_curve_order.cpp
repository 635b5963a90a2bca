// Curve order at a common point: direction codes first, then the exact slope comparison of two
// segments in one quadrant, or the centres of two arcs.
#include "geometry/kg3_curve_order.h"

#include "geometry/kgeo_big_int.h"

namespace {

// Orders two curves leaving a common point by their direction codes, counted from a chosen axis.
// Kg3CompareCurvePair sends a pair of one kind to its comparison; the segment comparisons pick the
// axis and the sign for the reference and leave the rest to Kg3CompareAtOctant. Test for
// kKg3UnservedOctant before using a sign, as -999 is negative too.
KgeoBigInt difference(std::int32_t to, std::int32_t from)
{
    return KgeoBigInt(static_cast<double>(to) - static_cast<double>(from));   // exact: 33 bits
}

}  // namespace

int Kg3CompareAtOctant(int reference, const Kg3Segment& first, const Kg3Segment& second)
{
    // Counts the codes counter-clockwise from the reference; adding 8 keeps the remainder from
    // going negative. With reference 6, codes 1 and 7 become 3 and 1, and the answer is 1: the
    // first lies further round.
    const int v = (first.Octant() - reference + 8) % 8;
    const int w = (second.Octant() - reference + 8) % 8;
    if (v != w)
        return w < v ? 1 : -1;
    // The callers here pass even references, so an even v means both segments run along the same
    // axis direction and tie. An odd v means one open quadrant, where the slopes must decide.
    if (v % 2 == 0)
        return 0;
    return KgeoExactCompare4(difference(first.end.y, first.start.y), difference(first.end.x, first.start.x),
                             difference(second.end.y, second.start.y), difference(second.end.x, second.start.x));
}

int Kg3CompareSegmentPair(int reference, const Kg3Segment& first, const Kg3Segment& second)
{
    // The base is the axis three codes behind the reference, 1 - 3 + 8 = 6 for reference 1, so the
    // reference's own quadrant counts as 3.
    switch (reference) {
    case 1: return -Kg3CompareAtOctant(6, first, second);
    case 3: return -Kg3CompareAtOctant(0, first, second);
    case 5: return Kg3CompareAtOctant(2, first, second);
    case 7: return Kg3CompareAtOctant(4, first, second);
    default: return kKg3UnservedOctant;
    }
}

int Kg3CompareSegmentPairOnAxis(int reference, const Kg3Segment& first, const Kg3Segment& second)
{
    switch (reference) {
    case 0: return -Kg3CompareAtOctant(6, first, second);
    case 2: return -Kg3CompareAtOctant(0, first, second);
    case 4: return -Kg3CompareAtOctant(2, first, second);
    case 6: return Kg3CompareAtOctant(0, first, second);
    default: return kKg3UnservedOctant;
    }
}

int Kg3CompareArcPair(int reference, const Kg3Arc& first, const Kg3Arc& second)
{
    double c1, c2;
    if (reference == 1 || reference == 5) {
        c1 = first.circle.CentreX();
        c2 = second.circle.CentreX();
    } else if (reference == 3 || reference == 7) {
        c1 = first.circle.CentreY();
        c2 = second.circle.CentreY();
    } else {
        return 0;
    }
    const int order = c2 > c1 ? -1 : (c2 < c1 ? 1 : 0);
    // Centres at 10 and 4 give order 1, kept when first.ccw is set and negated otherwise; the
    // second arc's direction is not read.
    return first.ccw ? order : -order;
}

int Kg3CompareCurvePair(int reference, const Kg3Curve& first, const Kg3Curve& second)
{
    const bool firstArc = first.IsArc();
    if (firstArc != bool(second.IsArc()))
        return kKg3UnservedOctant;
    if (firstArc)
        return Kg3CompareArcPair(reference, static_cast<const Kg3Arc&>(first), static_cast<const Kg3Arc&>(second));
    return Kg3CompareSegmentPair(reference, static_cast<const Kg3Segment&>(first),
                                 static_cast<const Kg3Segment&>(second));
}
