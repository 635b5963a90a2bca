// The thermal land base: the spoke members, the spoke geometry shared by both lands, the spoke bars, and
// the queries answered through the copper pieces.
#include "pattern/kpat_thermal_land.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_polygon.h"

namespace {

// Answers containment and distance queries on a thermal land by building its copper afresh for
// each query. The query methods call CopperOf, which asks the derived land for pieces through
// CopperPieces, or takes Ring when there are no spokes, and Copper::ForEach merges the answers of
// the single figures. The spoke values computed here also feed the outlines that the derived lands
// build, so a change to them moves copper and spoke bars together. Nothing is cached: a change to
// the centre, radii or spoke members shows in the next query.
constexpr double kPi = 3.14159265358979323846;

}  // namespace

KpatThermalLand::~KpatThermalLand() = default;

int KpatThermalLand::TypeCode() const
{
    return KgeoTypePatThermalLand;
}

int KpatThermalLand::Differs(const KpatThermalLand& other) const
{
    const bool same = EqualValues(other) && spokeAngle == other.spokeAngle && spokeCount == other.spokeCount &&
                      spokeWidth == other.spokeWidth;
    return same ? 0 : 1;
}

std::int16_t KpatThermalLand::BoundSpokeCount(std::int32_t stored)
{
    if (stored < 0)
        return 0;
    // Bounds before narrowing: 65540 becomes 8, where a cast alone would give 4.
    return static_cast<std::int16_t>(stored > KpatThermalMaxSpokes ? KpatThermalMaxSpokes : stored);
}

void KpatThermalLand::CopySpokes(const KpatThermalLand& other)
{
    spokeAngle = other.spokeAngle;
    spokeCount = other.spokeCount;
    spokeWidth = other.spokeWidth;
}

double KpatThermalLand::FirstSpokeAngle() const
{
    // Steps up to 728 fit in 16 bits (32760 degrees). SingleSpokePiece of the square land narrows
    // the same way, so the two must change together.
    const auto degrees = static_cast<std::int16_t>(spokeAngle * 45);
    return degrees * kPi / 180.0;
}

double KpatThermalLand::SpokeStep() const
{
    return spokeCount > 0 ? 2 * kPi / spokeCount : 0.0;
}

double KpatThermalLand::MeetRadius() const
{
    // For one spoke sin(pi) is practically 0 and the quotient below would explode; for none, pi /
    // n would divide by zero.
    if (spokeCount <= 1)
        return spokeWidth >> 1;
    // Half the width is the side opposite half the gap angle: width 100 with 4 spokes gives 50 /
    // sin 45 = 70.7.
    return (spokeWidth / 2.0) / std::sin(kPi / spokeCount);
}

void KpatThermalLand::Transform(const KgeoAffine& t)
{
    KgeoDonut::Transform(t);
    spokeWidth = t.ScaleLength(spokeWidth);
}

int KpatThermalLand::Scale(double factor, const KgeoPoint& c)
{
    KgeoDonut::Scale(factor, c);
    spokeWidth = KgeoRound(spokeWidth * factor);
    return 1;
}

int KpatThermalLand::SpokeBars(Spokes& spokes, double length) const
{
    // spokeCount is a public member that can be set without BoundSpokeCount, so it is clamped
    // again before it indexes the array.
    const int n = std::clamp<int>(spokeCount, 0, KpatThermalMaxSpokes);
    if (n == 0)
        return 0;
    const double a = FirstSpokeAngle();
    const KgeoLine axis(centre, {KgeoRound(centre.x + length * std::cos(a)), KgeoRound(centre.y + length * std::sin(a))});
    KgeoLine left = axis, right = axis;
    left.Offset(spokeWidth >> 1, 0);
    right.Offset(spokeWidth >> 1, 1);
    // Out along one edge and back along the other, so that the outline does not cross itself.
    const KgeoPoint bar[4] = {left.start, left.end, right.end, right.start};
    for (int k = 0; k < n; ++k) {
        // Each bar is turned from the first one, not from its predecessor, so rounding does not
        // add up.
        spokes[static_cast<std::size_t>(k)] = KgeoPolygon(bar, 4);
        if (k > 0)
            spokes[static_cast<std::size_t>(k)].Rotate(k * SpokeStep(), centre);
    }
    return n;
}

int KpatThermalLand::RepeatPiece(Pieces& pieces) const
{
    const int n = std::clamp<int>(spokeCount, 0, KpatThermalMaxSpokes);
    for (int k = 1; k < n; ++k) {
        pieces[static_cast<std::size_t>(k)].reset();
        // Without a piece 0 the others stay null too, yet n is still answered: users of the pieces
        // must test for null.
        if (pieces[0] == nullptr)
            continue;
        pieces[static_cast<std::size_t>(k)] = std::make_unique<KpatPolygon>(*pieces[0]);
        pieces[static_cast<std::size_t>(k)]->Rotate(k * SpokeStep(), centre);
    }
    return n;
}

std::unique_ptr<KgeoFigure> KpatThermalLand::Ring() const
{
    // Copies only the donut part. A plain KgeoDonut answers queries itself, whereas a thermal land
    // here would come back to CopperOf without end.
    return std::make_unique<KgeoDonut>(*this);
}

namespace {

// The copper of a land: its pieces, or its ring when it has no spokes.
struct Copper {
    KpatThermalLand::Pieces pieces;
    std::unique_ptr<KgeoFigure> ring;

    template <typename Fn>
    void ForEach(Fn fn) const
    {
        if (ring != nullptr)
            fn(*ring);
        for (const std::unique_ptr<KpatPolygon>& piece : pieces) {
            if (piece != nullptr)
                fn(*piece);
        }
    }
};

// The copper of a land: its pieces, or its whole ring when it has no spokes.
Copper CopperOf(const KpatThermalLand& land)
{
    Copper copper;
    // When the spoke edges meet beyond the land, the pieces stay null: containment then answers 0
    // and distances KgeoNoDistance.
    if (land.spokeCount > 0)
        land.CopperPieces(copper.pieces);
    else
        copper.ring = land.Ring();
    return copper;
}

}  // namespace

int KpatThermalLand::ContainsPoint(const KgeoPoint& p) const
{
    const Copper copper = CopperOf(*this);
    int inside = 0;
    copper.ForEach([&](const KgeoFigure& f) { inside |= f.ContainsPoint(p); });
    return inside;
}

int KpatThermalLand::ContainsPolyline(const KgeoPoint* points, int count) const
{
    const Copper copper = CopperOf(*this);
    int inside = 0;
    copper.ForEach([&](const KgeoFigure& f) { inside |= f.ContainsPolyline(points, count); });
    return inside;
}

int KpatThermalLand::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const Copper copper = CopperOf(*this);
    int best = KgeoNoDistance;
    copper.ForEach([&](const KgeoFigure& f) {
        KgeoPoint q;
        const int d = f.NearestToPoint(p, &q);
        // The strict test keeps the first of equally near pieces, and leaves *nearest untouched if
        // no figure is nearer than KgeoNoDistance.
        if (d < best) {
            best = d;
            *nearest = q;
        }
    });
    return best;
}

int KpatThermalLand::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    const Copper copper = CopperOf(*this);
    int best = KgeoNoDistance;
    copper.ForEach([&](const KgeoFigure& f) {
        // Each figure works on its own copy, so a farther one cannot overwrite the best pair so
        // far.
        KgeoBoxRep candidate = *pair;
        const int d = f.NearestToPolyline(points, count, &candidate);
        if (d < best) {
            best = d;
            *pair = candidate;
        }
    });
    return best;
}

int KpatThermalLand::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoPoint nearest;
    return NearestToPoint(p, &nearest);
}

int KpatThermalLand::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KgeoBoxRep pair;
    return NearestToPolyline(points, count, &pair);
}
