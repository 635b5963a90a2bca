// The object information report: see khbv_request_report.h; the shape listings are in
// khbv_request_shapes.cpp.
#include "viewer/core/khbv_request_report.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_square_hole.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_layer_display_name.h"
#include "viewer/core/khbv_request_shapes.h"
#include "viewer/core/khbv_request_text.h"
#include "viewer/core/resource/kbrd_font_combi_table.h"

#include <cmath>
#include <cstdio>

using namespace khbv_request;

namespace {

// Builds the text that describes one picked primitive. Build gathers it in three parts: the
// heading pieces, the common lines on layer, component, padstack, pin and net, and a body that
// Body chooses by the noun's kind. The body helpers append to one shared string, so the order of
// their calls is the order of the report. KhbvRequestReportText joins the parts into one text with
// every mesh definition in full, while KhbvRequestReportPieces returns them separately, cuts the
// body at its line feeds and asks for the short form of the further mesh definitions.
enum : int {
    kMounter = 29, kBoardId = 34, kFilePath = 35, kMachine = 36, kWireBond = 45004, kPinNumber = 45050,
    kAreaHeight = 45053, kSideA = 46200, kSideB = 46201, kLayerName = 57501, kDocumentLayer = 57502,
    kNetName = 57511, kBelongs = 57718, kLinearDimension = 57740, kAngleDimension = 57741,
    kDiameterDimension = 57742, kHeader = 57743, kTailer = 57744, kTolerance1 = 57745, kTolerance2 = 57746,
    kToleranceWidth = 57747, kToleranceHeight = 57748, kToleranceSpacing = 57749, kDashes = 57734,
    kEquals = 57760, kCoordinate = 57761, kTerminal = 57762, kWidth = 57763, kHeight = 57764, kAngle = 57765,
    kCornerRadius = 57766, kHoleDiameter = 57767, kHoleKind = 57768, kDrillKind = 57769, kLength = 57770,
    kNormal = 57771, kCheck = 57772, kTestCoupon = 57773, kPlateKind = 57774, kPlated = 57775,
    kUnplated = 57776, kRefDes = 57777, kComponentCoordinate = 57778, kArrangementAngle = 57779,
    kFlashMode = 57780, kFlash = 57781, kStream = 57782, kFigure = 57783, kDiameter = 57795, kPenWidth = 57801,
    kRadius = 57813, kFromTo = 57835, kString = 57836, kCharWidth = 57837, kCharHeight = 57838,
    kCharSpacing = 57839, kTextAngle = 57840, kTextOrigin = 57841, kDecoration = 57842, kAsciiFont = 57843,
    kKanjiFont = 57844, kMirror = 57854, kMirrorX = 57855, kMirrorY = 57856, kMirrorXY = 57857,
    kKnockOut = 57858, kOutlineText = 57859, kPaintingWidth = 57833, kOutlineOffset = 57860,
    kOutlineWidth = 57861, kOffsetPitch = 57862, kUndefined = 58146, kPad = 57729, kPadstack = 57732,
    kPadstackEdited = 57733, kPartName = 57758,
};

// The parentheses matter: with braces the string would hold the two characters with the codes 64
// and '-', not 64 dashes.
const std::string kDashLine(64, '-');

// Kind labels of the nouns 1 to 30 (0: chosen by the primitive).
constexpr int kKindLabels[31] = {0,     57719, 57720, 57721, 57722, 57723, 57724, 57726, 57725, 57727, 57728,
                                 57729, 57730, 57731, 0,     0,     0,     57735, 57736, 57737, 57737, 0,
                                 57739, 57750, 57751, 57752, 57753, 57754, 57755, 57756, 57757};

// The format must take exactly two ints. Output beyond 63 characters is cut off by snprintf; the
// "%d - %d\n" used here needs 26 at most.
std::string Printf(const char* format, int a, int b)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Treats a null pointer and an empty string alike, so callers can test a name once and then print
// it without a further null check.
bool Has(const char* text)
{
    return text != nullptr && *text != '\0';
}

// Most kinds take their label from kKindLabels. The four kinds with a 0 there within 1 to 30 (14,
// 15, 16 and 21) have a case of their own, because their label depends on the primitive or the
// layer. A new 0 in the table needs a new case here.
std::string KindLabel(const KhbvDBPrim& prim, const KhbvDBNoun& noun, const KhbvDBLayer& layer)
{
    const int kind = noun.Kind();
    // Also keeps the index inside the 31 entries of kKindLabels.
    if (kind < 1 || kind > 30)
        return "-----";
    switch (kind) {
    case 14:
        return Label(Has(prim.PadName()) ? kPad : kPadstack);
    case 15:
        return Label(Has(prim.PadName()) ? kPad : kPadstackEdited);
    case 16:
        // The null test must come first, since a std::string may not be built from a null pointer.
        // The comparison is exact, including upper case.
        return Label(layer.Name() != nullptr && std::string(layer.Name()) == "WBOND" ? kWireBond : kDashes);
    case 21: {
        // Only the first figure decides the label. Without figures -1 stands in for the type, so
        // that FigureAt(0) is not dereferenced.
        const int type = prim.FigureCount() > 0 ? prim.FigureAt(0)->TypeCode() : -1;
        if (type == KgeoTypePatLinearDimension)
            return Label(kLinearDimension);
        if (type == KgeoTypePatAngleDimension)
            return Label(kAngleDimension);
        // Diameter and radius dimensions share one label and are told apart by the word in
        // parentheses.
        if (type == KgeoTypePatDiameterDimension || type == KgeoTypePatRadiusDimension)
            return Label(kDiameterDimension) + " (" + Label(type == KgeoTypePatDiameterDimension ? kDiameter : kRadius) +
                   ")";
        return "";
    }
    default:
        return Label(kKindLabels[kind]);
    }
}

// Text lines whose line feeds are followed by `indent` so that continuation lines line up.
std::string Indented(const char* text, const std::string& indent)
{
    std::string out;
    // A null text is read as an empty one and gives an empty result.
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        out += *p;
        // The indent follows every line feed, also one at the very end: "a\n" becomes "a\n" plus
        // the indent.
        if (*p == '\n')
            out += indent;
    }
    return out;
}

// 17 spaces match a 16-character label column plus its colon, as in the layer line of the report,
// so continuation lines start below the value.
const std::string kContinuation(17, ' ');

// The labels follow the bits of the value: 57845 + 3 * (low two bits) + (the next two bits). For
// 9, the low bits are 1 and the next are 2, which gives 57845 + 3 + 2 = 57850. Values without a
// case, among them 0, 3, 7 and 11, take the first label.
std::string AlignmentLine(int alignment)
{
    int label = 57845;
    switch (alignment) {
    case 1: label = 57848; break;
    case 2: label = 57851; break;
    case 4: label = 57846; break;
    case 5: label = 57849; break;
    case 6: label = 57852; break;
    case 8: label = 57847; break;
    case 9: label = 57850; break;
    case 10: label = 57853; break;
    default: break;
    }
    return Line(kTextOrigin, Label(label));
}

std::string FontLines(int asciiFont)
{
    KbrdFontCombiTable table;
    // Font numbers outside 1 to 8 fall back to font 4, so a text with an odd number still gets a
    // font line.
    const int number = asciiFont >= 1 && asciiFont <= 8 ? asciiFont : 4;
    const char* ascii = table.SingleByteFontName(number);
    std::string text = Line(kAsciiFont, ascii != nullptr ? ascii : "");
    // The double-byte font is looked up under the fixed number 100 and does not depend on the
    // text's own font number.
    const char* kanji = table.DoubleByteFontName(100);
    return text + Line(kKanjiFont, kanji != nullptr ? kanji : "");
}

// Writes one block for each text figure of the primitive. Figures of another type are passed over,
// which also makes the cast to KgeoVectorText valid.
void Texts(std::string& out, const KhbvDBPrim& prim)
{
    for (int i = 0; i < prim.FigureCount(); ++i) {
        if (prim.FigureAt(i)->TypeCode() != KgeoTypeText)
            continue;
        const auto& text = static_cast<const KgeoVectorText&>(*prim.FigureAt(i));
        out += Heading(kCoordinate) + Coordinates(text.origin.x, text.origin.y) + "\n";
        // The text may have several lines; the later ones are indented to stay in the value
        // column.
        out += Heading(kString) + Indented(text.String(), kContinuation) + "\n";
        out += Line(kCharWidth, Short(text.characterWidth)) + Line(kCharHeight, Short(text.characterHeight)) +
               Line(kCharSpacing, Short(text.spacing)) + Line(kPenWidth, Short(text.penWidth)) +
               Line(kTextAngle, Degrees(text.angle));
        out += AlignmentLine(text.alignment);
        const bool mirrorX = (text.mirrorFlags & 1) != 0;
        const bool mirrorY = (text.mirrorFlags & 2) != 0;
        // Unmirrored text gets no mirror line. With flags 3 both bits are set and the combined
        // label is used, with 2 only the Y label.
        if (mirrorX || mirrorY)
            out += Line(kMirror, Label(mirrorX && mirrorY ? kMirrorXY : mirrorX ? kMirrorX : kMirrorY));
        // Bit 0 wins when both frame bits are set. The two margins change their meaning with the
        // bit: painting width and outline offset for a knock-out, outline width and offset pitch
        // for outlined text.
        if ((text.frameFlags & 1) != 0) {
            out += Heading(kDecoration) + Label(kKnockOut) + " (" + Label(kPaintingWidth) + "=" + Short(text.margin1) +
                   "," + Label(kOutlineOffset) + "=" + Short(text.margin2) + ")\n";
        } else if ((text.frameFlags & 2) != 0) {
            out += Heading(kDecoration) + Label(kOutlineText) + " (" + Label(kOutlineWidth) + "=" + Short(text.margin1) +
                   "," + Label(kOffsetPitch) + "=" + Short(text.margin2) + ")\n";
        }
        out += FontLines(text.fontNumber);
    }
}

KgeoPoint ReferenceOf(const KgeoFigure& figure)
{
    // The start value keeps the result defined even if ReferencePoint leaves the point untouched,
    // as its outcome is not checked.
    KgeoPoint p{0, 0};
    figure.ReferencePoint(&p);
    return p;
}

// Each figure gets its coordinate line. Its measures follow only when the figure type is one
// expected for the hole kind (6, 7 or 8), otherwise the coordinates stand alone.
void Holes(std::string& out, const KhbvDBPrim& prim, int kind)
{
    for (int i = 0; i < prim.FigureCount(); ++i) {
        const KgeoFigure& figure = *prim.FigureAt(i);
        const KgeoPoint at = ReferenceOf(figure);
        out += Heading(kCoordinate) + Coordinates(at.x, at.y) + "\n";
        const int type = figure.TypeCode();
        if (kind == 6 && (type == KgeoTypeCircle || type == KgeoTypeDonut)) {
            // The cast to KgeoCircle serves circles and donuts alike, so a donut reports 2 *
            // radius and nothing about its inner circle.
            out += Line(kHoleDiameter, Short(2.0 * static_cast<const KgeoCircle&>(figure).radius));
        } else if (kind == 7 && type == KgeoTypePatSquareHole) {
            const auto& hole = static_cast<const KpatSquareHole&>(figure);
            out += Line(kWidth, Short(hole.width)) + Line(kHeight, Short(hole.height)) +
                   Line(kAngle, Degrees(hole.Angle())) + Line(kCornerRadius, Short(hole.cornerRadius));
        } else if (kind == 8 && (type == KgeoTypeOval || type == KgeoTypeRectangle)) {
            // The smaller side is the hole diameter and the larger one the length. The angle must
            // follow the long side, so a quarter turn is added when the height is larger: width
            // 10, height 30 and angle 0 give diameter 10, length 30 and 90 degrees.
            const auto& oval = static_cast<const KgeoRectangle&>(figure);
            out += Line(kHoleDiameter, Short(std::min(oval.width, oval.height))) +
                   Line(kLength, Short(std::max(oval.width, oval.height))) +
                   Line(kAngle, Degrees(oval.angle + (oval.height > oval.width ? 1.5707963267948966 : 0.0)));
        } else if (kind == 8 && type == KgeoTypeOblong) {
            const auto& oblong = static_cast<const KgeoOblong&>(figure);
            // The angle is that of the vector from start to end, so exchanging the two ends turns
            // it by 180 degrees.
            out += Line(kHoleDiameter, Short(oblong.width)) + Line(kLength, Short(oblong.Length())) +
                   Line(kAngle, Degrees((oblong.end - oblong.start).Angle()));
        }
    }
}

void Plating(std::string& out, const KhbvDBPrim& prim, const KhbvDBNoun& noun)
{
    // With a padstack, Build has already written the layer range among the common lines, so only
    // the plating is added here. Without one, the range is written here, provided both layer
    // numbers are 0 or more. Any Plated() value other than 1 counts as unplated.
    if (Has(prim.PadstackName()))
        out += Line(kPlateKind, Label(noun.Plated() == 1 ? kPlated : kUnplated));
    else if (prim.FirstLayer() >= 0 && prim.LastLayer() >= 0)
        out += Heading(kFromTo) + Printf("%d - %d\n", prim.FirstLayer(), prim.LastLayer());
}

// Reports a dimension text as up to three parts: the leading headerLength characters of the main
// string, the rest of it, and the tailer, with the tolerance after them. For main "R12.5" and a
// header length of 1, the header line shows "R" and the string line "12.5".
void DimensionText(std::string& out, const KpatDimText& dim)
{
    const KgeoPoint at = ReferenceOf(dim);
    out += Heading(kCoordinate) + Coordinates(at.x, at.y) + "\n";
    const std::string main = dim.main.String() != nullptr ? dim.main.String() : "";
    // The length is clamped to 0 up to the size of the text, because substr and the pointer offset
    // below rely on it. A negative length gives no header, one that is too large makes the whole
    // text the header and leaves the string line empty.
    const std::size_t headerLength = std::min<std::size_t>(std::max(dim.headerLength, 0), main.size());
    const std::string prefix = main.substr(0, headerLength);
    if (!prefix.empty())
        out += Heading(kHeader) + Indented(prefix.c_str(), kContinuation) + "\n";
    out += Heading(kString) + Indented(main.c_str() + headerLength, kContinuation) + "\n";
    if (Has(dim.tailer.String()))
        out += Heading(kTailer) + Indented(dim.tailer.String(), kContinuation) + "\n";
    const bool tolerance = Has(dim.tolerance.String());
    // The second tolerance heading is passed as the indent, so the text after a line feed appears
    // under its own heading. "+0.1\n-0.2" thus fills both tolerance lines from one string.
    if (tolerance)
        out += Heading(kTolerance1) + Indented(dim.tolerance.String(), Heading(kTolerance2)) + "\n";
    out += Line(kCharWidth, Short(dim.main.characterWidth)) + Line(kCharHeight, Short(dim.main.characterHeight)) +
           Line(kCharSpacing, Short(dim.main.spacing)) + Line(kPenWidth, Short(0));
    if (tolerance)
        out += Line(kToleranceWidth, Short(dim.tolerance.characterWidth)) +
               Line(kToleranceHeight, Short(dim.tolerance.characterHeight)) +
               Line(kToleranceSpacing, Short(dim.tolerance.spacing));
    out += AlignmentLine(dim.main.alignment) + FontLines(dim.main.fontNumber);
}

void Dimensions(std::string& out, const KhbvDBPrim& prim)
{
    for (int i = 0; i < prim.FigureCount(); ++i) {
        const KgeoFigure& figure = *prim.FigureAt(i);
        const int type = figure.TypeCode();
        // Dimension texts can be figures of their own or belong to a dimension figure; both end in
        // DimensionText.
        if (type == KgeoTypePatDimText || type == KgeoTypePatDimLeaderText) {
            DimensionText(out, static_cast<const KpatDimText&>(figure));
        } else if (type >= KgeoTypePatLinearDimension && type <= KgeoTypePatRadiusDimension) {
            // The range test relies on the type codes from linear to radius dimension being
            // consecutive and all belonging to KpatDimension classes. A dimension without a text
            // adds nothing.
            if (const KpatDimText* text = static_cast<const KpatDimension&>(figure).Text())
                DimensionText(out, *text);
        }
    }
}

void Pad(std::string& out, const KhbvDBPrim& prim)
{
    // The primitive's own reference point is used, once for the whole pad, and not those of its
    // figures. Without one the coordinate line is left out.
    if (const KgeoPoint* at = prim.ReferencePoint())
        out += Heading(kCoordinate) + Coordinates(at->x, at->y) + "\n";
    if (prim.FigureCount() > 0)
        out += "\n";
    // A pad can consist of several figures; each is introduced by its own title line before
    // KhbvRequestPadShape describes it.
    for (int i = 0; i < prim.FigureCount(); ++i) {
        out += "--- " + Label(kFigure) + " ---\n";
        KhbvRequestPadShape(out, *prim.FigureAt(i));
    }
}

// The body of the noun's kind.
std::string Body(KhbvDisplayDB& database, const KhbvDBPrim& prim, const KhbvDBNoun& noun, bool everyDefinition)
{
    std::string out;
    const int kind = noun.Kind();
    switch (kind) {
    case 1:
    case 5:
        Texts(out, prim);
        break;
    case 2:
        // A negative lower height suppresses the height line. The upper height is added only when
        // it is larger: 2 and 5 show both with a dash between them, 5 and 5 show one value.
        if (prim.LowerHeight() >= 0) {
            out += Heading(kAreaHeight) + Short(prim.LowerHeight());
            if (prim.UpperHeight() > prim.LowerHeight())
                out += " - " + Short(prim.UpperHeight());
            out += "\n";
        }
        if (Has(prim.AreaText()))
            out += Line(kMounter, prim.AreaText());
        // The false leaves out the pen and painting lines, which only kind 4 asks for.
        KhbvRequestShapes(out, prim, false);
        break;
    case 3:
        KhbvRequestLineStyle(out, prim);
        KhbvRequestShapes(out, prim, false);
        break;
    case 4:
        KhbvRequestShapes(out, prim, true);
        break;
    case 6:
    case 7:
    case 8:
        Holes(out, prim, kind);
        Plating(out, prim, noun);
        // Kind 7 has no hole kind line. Type 0 is shown as undefined, any other type as its bare
        // number.
        if (kind != 7)
            out += Heading(kHoleKind) + (noun.HoleType() == 0 ? Label(kUndefined) : std::to_string(noun.HoleType())) + "\n";
        if (kind == 6) {
            const int attribute = noun.HoleAttribute();
            // An attribute other than 0, 1 or 2 leaves the value empty behind the heading.
            out += Heading(kDrillKind) +
                   (attribute == 0 ? Label(kNormal) : attribute == 1 ? Label(kCheck) : attribute == 2 ? Label(kTestCoupon) : "") +
                   "\n";
        }
        break;
    case 11:
    case 12:
        out += Line(kFlashMode, Label(noun.PadFlag() != 0 ? kFlash : kStream));
        Pad(out, prim);
        break;
    case 17: {
        out += Heading(kBoardId);
        if (Has(prim.PadName()))
            out += std::string(prim.PadName()) + "\n";
        // Both the list of board assemblies and the search result may be null; the file path line
        // is then left out.
        const KhbvDBBoardAssy* assembly =
            database.BoardAssemblies() != nullptr ? database.BoardAssemblies()->FindById(prim.AssemblyNumber()) : nullptr;
        if (assembly != nullptr && assembly->filePath.Length() > 0)
            out += Line(kFilePath, assembly->filePath.Text());
        // This angle is held in degrees, while Degrees expects radians as in its other calls,
        // hence the conversion.
        out += Line(kAngle, Degrees(prim.Angle() * 3.141592653589793 / 180.0));
        KhbvRequestShapes(out, prim, false);
        break;
    }
    case 21:
    case 22:
        Dimensions(out, prim);
        break;
    case 23:
        if (const KgeoPoint* at = prim.ReferencePoint())
            out += Heading(kCoordinate) + Coordinates(at->x, at->y) + "\n";
        if (Has(prim.PadName()))
            out += Line(kMachine, prim.PadName());
        break;
    case 28:
        KhbvRequestMesh(out, prim, everyDefinition);
        break;
    default:
        // A kind from 1 to 30 without a case leaves the body empty; the marker is only for numbers
        // outside that range, the same bounds as in KindLabel.
        if (kind < 1 || kind > 30)
            out += "-----";
        break;
    }
    return out;
}

// The report as its pieces: heading parts, then the common lines, then the body and the dash line.
struct Report {
    // Kept as separate parts because KhbvRequestReportPieces hands them on one by one; joined,
    // they form the title.
    std::vector<std::string> heading;
    std::vector<std::string> lines;
    std::string body;
};

Report Build(KhbvDisplayDB& database, const KhbvDBPrim& prim, const KhbvDBNoun& noun, const KhbvDBLayer& layer,
             bool everyDefinition)
{
    Report report;
    const std::string equals = Label(kEquals);
    report.heading.push_back("\n" + equals + " " + KindLabel(prim, noun, layer));
    report.heading.push_back(" " + equals + "   ");
    const bool component = prim.ComponentNumber() > 0;
    const bool pin = prim.PinIndex() > 0;
    // The parentheses appear only when there is something to put in them. A primitive with both a
    // component and a pin gets both words, without a separator.
    if (component || pin) {
        report.heading.emplace_back("(");
        if (component)
            report.heading.push_back(Label(kBelongs));
        if (pin)
            report.heading.push_back(Label(kTerminal));
        report.heading.emplace_back(")");
    }
    report.heading.emplace_back("\n");

    KString shown;
    KhbvLayerDisplayName(shown, layer.Name());
    // A null display name is replaced by an empty one, since adding a null pointer to a
    // std::string is undefined. Every DataSide() other than 1 is marked as a document layer.
    report.lines.push_back(Heading(kLayerName) + (shown.Text() != nullptr ? shown.Text() : "") +
                           (layer.DataSide() == 1 ? "\n" : " (" + Label(kDocumentLayer) + ")\n"));
    // A component number that finds no record drops the component lines, though the heading still
    // says that the primitive belongs to one.
    const KhbvCompRecord* record = component ? database.Components().FindByNumber(prim.ComponentNumber()) : nullptr;
    if (record != nullptr) {
        report.lines.push_back(Heading(kRefDes) + (record->reference.Text() != nullptr ? record->reference.Text() : "") +
                               " (" + Label(record->aSide != 0 ? kSideA : kSideB) + ")\n");
        report.lines.push_back(Line(kPartName, record->partName.Text() != nullptr ? record->partName.Text() : ""));
        report.lines.push_back(Heading(kComponentCoordinate) + Coordinates(record->x, record->y) + "\n");
        report.lines.push_back(Line(kArrangementAngle, Degrees(record->angle)));
    }
    if (Has(prim.PadstackName())) {
        report.lines.push_back(Line(kPadstack, prim.PadstackName()));
        if (prim.FirstLayer() >= 0 && prim.LastLayer() >= 0)
            report.lines.push_back(Heading(kFromTo) + Printf("%d - %d\n", prim.FirstLayer(), prim.LastLayer()));
    }
    // The pin is searched in the component's record, so a pin index without a found component
    // gives no pin line.
    const KhbvPinRecord* pinRecord = pin && record != nullptr ? record->FindPinByIndex(prim.PinIndex()) : nullptr;
    if (pinRecord != nullptr)
        report.lines.push_back(Line(kPinNumber, pinRecord->name.Text() != nullptr ? pinRecord->name.Text() : ""));
    if (Has(prim.NetName()))
        report.lines.push_back(Line(kNetName, prim.NetName()));
    report.body = Body(database, prim, noun, everyDefinition);
    return report;
}

}  // namespace

// Joins heading, lines, body and dash line in that order. The true passed to Build makes
// KhbvRequestMesh write each further mesh definition with all its lines.
std::string KhbvRequestReportText(KhbvDisplayDB& database, const KhbvDBPrim* prim, const KhbvDBNoun* noun,
                                  const KhbvDBLayer* layer)
{
    // Build takes references, so the three pointers must be checked before they are dereferenced.
    if (prim == nullptr || noun == nullptr || layer == nullptr)
        return "";
    const Report report = Build(database, *prim, *noun, *layer, true);
    std::string text;
    for (const std::string& piece : report.heading)
        text += piece;
    for (const std::string& line : report.lines)
        text += line;
    return text + report.body + kDashLine + "\n";
}

// Writes the same text as KhbvRequestReportText, hence nothing when one of the pointers is null.
void KhbvRequestWriteReport(std::ostream& out, KhbvDisplayDB& database, const KhbvDBPrim* prim,
                            const KhbvDBNoun* noun, const KhbvDBLayer* layer)
{
    out << KhbvRequestReportText(database, prim, noun, layer);
}

std::vector<std::string> KhbvRequestReportPieces(KhbvDisplayDB& database, const KhbvDBPrim* prim,
                                                 const KhbvDBNoun* noun, const KhbvDBLayer* layer)
{
    // The result has no pieces at all then, not even the closing dash line.
    if (prim == nullptr || noun == nullptr || layer == nullptr)
        return {};
    const Report report = Build(database, *prim, *noun, *layer, false);
    std::vector<std::string> pieces = report.heading;
    pieces.insert(pieces.end(), report.lines.begin(), report.lines.end());
    // Cuts the body behind each line feed, which stays with its piece, so the joined pieces give
    // the body again. "a\nb" becomes "a\n" and "b"; an empty body adds no piece. The next start
    // always lies behind the current one, so the loop ends.
    for (std::size_t start = 0; start < report.body.size();) {
        const std::size_t end = report.body.find('\n', start);
        const std::size_t next = end == std::string::npos ? report.body.size() : end + 1;
        pieces.push_back(report.body.substr(start, next - start));
        start = next;
    }
    pieces.push_back(kDashLine + "\n");
    return pieces;
}
