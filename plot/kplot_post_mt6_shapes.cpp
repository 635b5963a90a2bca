// The MT6400 records of board shapes, texts and dimensions: the figure conversion hands these figures,
// scaled to plot units, whole to the post, and each record keeps the figure's own parameters.
//
//   id  figure                payload
//   4   (layer number)        the layer number (length 4)
//   26  (font files)          p, the p bytes of the font path after the local root, q, the q bytes of the
//                             wide font path's (lengths 32-bit)
//   44  square hole           centre x, y, angle (float, radians), width, height, corner radius
//   45  square thermal land   centre x, y, outer radius, inner radius, spoke angle (16-bit, degrees),
//   46  round thermal land    spoke count (16-bit), spoke width
//   47  board rectangle       centre x, y, angle (float), width, height, pen width, painting width,
//                             painting angle (float)
//   52  dimension             flag word, second word, text part (or leader part, text part, arrow),
//                             two assist arrows (24 bytes each) or two arrows (14 bytes each)
//   53  leader text           leader part, text part, arrow
//   71  surface               w windows, painting width, painting angle (float), n, pen width, n vertices,
//                             then per window from the last to the first: k, its width, k vertices
//   72  mesh plane            see WriteMeshPlane
//   74  vector text           box origin x, y, width, height, spacing, pen width, line gap, angle (float,
//                             radians), margins 1 and 2, string length n, font, wide font (16-bit each),
//                             text flags (16-bit), the n bytes
//
// The text part of a dimension text (50 bytes and the texts): origin x, y (the block's lower-left origin),
// flags (16-bit), angle (float, radians), width, height, spacing, tolerance width, tolerance height,
// tolerance spacing, font, wide font (16-bit each), then header, string, tolerance and tailer, each as a
// 16-bit length and its bytes. An arrow (14 bytes): tip x, y, length, style (16-bit). An assist arrow (24
// bytes): foot x, y, tip x, y, length, flag bit 0 (16-bit), style (16-bit). The leader part (20 bytes):
// circle leader, arrow extension (16-bit each), first point x, y, second point x, y.
#include "plot/kplot_post_mt6.h"

#include "foundation/k_config.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "plot/kplot_bytes.h"

#include <cstring>
#include <string>

namespace {

enum : std::int32_t {
    kLayerNumber = 4,
    kFontNames = 26,
    kSquareHole = 44,
    kSquareThermal = 45,
    kRoundThermal = 46,
    kRectangle = 47,
    kDimension = 52,
    kLeaderText = 53,
    kSurface = 71,
    kMeshPlane = 72,
    kVectorText = 74,
};

constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

float Degrees(double radians)
{
    return static_cast<float>(radians * kDegreesPerRadian);
}

// A text after its 16-bit length; longer texts are cut at 65535 bytes.
void PutText16(KplotBytes& out, const char* text)
{
    std::size_t n = text != nullptr ? std::strlen(text) : 0;
    if (n > 0xffff)
        n = 0xffff;
    out.Put16(static_cast<std::uint16_t>(n)).PutRaw(text, n);
}

void PutText16(KplotBytes& out, const KString& text)
{
    PutText16(out, text.Text());
}

// The outline of a surface and its windows, the last window first.
void PutOutlineAndWindows(KplotBytes& out, const KpatSurface& surface)
{
    out.PutInt(surface.VertexCount()).PutInt(surface.penWidth);
    KplotPutVertices(out, surface.Records(), surface.VertexCount());
    const KRing* last = surface.Last();
    if (last == nullptr)
        return;
    const KRing* ring = last;
    do {
        const auto* window = static_cast<const KpatWindow*>(ring);
        out.PutInt(window->VertexCount()).PutInt(window->penWidth);
        KplotPutVertices(out, window->Records(), window->VertexCount());
        ring = ring->Prev();
    } while (ring != last);
}

void PutGrid(KplotBytes& out, const KpatMeshGrid& grid, const KgeoPoint& origin)
{
    out.PutInt(origin.x).PutInt(origin.y);
    out.PutInt(grid.pitch).PutInt(grid.diameter).PutInt(grid.clearance);
}

void PutTextPart(KplotBytes& out, const KpatDimText& source)
{
    // The block's origin written for origin mode 0 (its lower left), the texts where they stand.
    KpatDimText text(source);
    text.originMode = 0;
    const KgeoPoint origin = text.Origin();
    std::uint16_t flags = static_cast<std::uint16_t>(text.ExtraAttribute() | text.word * 4);
    if (text.main.mirrorFlags & 1)
        flags |= 0x20;
    if (text.main.mirrorFlags & 2)
        flags |= 0x40;
    if (text.HasTolerance())
        flags |= 0x80;
    out.PutInt(origin.x).PutInt(origin.y).Put16(flags).PutFloat(static_cast<float>(text.main.angle));
    out.PutInt(text.main.characterWidth).PutInt(text.main.characterHeight).PutInt(text.main.spacing);
    out.PutInt(text.ToleranceTextWidth()).PutInt(text.tolerance.characterHeight).PutInt(text.ToleranceTextSpacing());
    out.Put16(text.main.fontNumber).Put16(text.main.wideFontNumber);
    PutText16(out, text.Header());
    PutText16(out, text.String());
    PutText16(out, text.ToleranceText());
    PutText16(out, text.Tailer());
}

void PutArrow(KplotBytes& out, const KpatDimArrow& arrow)
{
    out.PutInt(arrow.tip.x).PutInt(arrow.tip.y).PutInt(arrow.length).Put16(static_cast<std::uint16_t>(arrow.style));
}

void PutAssistArrow(KplotBytes& out, const KpatDimAstArrow& arrow)
{
    out.PutInt(arrow.foot.x).PutInt(arrow.foot.y).PutInt(arrow.tip.x).PutInt(arrow.tip.y).PutInt(arrow.length);
    out.Put16(static_cast<std::uint16_t>(arrow.flags & 1)).Put16(static_cast<std::uint16_t>(arrow.style));
}

void PutLeaderPart(KplotBytes& out, const KpatDimLeaderText& text)
{
    out.Put16(static_cast<std::uint16_t>(text.circleLeader)).Put16(static_cast<std::uint16_t>(text.arrowExtension));
    out.PutInt(text.firstPoint.x).PutInt(text.firstPoint.y).PutInt(text.secondPoint.x).PutInt(text.secondPoint.y);
}

std::string Slashed(std::string text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

} // namespace

int KplotPostMT6::WriteLayerNumber(std::int32_t layer)
{
    return IntRecord(kLayerNumber, layer);
}

int KplotPostMT6::WriteFontNames(const char* fontPath, const char* wideFontPath)
{
    const char* root = KGetConfigVar("KLOCALROOT");
    if (root == nullptr || root[0] == '\0' || fontPath == nullptr || wideFontPath == nullptr)
        return 0;
    const std::string prefix = Slashed(std::string(root) + "/ksys");
    const std::string font = Slashed(fontPath);
    const std::string wide = Slashed(wideFontPath);
    const std::size_t at = font.find(prefix);
    const std::size_t wideAt = wide.find(prefix);
    if (at == std::string::npos || wideAt == std::string::npos)
        return 0;
    const std::string tail = font.substr(at + prefix.size());
    const std::string wideTail = wide.substr(wideAt + prefix.size());
    KplotBytes payload;
    payload.PutInt(static_cast<std::int32_t>(tail.size())).PutRaw(tail.data(), tail.size());
    payload.PutInt(static_cast<std::int32_t>(wideTail.size())).PutRaw(wideTail.data(), wideTail.size());
    return Record(kFontNames, payload);
}

int KplotPostMT6::WriteSquareHole(const KpatSquareHole& hole)
{
    KplotBytes payload;
    payload.PutInt(hole.centre.x).PutInt(hole.centre.y).PutFloat(static_cast<float>(hole.Angle()));
    payload.PutInt(hole.width).PutInt(hole.height).PutInt(hole.cornerRadius);
    return Record(kSquareHole, payload);
}

int KplotPostMT6::WriteThermalLand(const KpatThermalLand& land)
{
    const int code = land.TypeCode();
    if (code != KgeoTypePatThrmRndLand && code != KgeoTypePatThrmSqrLand)
        return 0;
    KplotBytes payload;
    payload.PutInt(land.centre.x).PutInt(land.centre.y).PutInt(land.radius).PutInt(land.inner);
    payload.Put16(static_cast<std::uint16_t>(land.spokeAngle * 45)).Put16(static_cast<std::uint16_t>(land.spokeCount));
    payload.PutInt(land.spokeWidth);
    return Record(code == KgeoTypePatThrmRndLand ? kRoundThermal : kSquareThermal, payload);
}

int KplotPostMT6::WriteRectangle(const KpatRectangle& rectangle)
{
    KplotBytes payload;
    payload.PutInt(rectangle.centre.x).PutInt(rectangle.centre.y).PutFloat(Degrees(rectangle.angle));
    payload.PutInt(rectangle.width).PutInt(rectangle.height).PutInt(rectangle.penWidth).PutInt(rectangle.paintWidth);
    payload.PutFloat(Degrees(rectangle.PaintAngle()));
    return Record(kRectangle, payload);
}

int KplotPostMT6::WriteSurface(const KpatSurface& surface)
{
    KplotBytes payload;
    payload.PutInt(surface.WindowCount()).PutInt(surface.paintWidth).PutFloat(Degrees(surface.PaintAngle()));
    PutOutlineAndWindows(payload, surface);
    return Record(kSurface, payload);
}

// Record 72, in order: window count, painting width, painting angle; the grid origin (turned by the
// arrange angle about the rotation centre), pitch, diameter, clearance; the shape word (arrangement
// without bit 2 in the high byte, hole shape in the low byte); outline and windows as in record 71; bytes
// per row (16-bit), bitmap size and bytes; rotation centre x, y; the two carried integers; arrange and
// mesh angle (floats, degrees); the name (16-bit length); the area vertices (count and records); the
// pattern count and per pattern: origin, pitch, diameter, clearance, rotation centre, the two carried
// integers, the two angles, the shape word, the name, bytes per row, vertex count and records, bitmap
// size and bytes.
int KplotPostMT6::WriteMeshPlane(const KpatMeshPlane& plane)
{
    const KpatMeshGrid& grid = plane.grid;
    KplotBytes payload;
    payload.PutInt(plane.WindowCount()).PutInt(plane.paintWidth).PutFloat(Degrees(plane.PaintAngle()));
    PutGrid(payload, grid, grid.ToWorld(grid.origin));
    payload.Put16(static_cast<std::uint16_t>(((grid.arrangement & ~4u) << 8) | grid.holeShape));
    PutOutlineAndWindows(payload, plane);
    payload.Put16(grid.bytesPerRow).PutInt(static_cast<std::int32_t>(grid.bitmapSize)).PutRaw(grid.bitmap, grid.bitmapSize);
    payload.PutInt(grid.rotationCentre.x).PutInt(grid.rotationCentre.y).PutInt(grid.reserved[0]).PutInt(grid.reserved[1]);
    payload.PutFloat(Degrees(grid.arrangeAngle)).PutFloat(Degrees(grid.meshAngle));
    PutText16(payload, grid.name);
    payload.PutInt(grid.shapeRecordCount);
    KplotPutVertices(payload, grid.shapeRecords, grid.shapeRecordCount);
    payload.PutInt(plane.PatternCount());
    for (const KpatMeshPattern* p = plane.patterns; p != nullptr; p = p->next) {
        const KpatMeshGrid& g = p->grid;
        PutGrid(payload, g, p->Origin());
        payload.PutInt(g.rotationCentre.x).PutInt(g.rotationCentre.y).PutInt(g.reserved[0]).PutInt(g.reserved[1]);
        payload.PutFloat(Degrees(g.arrangeAngle)).PutFloat(Degrees(g.meshAngle));
        payload.Put16(static_cast<std::uint16_t>((g.arrangement << 8) | g.holeShape));
        PutText16(payload, g.name);
        payload.Put16(g.bytesPerRow).PutInt(g.shapeRecordCount);
        KplotPutVertices(payload, g.shapeRecords, g.shapeRecordCount);
        payload.PutInt(static_cast<std::int32_t>(g.bitmapSize)).PutRaw(g.bitmap, g.bitmapSize);
    }
    return Record(kMeshPlane, payload);
}

int KplotPostMT6::WriteVectorText(const KgeoText& source)
{
    KgeoVectorText text(source);
    if (text.String() == nullptr || text.String()[0] == '\0')
        return 1;
    KgeoPoint origin;
    source.BoxOrigin(&origin);
    text.SetOrigin(origin);
    const std::size_t n = std::strlen(text.String());
    const std::uint16_t flags = static_cast<std::uint16_t>(text.reverse | (text.mirrorFlags << 2) | ((text.frameFlags & 3) << 4));
    KplotBytes payload;
    payload.PutInt(text.origin.x).PutInt(text.origin.y);
    payload.PutInt(text.characterWidth).PutInt(text.characterHeight).PutInt(text.spacing).PutInt(text.penWidth);
    payload.PutInt(text.lineGap).PutFloat(static_cast<float>(text.angle)).PutInt(text.margin1).PutInt(text.margin2);
    payload.PutInt(static_cast<std::int32_t>(n)).Put16(text.fontNumber).Put16(text.wideFontNumber).Put16(flags);
    payload.PutRaw(text.String(), n);
    return Record(kVectorText, payload);
}

int KplotPostMT6::WriteDimension(const KpatDimension& dimension)
{
    const int code = dimension.TypeCode();
    const KpatDimText* text = dimension.Text();
    const bool leader = text != nullptr && text->TypeCode() == KgeoTypePatDimLeaderText;
    std::uint32_t flags = code == KgeoTypePatAngleDimension      ? 0x10000u
                          : code == KgeoTypePatDiameterDimension ? 0x20000u
                          : code == KgeoTypePatRadiusDimension   ? 0x40000u
                                                                 : 0u;
    if (dimension.arrowPlacement == 1)
        flags |= 1;
    flags |= (dimension.lineFlags & 1 ? 2u : 0u) | (dimension.lineFlags & 2 ? 4u : 0u);
    flags |= (dimension.lineFlags & 4 ? 0x1000u : 0u) | (dimension.lineFlags & 8 ? 0x2000u : 0u);
    std::int32_t second = 0;
    if (code == KgeoTypePatLinearDimension) {
        const auto& linear = static_cast<const KpatLinearDimension&>(dimension);
        flags |= static_cast<std::uint32_t>(linear.measureDirection) * 8;
        second = linear.linearOption;
    } else if (code == KgeoTypePatAngleDimension) {
        flags |= static_cast<std::uint32_t>(static_cast<const KpatAngleDimension&>(dimension).angleMode) * 8;
    }
    if (leader)
        flags |= 0x20;
    KplotBytes payload;
    payload.Put32(flags).PutInt(second);
    if (leader) {
        const auto& leaderText = static_cast<const KpatDimLeaderText&>(*text);
        PutLeaderPart(payload, leaderText);
        PutTextPart(payload, leaderText);
        PutArrow(payload, leaderText.arrow);
    } else if (text != nullptr) {
        PutTextPart(payload, *text);
    } else {
        PutTextPart(payload, KpatDimText());
    }
    if (code == KgeoTypePatLinearDimension || code == KgeoTypePatAngleDimension) {
        const auto& assist = static_cast<const KpatDimAssist&>(dimension);
        PutAssistArrow(payload, assist.first);
        PutAssistArrow(payload, assist.second);
    } else {
        PutArrow(payload, dimension.FirstArrow());
        PutArrow(payload, dimension.SecondArrow());
    }
    return Record(kDimension, payload);
}

int KplotPostMT6::WriteLeaderText(const KpatDimLeaderText& text)
{
    KplotBytes payload;
    PutLeaderPart(payload, text);
    PutTextPart(payload, text);
    PutArrow(payload, text.arrow);
    return Record(kLeaderText, payload);
}
