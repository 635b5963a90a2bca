// The packed form of the display records: their sizes, their extents against a clip box, packing into the
// shared scratch and the constructors from packed words. Doubles take two words, low word first; payloads
// follow the packed words (kgr_records.h lists the layouts).
#include <algorithm>
#include <cstring>

#include "graphics/kgr_records.h"

namespace {

// The scratch record that every Pack writes into, one per thread (lists are built on several threads at
// once): 25 words suffice for the largest record (the text).
thread_local std::int32_t gScratch[KgrPackScratchWords];

// Goes through memcpy because a double can start at an odd word, such as word 9 of an arc, where a
// 32-bit word pointer does not promise the alignment a double needs. The bytes keep the host's
// order.
void PutDouble(std::int32_t* at, double v)
{
    std::memcpy(at, &v, sizeof v);
}

// Inverse of PutDouble: copies the same eight bytes back, so a packed value returns bit for bit.
double GetDouble(const std::int32_t* at)
{
    double v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

}  // namespace

// Clears all 25 words first, so a word that a Pack leaves unset is 0 and not a leftover of the
// previous record. Each call overwrites what the last Pack on this thread returned, so those words
// must be copied out before another record is packed.
std::int32_t* KgrFigure::Scratch() const
{
    std::fill(std::begin(gScratch), std::end(gScratch), 0);
    gScratch[0] = header;
    return gScratch;
}

int KgrExtentOverlaps(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const KgrBox& clip)
{
    // An empty clip box means no clipping, but only when both sides are 0: a box with width 0 and
    // height 50 is still tested, as a vertical segment.
    if (clip.width == 0 && clip.height == 0)
        return 1;
    // Sums are taken in 64 bits, so an origin near the 32-bit limit cannot wrap, and min/max
    // accept a negative size: x 10 with width -4 gives the range 6 to 10.
    const std::int64_t cx1 = std::min<std::int64_t>(clip.x, std::int64_t{clip.x} + clip.width);
    const std::int64_t cx2 = std::max<std::int64_t>(clip.x, std::int64_t{clip.x} + clip.width);
    const std::int64_t cy1 = std::min<std::int64_t>(clip.y, std::int64_t{clip.y} + clip.height);
    const std::int64_t cy2 = std::max<std::int64_t>(clip.y, std::int64_t{clip.y} + clip.height);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Touching counts: an extent that begins at x 10 meets a clip range that ends at 10.
    return x2 >= cx1 && x1 <= cx2 && y2 >= cy1 && y1 <= cy2 ? 1 : 0;
}

// ---- Transforms and attributes ----

const std::int32_t* KgrPushTrans::Pack() const
{
    // Words 1 to 9 of this ten-word record stay 0; replay dispatches on the header and reads none
    // of them.
    return Scratch();
}

const std::int32_t* KgrPopTrans::Pack() const
{
    return Scratch();
}

const std::int32_t* KgrValueRecord::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = value;
    return w;
}

// Splits the eight lengths after the header by style: words 1-2 go to style 1, 3-5 to style 2 and
// 6-8 to style 3. Pack writes the table in the same order.
KgrDPitch::KgrDPitch(const std::int32_t* words)
{
    header = words[0];
    const std::uint32_t* w = reinterpret_cast<const std::uint32_t*>(words + 1);
    table.SetStylePattern(1, w);
    table.SetStylePattern(2, w + 2);
    table.SetStylePattern(3, w + 5);
}

const std::int32_t* KgrDPitch::Pack() const
{
    std::int32_t* w = Scratch();
    for (int i = 0; i < 8; ++i)
        w[1 + i] = static_cast<std::int32_t>(table.words[i]);
    return w;
}

// ---- Figures ----

int KgrDot::Overlaps(const KgrBox& clip) const
{
    return KgrExtentOverlaps(x, y, x, y, clip);
}

const std::int32_t* KgrDot::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = x;
    w[2] = y;
    return w;
}

KgrLine::KgrLine(const std::int32_t* words) : x1(words[1]), y1(words[2]), x2(words[3]), y2(words[4])
{
    header = words[0];
}

int KgrLine::Overlaps(const KgrBox& clip) const
{
    return KgrExtentOverlaps(x1, y1, x2, y2, clip);
}

const std::int32_t* KgrLine::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = x1;
    w[2] = y1;
    w[3] = x2;
    w[4] = y2;
    return w;
}

KgrBox::KgrBox(const std::int32_t* words) : x(words[1]), y(words[2]), width(words[3]), height(words[4])
{
    header = words[0];
}

int KgrBox::Overlaps(const KgrBox& clip) const
{
    // Widened before adding, so x 2147483000 with width 1000 ends at 2147484000 and does not wrap.
    // A negative width or height gives reversed ends, which the shared test sorts.
    return KgrExtentOverlaps(x, y, std::int64_t{x} + width, std::int64_t{y} + height, clip);
}

const std::int32_t* KgrBox::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = x;
    w[2] = y;
    w[3] = width;
    w[4] = height;
    return w;
}

KgrCircle::KgrCircle(const std::int32_t* words) : cx(words[1]), cy(words[2]), radius(words[3])
{
    header = words[0];
}

int KgrCircle::Overlaps(const KgrBox& clip) const
{
    // Widened before the sign change, since the smallest 32-bit value has no positive counterpart
    // in 32 bits. A centre of 100 with radius -30 covers 70 to 130.
    const std::int64_t r = radius < 0 ? -std::int64_t{radius} : radius;
    return KgrExtentOverlaps(cx - r, cy - r, cx + r, cy + r, clip);
}

const std::int32_t* KgrCircle::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = cx;
    w[2] = cy;
    w[3] = radius;
    return w;
}

// The circle part comes from the base's default constructor, so its members and the header are
// assigned in the body, replacing the defaults. The four doubles take words 9 to 16, two each,
// which makes up the 17 words of Size.
KgrArc::KgrArc(const std::int32_t* words)
    : boxX1(words[4]), boxY1(words[5]), boxX2(words[6]), boxY2(words[7]), fullCircle(words[8]),
      startX(GetDouble(words + 9)), startY(GetDouble(words + 11)), endX(GetDouble(words + 13)),
      endY(GetDouble(words + 15))
{
    header = words[0];
    cx = words[1];
    cy = words[2];
    radius = words[3];
}

int KgrArc::Overlaps(const KgrBox& clip) const
{
    // Tests the stored box and not centre and radius, so a short arc is not kept for the rest of
    // its circle. The box must therefore be set before the record is tested against a clip.
    return KgrExtentOverlaps(boxX1, boxY1, boxX2, boxY2, clip);
}

const std::int32_t* KgrArc::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = cx;
    w[2] = cy;
    w[3] = radius;
    w[4] = boxX1;
    w[5] = boxY1;
    w[6] = boxX2;
    w[7] = boxY2;
    w[8] = fullCircle;
    PutDouble(w + 9, startX);
    PutDouble(w + 11, startY);
    PutDouble(w + 13, endX);
    PutDouble(w + 15, endY);
    return w;
}

KgrDonut::KgrDonut(const std::int32_t* words) : KgrCircle(words), inner(words[4]) {}

const std::int32_t* KgrDonut::Pack() const
{
    // The base Pack has already cleared the scratch and written this record's own header and
    // circle words. Only the inner radius is added; calling Scratch again here would wipe them.
    // The const_cast is valid because the scratch itself is not const.
    std::int32_t* w = const_cast<std::int32_t*>(KgrCircle::Pack());
    w[4] = inner;
    return w;
}

KgrOblong::KgrOblong(const std::int32_t* words) : KgrLine(words), halfWidth(words[5]) {}

int KgrOblong::Overlaps(const KgrBox& clip) const
{
    const std::int64_t h = halfWidth < 0 ? -std::int64_t{halfWidth} : halfWidth;
    // Grows the centre line's box by the half width on all sides: a line from (0, 0) to (100, 0)
    // with half width 10 covers -10 to 110 by -10 to 10. At a slanted line's corners this is
    // larger than the shape, so a record may pass the test without being visible.
    return KgrExtentOverlaps(std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + h, std::max(y1, y2) + h,
                             clip);
}

const std::int32_t* KgrOblong::Pack() const
{
    std::int32_t* w = const_cast<std::int32_t*>(KgrLine::Pack());
    w[5] = halfWidth;
    return w;
}

// The angle sits in words 6 and 7; word 5 is not read, and Pack leaves it 0. Both sides must keep
// this gap.
KgrRectangle::KgrRectangle(const std::int32_t* words)
    : cx(words[1]), cy(words[2]), width(words[3]), height(words[4]), angle(GetDouble(words + 6))
{
    header = words[0];
}

const std::int32_t* KgrRectangle::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = cx;
    w[2] = cy;
    w[3] = width;
    w[4] = height;
    PutDouble(w + 6, angle);
    return w;
}

// ---- Point lists ----

KgrPolyPoints::KgrPolyPoints(const std::int32_t* words)
    : count(std::max(words[1], 0)), boxX1(words[2]), boxY1(words[3]), boxX2(words[4]), boxY2(words[5]),
      packed_(reinterpret_cast<const KgeoPoint*>(words + 6))
{
    // Guards both the cast of the words to points and the two words a point that PayloadWords
    // reports.
    static_assert(sizeof(KgeoPoint) == 2 * sizeof(std::int32_t), "a point is two words");
    header = words[0];
}

int KgrPolyPoints::Overlaps(const KgrBox& clip) const
{
    return KgrExtentOverlaps(boxX1, boxY1, boxX2, boxY2, clip);
}

const std::int32_t* KgrPolyPoints::Pack() const
{
    std::int32_t* w = Scratch();
    w[1] = count;
    w[2] = boxX1;
    w[3] = boxY1;
    w[4] = boxX2;
    w[5] = boxY2;
    return w;
}

void KgrPolyPoints::CopyPayload(std::int32_t* out) const
{
    // An empty list may have a null point pointer, which memcpy must not be given even for zero
    // bytes. The target needs PayloadWords() words: 3 points take 6.
    if (count > 0)
        std::memcpy(out, Points(), sizeof(KgeoPoint) * static_cast<std::size_t>(count));
}

// ---- Text ----

KgrText::KgrText(const std::int32_t* words)
    : length(std::max(words[1], 0)), boxX1(words[2]), boxY1(words[3]), boxX2(words[4]), boxY2(words[5]),
      originX(words[6]), originY(words[7]), charWidth(words[8]), charHeight(words[9]), spacing(words[10]),
      mirror(words[11]), angle(words[12]), lineGap(words[13]), penWidth(words[14]), alignedX(words[15]),
      alignedY(words[16]), boxWidth(words[17]), boxHeight(words[18]), frame1(words[19]), frame2(words[20]),
      margin1(words[21]), margin2(words[22]), fontNumber(words[23]), wideFontNumber(words[24]),
      packed_(reinterpret_cast<const char*>(words + 25))
{
    header = words[0];
}

int KgrText::Overlaps(const KgrBox& clip) const
{
    return KgrExtentOverlaps(boxX1, boxY1, boxX2, boxY2, clip);
}

const std::int32_t* KgrText::Pack() const
{
    std::int32_t* w = Scratch();
    // These 24 fields and the header fill the 25-word scratch completely. Another field would need
    // a larger scratch and Size, and a matching change in the constructor from words.
    const std::int32_t fields[24] = {length,   boxX1,    boxY1,    boxX2,      boxY2,     originX,   originY,   charWidth,
                                     charHeight, spacing, mirror,   angle,      lineGap,   penWidth,  alignedX,  alignedY,
                                     boxWidth,  boxHeight, frame1, frame2,      margin1,   margin2,   fontNumber, wideFontNumber};
    std::copy(std::begin(fields), std::end(fields), w + 1);
    return w;
}

void KgrText::CopyPayload(std::int32_t* out) const
{
    // The word count leaves room for at least one zero byte: length 3 takes 1 word, length 4 takes
    // 2, length 5 takes 2 with three zero bytes at the end. Clearing before the copy supplies the
    // terminator and the padding.
    const int words = PayloadWords();
    std::memset(out, 0, sizeof(std::int32_t) * static_cast<std::size_t>(words));
    std::memcpy(out, String(), static_cast<std::size_t>(length));
}
