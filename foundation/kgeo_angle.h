// KgeoAngle: an angle in radians held as one double, with the comparisons of the figure code. Two angles
// are equal when they differ by at most 0.01 degree (KgeoAngleTolerance); arcs, affine transforms and the
// polygonising of arcs decide "same angle" with it.
#pragma once

inline constexpr double KgeoAngleTolerance = 0.00017453292519943296;   // 0.01 degree = pi / 18000

class KgeoAngle {
public:
    KgeoAngle() = default;
    explicit KgeoAngle(double radians) : value_(radians) {}

    double Value() const { return value_; }

    double Plus(double v) const { return value_ + v; }     // not normalised
    double Minus(double v) const { return value_ - v; }
    double Times(double factor) const { return value_ * factor; }

    // Brings the angle into [min(a, b), max(a, b)) by whole turns of 2 pi. Answers 1, or 0 and leaves the
    // angle unchanged when the range cannot hold it (a range narrower than a turn, or a non-finite angle).
    int NormalizeInto(double a, double b);
    int Normalize();    // NormalizeInto(0, 2 pi)

    int IsEqual(double v) const;      // |angle - v| <= tolerance
    int IsNotEqual(double v) const;   // |angle - v| > tolerance
    int IsLess(double v) const;       // angle - v < -tolerance
    int IsGreater(double v) const;    // angle - v > tolerance
    int IsNotLess(double v) const;    // angle - v >= -tolerance

private:
    double value_ = 0.0;
};
