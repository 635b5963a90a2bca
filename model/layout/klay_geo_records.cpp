// Stored geometry value records of the plain figures: see klay_geo_records.h.
#include "model/layout/klay_geo_records.h"

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_string.h"
#include "objectdb/pk_archive.h"

#include <string>

namespace {

// Streams plain figures as big-endian numbers, through paired write and read functions that visit
// the same fields in the same order. Larger records are built from smaller ones: circles, oblongs
// and rectangles start with points, a donut extends a circle, and vector text extends the text
// attributes. No tag separates the parts, so a field added, dropped or moved on one side alone
// shifts the reading of everything after it. Readers fill the caller's figure in place, and the 1
// they return is a constant, not a measure of success.
std::int32_t ReadI32(PkArchive& archive)
{
    return archive.ReadBe<std::int32_t>();
}

}  // namespace

int KlayWritePoint(PkArchive& archive, const KgeoPoint& point)
{
    archive.WriteBe<std::int32_t>(point.x);
    archive.WriteBe<std::int32_t>(point.y);
    return 1;
}

int KlayReadPoint(PkArchive& archive, KgeoPoint& point)
{
    point.x = ReadI32(archive);
    point.y = ReadI32(archive);
    return 1;
}

int KlayWriteDot(PkArchive& archive, const KgeoDot& dot)
{
    return KlayWritePoint(archive, dot.position);
}

int KlayReadDot(PkArchive& archive, KgeoDot& dot)
{
    return KlayReadPoint(archive, dot.position);
}

int KlayWriteBox(PkArchive& archive, const KgeoBox& box)
{
    // Corners go out in index order as they stand; nothing here sorts them into minimum and
    // maximum.
    KlayWritePoint(archive, box.corner[0]);
    return KlayWritePoint(archive, box.corner[1]);
}

int KlayReadBox(PkArchive& archive, KgeoBox& box)
{
    KlayReadPoint(archive, box.corner[0]);
    return KlayReadPoint(archive, box.corner[1]);
}

int KlayWriteCircle(PkArchive& archive, const KgeoCircle& circle)
{
    KlayWritePoint(archive, circle.centre);
    archive.WriteBe<std::int32_t>(circle.radius);
    return 1;
}

int KlayReadCircle(PkArchive& archive, KgeoCircle& circle)
{
    KlayReadPoint(archive, circle.centre);
    circle.radius = ReadI32(archive);
    return 1;
}

int KlayWriteDonut(PkArchive& archive, const KgeoDonut& donut)
{
    // The donut is passed as its circle part, so centre and outer radius take bytes 0 to 11 and
    // the inner radius bytes 12 to 15.
    KlayWriteCircle(archive, donut);
    archive.WriteBe<std::int32_t>(donut.inner);
    return 1;
}

int KlayReadDonut(PkArchive& archive, KgeoDonut& donut)
{
    KlayReadCircle(archive, donut);
    donut.inner = ReadI32(archive);
    return 1;
}

int KlayWriteOblong(PkArchive& archive, const KgeoOblong& oblong)
{
    KlayWritePoint(archive, oblong.start);
    KlayWritePoint(archive, oblong.end);
    archive.WriteBe<std::int32_t>(oblong.width);
    return 1;
}

int KlayReadOblong(PkArchive& archive, KgeoOblong& oblong)
{
    KlayReadPoint(archive, oblong.start);
    KlayReadPoint(archive, oblong.end);
    oblong.width = ReadI32(archive);
    return 1;
}

int KlayWriteRectangle(PkArchive& archive, const KgeoRectangle& rectangle)
{
    KlayWritePoint(archive, rectangle.centre);
    archive.WriteBe<std::int32_t>(rectangle.width);
    archive.WriteBe<std::int32_t>(rectangle.height);
    // Centre, width and height fill 16 bytes; these four put the angle at offset 20 and bring the
    // record to 28.
    archive.WriteBe<std::int32_t>(0);   // padding
    archive.WriteBe<double>(rectangle.angle);
    return 1;
}

int KlayReadRectangle(PkArchive& archive, KgeoRectangle& rectangle)
{
    KlayReadPoint(archive, rectangle.centre);
    rectangle.width = ReadI32(archive);
    rectangle.height = ReadI32(archive);
    // The value is dropped, but its four bytes must be consumed, or the angle would be assembled
    // from the padding and its own first half.
    ReadI32(archive);   // padding
    rectangle.angle = archive.ReadBe<double>();
    return 1;
}

int KlayWriteOval(PkArchive& archive, const KgeoOval& oval)
{
    return KlayWriteRectangle(archive, oval);
}

int KlayReadOval(PkArchive& archive, KgeoOval& oval)
{
    return KlayReadRectangle(archive, oval);
}

int KlayWriteTextAttr(PkArchive& archive, const KgeoText& text)
{
    // The list fixes the stored order: five metrics take 20 bytes, so the angle begins at 20 and
    // the origin at 28.
    for (std::int32_t metric : {text.characterWidth, text.characterHeight, text.spacing, text.penWidth, text.lineGap})
        archive.WriteBe<std::int32_t>(metric);
    archive.WriteBe<double>(text.angle);
    KlayWritePoint(archive, text.origin);
    // Eight single bytes cover offsets 36 to 43, the reserved ones included, so the margins start
    // at 44 and the record ends at 52.
    for (std::uint8_t byte : {text.directionCode, text.reverse, text.alignment, text.mirrorFlags, text.frameFlags,
                              text.reserved[0], text.reserved[1], text.reserved[2]})
        archive.WriteBe<std::uint8_t>(byte);
    archive.WriteBe<std::int32_t>(text.margin1);
    archive.WriteBe<std::int32_t>(text.margin2);
    return 1;
}

int KlayReadTextAttr(PkArchive& archive, KgeoText& text)
{
    // Pointers are listed because the loop stores into the figure; a list of values would hold
    // only copies. The order must match KlayWriteTextAttr.
    for (std::int32_t* metric : {&text.characterWidth, &text.characterHeight, &text.spacing, &text.penWidth, &text.lineGap})
        *metric = ReadI32(archive);
    text.angle = archive.ReadBe<double>();
    KlayReadPoint(archive, text.origin);
    for (std::uint8_t* byte : {&text.directionCode, &text.reverse, &text.alignment, &text.mirrorFlags, &text.frameFlags,
                               &text.reserved[0], &text.reserved[1], &text.reserved[2]})
        *byte = archive.ReadBe<std::uint8_t>();
    text.margin1 = ReadI32(archive);
    text.margin2 = ReadI32(archive);
    return 1;
}

int KlayWriteText(PkArchive& archive, const KgeoVectorText& text)
{
    KlayWriteTextAttr(archive, text);
    archive.WriteBe<std::uint16_t>(text.fontNumber);
    archive.WriteBe<std::uint16_t>(text.wideFontNumber);
    KlayWriteRecordString(archive, text.String());
    return 1;
}

int KlayReadText(PkArchive& archive, KgeoVectorText& text)
{
    KlayReadTextAttr(archive, text);
    text.fontNumber = archive.ReadBe<std::uint16_t>();
    text.wideFontNumber = archive.ReadBe<std::uint16_t>();
    // The string goes through the figure's own hooks, so it lives where the figure keeps its storage.
    const std::uint32_t length = archive.ReadCount(1);
    // The record carries no terminator; std::string keeps one behind the bytes, so c_str() below
    // yields a terminated string.
    std::string bytes(length, '\0');
    if (length > 0)
        archive.Read(bytes.data(), length);
    // A stored length of 0 is passed on as null, not as a pointer to an empty string.
    text.SetString(length > 0 ? bytes.c_str() : nullptr);
    return 1;
}
