// KgeoText: the geometric model of a piece of board text (type code 7): an origin, character cell size,
// pitch, line gap, alignment, mirror state and rotation. The plain class carries no string and answers its
// box from the cell size alone; KgeoVectorText (geometry/kgeo_vector_text.h) adds the string and the font
// numbers that every text of the system has. The box is laid out in unrotated coordinates from the
// aligned origin, then mirrored and turned about the origin.
//
// Alignment: bits 0-1 horizontal (0 left, 1 centre, 2 right; 3 acts as left), bits 2-3 vertical (0 bottom,
// 4 centre, 8 top; 12 acts as bottom). `reverse` = 1 flips the sense of the horizontal offset.
// Mirror flags: bit 0 mirrored in x, bit 1 in y. Frame flags: bit 0 a frame at margin 1 around the text,
// bit 1 a frame at margin 1 + margin 2 (how the drawing modes draw them is theirs to say).
#pragma once

#include <cstdint>

#include "geometry/kgeo_figure.h"

class KgeoText : public KgeoFigure {
public:
    // The fields in declaration order (the layout data model stores them).
    std::int32_t characterWidth = 0;    // one single-byte character cell
    std::int32_t characterHeight = 0;   // one line
    std::int32_t spacing = 0;           // gap after every character: pitch = width + spacing
    std::int32_t penWidth = 0;          // stroke width; inflates the outline box by half of it
    std::int32_t lineGap = 0;           // gap between two lines
    double angle = 0.0;                 // radians, kept in [0, 2 pi)
    KgeoPoint origin{0, 0};
    std::uint8_t directionCode = 0;     // carried and copied, not interpreted here
    std::uint8_t reverse = 0;
    std::uint8_t alignment = 0;
    std::uint8_t mirrorFlags = 0;
    std::uint8_t frameFlags = 0;
    std::uint8_t reserved[3] = {0, 0, 0};   // the layout model's; never set or copied here
    std::int32_t margin1 = 0;
    std::int32_t margin2 = 0;

    KgeoText() = default;
    KgeoText(const KgeoPoint& origin, std::int32_t characterWidth, std::int32_t characterHeight,
             std::int32_t spacing, std::int32_t penWidth, std::uint8_t alignment, std::uint8_t reverse,
             std::int32_t lineGap, std::uint8_t frameFlags, std::int32_t margin1, std::int32_t margin2);
    KgeoText(const KgeoText& other);
    KgeoText& operator=(const KgeoText& other);

    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // the centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    int TypeCode() const override { return KgeoTypeText; }
    int PointCount() const override { return 1; }
    const KgeoPoint* Points() const override { return &origin; }

    // Text slots, after the figure interface.
    virtual std::int32_t Width() const;             // (width + spacing) * MaxLineChars - spacing
    virtual KgeoPoint* BoxOrigin(KgeoPoint* out) const;
    virtual int MaxLineChars() const { return 0; }

    void SetOrigin(const KgeoPoint& p) { origin = p; }
    // The lower-left corner of the text box before mirroring and rotation (divisions truncate).
    KgeoPoint AlignedOrigin(std::int32_t width, std::int32_t height) const;

protected:
    void CopyTextFields(const KgeoText& other);
};

// Byte-wise comparison of two strings as unsigned bytes: -1, 0 or 1. A null string sorts first: (null,
// null) answers 0, (null, text) minus the text's first byte, (text, null) its first byte.
int KgeoStrCompare(const char* a, const char* b);
