// The plain text figure: alignment of the text box, transforms of the text's cell sizes, mirror state
// and angle, and its box from the cell size alone.
#include "geometry/kgeo_text.h"

#include <algorithm>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"

namespace {

// Bits of mirrorFlags. Both together make 3, the value Transform tests for.
constexpr std::uint8_t kMirrorX = 1;
constexpr std::uint8_t kMirrorY = 2;

// Keeps the angle from growing as transforms follow one another.
double normalized(double angle)
{
    KgeoAngle a(angle);
    a.Normalize();
    return a.Value();
}

std::int32_t scaled(std::int32_t value, double factor)
{
    return KgeoRound(value * factor);
}

// The height of the one line a plain text's box has: the cell height plus the gap, saturated.
std::int32_t lineHeight(const KgeoText& text)
{
    return KgeoClamp32(std::int64_t{text.characterHeight} + text.lineGap);
}

}  // namespace

KgeoText::KgeoText(const KgeoPoint& origin, std::int32_t characterWidth, std::int32_t characterHeight,
                   std::int32_t spacing, std::int32_t penWidth, std::uint8_t alignment, std::uint8_t reverse,
                   std::int32_t lineGap, std::uint8_t frameFlags, std::int32_t margin1, std::int32_t margin2)
    : characterWidth(characterWidth), characterHeight(characterHeight), spacing(spacing), penWidth(penWidth),
      lineGap(lineGap), origin(origin), reverse(reverse), alignment(alignment), frameFlags(frameFlags),
      margin1(margin1), margin2(margin2)
{
}

KgeoText::KgeoText(const KgeoText& other) : KgeoFigure(other)
{
    CopyTextFields(other);
}

KgeoText& KgeoText::operator=(const KgeoText& other)
{
    if (this != &other)
        CopyTextFields(other);
    return *this;
}

// Shared by the copy constructor and the assignment. A new field has to be added here too, or both
// would silently leave it behind.
void KgeoText::CopyTextFields(const KgeoText& other)
{
    characterWidth = other.characterWidth;
    characterHeight = other.characterHeight;
    spacing = other.spacing;
    penWidth = other.penWidth;
    lineGap = other.lineGap;
    angle = other.angle;
    origin = other.origin;
    directionCode = other.directionCode;
    reverse = other.reverse;
    alignment = other.alignment;
    mirrorFlags = other.mirrorFlags;
    frameFlags = other.frameFlags;
    margin1 = other.margin1;
    margin2 = other.margin2;
}

int KgeoText::Rotate(double by, const KgeoPoint& centre)
{
    angle = normalized(angle + by);
    KgeoRotatePoints(&origin, 1, by, centre);
    return 1;
}

void KgeoText::Transform(const KgeoAffine& t)
{
    origin = t.Apply(origin);
    for (std::int32_t* length : {&characterWidth, &characterHeight, &spacing, &penWidth, &lineGap, &margin1})
        *length = t.ScaleLength(*length);
    const int flags = t.MirrorFlags(mirrorFlags);
    // The bits that differ are the mirrorings this record adds. None or both keep the sense of
    // rotation, so the angles add up; a single one reverses it, so the sum changes sign. Text at
    // 30 degrees under a record of 10 becomes 40, or -40 with one flip.
    const int flipped = flags ^ mirrorFlags;
    angle = normalized((flipped == 0 || flipped == 3) ? t.Angle() + angle : -angle - t.Angle());
    // Stored only now, because the comparison above needs the old flags.
    mirrorFlags = static_cast<std::uint8_t>(flags);
}

int KgeoText::MirrorPoint(const KgeoPoint& c)
{
    // The half turn is recorded in the two flags and the angle stays, unlike KgeoRectangle, which
    // adds it to the angle.
    mirrorFlags ^= kMirrorX | kMirrorY;
    return KgeoFigure::MirrorPoint(c);
}

int KgeoText::MirrorX(const KgeoPoint& c)
{
    // The bit is toggled, not set, so mirroring twice restores the text. A single mirroring also
    // reverses the sense of rotation, hence the negated angle.
    mirrorFlags ^= kMirrorX;
    if (angle != 0)
        angle = normalized(-angle);
    return KgeoFigure::MirrorX(c);
}

int KgeoText::MirrorY(const KgeoPoint& c)
{
    mirrorFlags ^= kMirrorY;
    if (angle != 0)
        angle = normalized(-angle);
    return KgeoFigure::MirrorY(c);
}

int KgeoText::Scale(double factor, const KgeoPoint& centre)
{
    for (std::int32_t* length : {&characterWidth, &characterHeight, &spacing, &lineGap, &margin1})
        *length = scaled(*length, factor);
    return KgeoFigure::Scale(factor, centre);
}

// Answers the corner from which the unturned box extends by width and height. Bits 0x03 of the
// alignment choose the horizontal shift (1 half the width, 2 all of it) and bits 0x0c the vertical
// one (4 half the height, 8 all of it); other values shift nothing. With origin (100,50), a 60 by
// 20 box and alignment 5, the shifts are -30 and -10 and the corner is (70,40).
KgeoPoint KgeoText::AlignedOrigin(std::int32_t width, std::int32_t height) const
{
    // The offsets are negated in 64 bits (a height or width of INT32_MIN has no 32-bit negation); the
    // moved origin saturates.
    const int vertical = alignment & 0x0c;
    const std::int64_t h = height;
    const std::int64_t dy = vertical == 4 ? -(h / 2) : (vertical == 8 ? -h : 0);
    // Reversed text counts its width the other way, so the horizontal shift changes sign: in the
    // same example x becomes 130.
    const std::int64_t w = reverse == 1 ? -std::int64_t{width} : width;
    const int horizontal = alignment & 0x03;
    const std::int64_t dx = horizontal == 1 ? -(w / 2) : (horizontal == 2 ? -w : 0);
    return {KgeoClamp32(origin.x + dx), KgeoClamp32(origin.y + dy)};
}

std::int32_t KgeoText::Width() const
{
    // Each character takes a cell and a spacing, except that no spacing follows the last: 5
    // characters of width 10 with spacing 2 give 12 * 5 - 2 = 58. The sum is formed in 64 bits and
    // saturated.
    return KgeoClamp32((std::int64_t(characterWidth) + spacing) * MaxLineChars() - spacing);
}

KgeoPoint* KgeoText::BoxOrigin(KgeoPoint* out) const
{
    const KgeoPoint corner = AlignedOrigin(Width(), lineHeight(*this));
    // Only the offset from the origin is turned, because the origin is the fixed point of the
    // text's rotation.
    KgeoPoint v = corner - origin;
    v.Rotate(angle);
    *out = origin + v;
    return out;
}

KgeoBoxRep* KgeoText::BoundingBox(KgeoBoxRep* out) const
{
    const std::int32_t height = lineHeight(*this);
    const KgeoPoint c = AlignedOrigin(Width(), height);
    KgeoBoxRep box;
    box.SetCoords(c.x, c.y, KgeoClamp32(std::int64_t(c.x) + Width()), KgeoClamp32(std::int64_t(c.y) + height));
    if (angle != 0) {
        KgeoPoint corners[4];
        box.Corners(corners);
        // The turn is about the text's origin, not the box corner, so the alignment shift turns
        // along with the box.
        KgeoRotatePoints(corners, 4, angle, origin);
        // Starts afresh from one turned corner; otherwise the unturned box would remain part of
        // the result.
        box.SetCorners(corners[0], corners[0]);
        for (const KgeoPoint& p : corners)
            box.IncludePoint(p);
    }
    *out = box;
    return out;
}

KgeoPoint* KgeoText::ReferencePoint(KgeoPoint* out) const
{
    // The reference point is the middle of the bounding box, not the origin, so it changes with
    // the text's size and alignment.
    KgeoBoxRep box;
    BoundingBox(&box);
    *out = box.Centre();
    return out;
}

int KgeoStrCompare(const char* a, const char* b)
{
    if (!a || !b) {
        // Two nulls are equal. Against a null, the first byte of the other string decides, so null
        // also equals an empty string, while "abc" against null gives 97 and the reverse -97.
        // Callers should rely on the sign only.
        if (a == b)
            return 0;
        return a ? static_cast<unsigned char>(a[0]) : -static_cast<int>(static_cast<unsigned char>(b[0]));
    }
    for (;; ++a, ++b) {
        // Bytes are compared unsigned, so those from 0x80 up sort after ASCII whatever the sign of
        // char. A shorter string sorts first, since its terminator 0 is below any other byte: "ab"
        // against "abc" gives -1.
        const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}
