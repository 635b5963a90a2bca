// KpatThermalLand (type code 34): the copper ring that joins a pad to a plane through narrow spokes (a
// thermal relief). The donut part is the ring (centre, outer radius R, inner radius r); the spokes are
// `spokeCount` bars of width `spokeWidth` from the centre outwards, the first along spokeAngle * 45
// degrees and the others evenly spaced. Two lands derive from it: the round land (KpatThrmRndLand, copper
// bounded by the circles of R and r) and the square land (KpatThrmSqrLand, by the squares of sides 2R and
// 2r). Each builds two outlines on demand: the copper pieces between the spokes and the spoke bars;
// containment and distances are answered through the copper pieces.
//
// Spoke counts: at most KpatThermalMaxSpokes (the pieces are kept in arrays of that size); a count read
// from design data is bound to 0..8 (BoundSpokeCount). A land with no spokes has no pieces.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_polygon.h"

class KpatPolygon;

inline constexpr int KpatThermalMaxSpokes = 8;

class KpatThermalLand : public KgeoDonut {
public:
    std::int16_t spokeAngle = 0;    // direction of the first spoke in steps of 45 degrees
    std::int16_t spokeCount = 4;    // evenly spaced spokes, 0..KpatThermalMaxSpokes
    std::int32_t spokeWidth = 0;

    // The copper pieces between the spokes: one polygon per gap (null where none exists).
    using Pieces = std::array<std::unique_ptr<KpatPolygon>, KpatThermalMaxSpokes>;
    // The spoke bars: one four-point polygon per spoke.
    using Spokes = std::array<KgeoPolygon, KpatThermalMaxSpokes>;

    KpatThermalLand() = default;
    KpatThermalLand(const KpatThermalLand&) = default;
    KpatThermalLand& operator=(const KpatThermalLand&) = default;
    ~KpatThermalLand() override;

    // Figure operations (kpat_thermal_land.cpp): the transforms of the donut (the spoke angle stays);
    // Transform and Scale scale the spoke width too. Containment and distances through the copper pieces
    // (a land without spokes: through its whole ring).
    void Transform(const KgeoAffine& t) override;
    int Scale(double factor, const KgeoPoint& c) override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int IsDegenerate() const override { return 1; }
    int TypeCode() const override;
    int PointCount() const override { return 1; }
    const KgeoPoint* Points() const override { return &centre; }

    // The slots after the figure interface: the pieces (the number written answered), the spoke bars
    // (the number written answered) and the kind (1 round, 0 square).
    virtual int CopperPieces(Pieces& pieces) const = 0;
    virtual int SpokePolygons(Spokes& spokes) const = 0;
    virtual int IsRound() const = 0;

    // 0 when the donut values and the three spoke members are equal; 1 otherwise.
    int Differs(const KpatThermalLand& other) const;
    // A stored spoke count bound to 0..KpatThermalMaxSpokes (negative counts become 0).
    static std::int16_t BoundSpokeCount(std::int32_t stored);

    // The spoke geometry: A = spokeAngle * 45 degrees (the product in 16 bits) in radians, the angle
    // between spokes, and the radius at which the edges of neighbouring spokes meet on the bisector of
    // their gap ((w / 2) / sin(pi / n); w >> 1 for one spoke).
    double FirstSpokeAngle() const;
    double SpokeStep() const;
    double MeetRadius() const;

protected:
    void CopySpokes(const KpatThermalLand& other);
    // The spoke bars of spokes of the given length from the centre.
    int SpokeBars(Spokes& spokes, double length) const;
    // Pieces 1 .. n - 1 as copies of piece 0 turned by k steps about the centre; answers n.
    int RepeatPiece(Pieces& pieces) const;

public:
    // The whole ring (the copper of a land without spokes) as a figure: the donut for the round land.
    virtual std::unique_ptr<KgeoFigure> Ring() const;
};
