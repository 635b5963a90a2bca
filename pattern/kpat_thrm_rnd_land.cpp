// The round thermal land: ring-sector pieces between the spokes (or slices when the spoke edges meet in
// the copper), and spoke bars of the outer radius.
#include "pattern/kpat_thrm_rnd_land.h"

#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_figure_store.h"
#include "pattern/kpat_polygon.h"

// Builds the round land's outlines from the spoke values of the base class. CopperPieces makes the
// gap that follows the first spoke as piece 0, and RepeatPiece turns copies of it into the other
// gaps. Copying, cloning and conversion from another land share one constructor, so a new member
// must be copied there.
KpatThrmRndLand::KpatThrmRndLand(const KpatThermalLand& other) : KpatThermalLand()
{
    static_cast<KgeoDonut&>(*this) = other;
    CopySpokes(other);
}

KgeoFigure* KpatThrmRndLand::Clone() const
{
    return new KpatThrmRndLand(*this);
}

KgeoFigure* KpatThrmRndLand::CopyInto(KgeoFigureStore& store) const
{
    return KgeoCopyPlainInto(*this, store);
}

int KpatThrmRndLand::TypeCode() const
{
    return KgeoTypePatThrmRndLand;
}

int KpatThrmRndLand::CopperPieces(Pieces& pieces) const
{
    for (auto& p : pieces)
        p.reset();
    if (spokeCount <= 0)
        return 0;
    const double a = MeetRadius();
    const double first = FirstSpokeAngle();
    const double step = SpokeStep();
    const double halfWidth = spokeWidth / 2.0;
    if (a > radius || radius <= 0)
        return RepeatPiece(pieces);   // no copper between the spokes
    // The angle between a spoke's axis and its edge at the outer circle. The bound keeps asin
    // defined: one spoke of width 101 at radius 50 passes the test above (101 >> 1 is 50) but
    // gives 50.5 / 50.
    const double outerTurn = std::asin(std::min(1.0, halfWidth / radius));
    // Runs clockwise, against the inner arc, so the closing sides follow the spoke edges.
    const KgeoArc outer(centre, radius, first + step - outerTurn, first + outerTurn, KgeoArc::Clockwise);
    if (a < inner) {
        const double innerTurn = std::asin(std::min(1.0, halfWidth / inner));
        pieces[0] = std::make_unique<KpatPolygon>(6);
        pieces[0]->AppendVertex(KgeoArc(centre, inner, first + innerTurn, first + step - innerTurn, 0));
    } else {
        const double bisector = first + step / 2;
        pieces[0] = std::make_unique<KpatPolygon>(4);
        pieces[0]->AppendPoint({KgeoRound(centre.x + a * std::cos(bisector)), KgeoRound(centre.y + a * std::sin(bisector))});
    }
    pieces[0]->AppendVertex(outer);
    return RepeatPiece(pieces);
}

int KpatThrmRndLand::SpokePolygons(Spokes& spokes) const
{
    return SpokeBars(spokes, radius);
}
