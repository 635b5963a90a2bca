// The information box text of a picked primitive (KhbvDisplayDB::DescribePrim): a first line with the
// kind in brackets and its size, then one indented "label: value" line each for the details of its kind,
// its net, padstack, component and layer. The answered count (starting at -1 without a noun, else 0) grows
// with the lines written, as the base handler sizes the box by it.
#include "viewer/core/khbv_display_db.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "viewer/core/khbv_layer_display_name.h"
#include "viewer/core/khbv_request_text.h"
#include "viewer/core/khbv_units.h"

#include <cmath>
#include <cstdlib>
#include <string>

using khbv_request::Label;

namespace {

// On a layer of this name kinds 26 and 27 get other labels, and FurtherLines leaves out the layer
// line.
constexpr const char* kPadLayer = "temporaryPadLayer";
// Indexed by noun kind, 0 to 30. The numbers are not consecutive (7 and 8 are swapped, 19 and 20
// share one), so they cannot be computed from the kind. The zeros at 0 and 21 are not looked up:
// KindLabel rejects 0 by range and handles 21 by figure type.
constexpr int kKindLabels[31] = {0,     57719, 57720, 57721, 57722, 57723, 57724, 57726, 57725, 57727, 57728,
                                 57729, 57730, 57731, 57732, 57733, 57734, 57735, 57736, 57737, 57737, 0,
                                 57739, 57750, 57751, 57752, 57753, 57754, 57755, 57756, 57757};

std::string WithUnit(double length)
{
    return KhbvFormatLengthUnit(length);
}

// "\n    label: value"
std::string Detail(int label, const std::string& value)
{
    return "\n    " + Label(label) + ": " + value;
}

bool Has(const char* text)
{
    return text != nullptr && *text != '\0';
}

// A null layer or a layer without a name matches nothing, so callers need no check of their own.
bool LayerIs(const KhbvDBLayer* layer, const char* name)
{
    return layer != nullptr && layer->Name() != nullptr && std::string(layer->Name()) == name;
}

// Builds one text in out_ while count_ and kind_ change along the way, so the order matters:
// KindLabel may change kind_, Details then goes by the changed kind and sets count_, and
// FurtherLines adds to that count. It keeps references to its arguments and is meant for a single
// Write.
class Description {
public:
    Description(const KhbvDBPrim& prim, const KhbvDBNoun* noun, const KhbvDBLayer* layer, KhbvCompTable& components)
        : prim_(prim), noun_(noun), layer_(layer), components_(components), count_(noun != nullptr ? 0 : -1)
    {
    }

    // Appends to the caller's text and does not clear it. Without a noun the bracketed line is
    // skipped and the count starts at -1, so a primitive with just a net name answers 0.
    int Write(KString& text)
    {
        if (noun_ != nullptr)
            FirstLine();
        FurtherLines();
        text.Append(out_.c_str());
        return count_;
    }

private:
    const KgeoFigure* First() const { return prim_.FigureCount() > 0 ? prim_.FigureAt(0) : nullptr; }
    // The answer -1 stands for no figure. The code below compares this type before it casts
    // First(), which also keeps it from dereferencing null.
    int FirstType() const { return First() != nullptr ? First()->TypeCode() : -1; }

    void FirstLine()
    {
        kind_ = noun_->Kind();
        out_ = "[" + KindLabel() + "]";
        // Must follow KindLabel, which may have turned kind 14 or 15 into 11. For kind 12 the pad
        // name appears only when there is no padstack name.
        if (Has(prim_.PadName()) && (kind_ == 11 || (kind_ == 12 && !Has(prim_.PadstackName()))))
            out_ += "(" + std::string(prim_.PadName()) + ")";
        Details();
    }

    // The label of the kind; a padstack with a pad name counts as a pad from here on.
    std::string KindLabel()
    {
        // An unknown kind also protects the table access below; Details then adds nothing for it.
        if (kind_ < 1 || kind_ > 30)
            return "-----";
        switch (kind_) {
        case 14:
        case 15:
            if (Has(prim_.PadName())) {
                // Makes Details write the pad shape for this primitive. The noun itself keeps its
                // kind, which FurtherLines relies on.
                kind_ = 11;
                return Label(57729);
            }
            return Label(kKindLabels[kind_]);
        case 16:
            return Label(LayerIs(layer_, "WBOND") ? 45004 : 57734);
        case 21:
            switch (FirstType()) {
            case KgeoTypePatLinearDimension: return Label(57740);
            case KgeoTypePatAngleDimension: return Label(57741);
            case KgeoTypePatDiameterDimension: return Label(57742) + " (" + Label(57795) + ")";
            case KgeoTypePatRadiusDimension: return Label(57742) + " (" + Label(57813) + ")";
            default: return "";
            }
        case 26:
            return Label(LayerIs(layer_, kPadLayer) ? 57788 : 57753);
        case 27:
            return Label(LayerIs(layer_, kPadLayer) ? 57789 : 57754);
        default:
            return Label(kKindLabels[kind_]);
        }
    }

    void Details()
    {
        switch (kind_) {
        case 3:
            LineDetails();
            // A kind 3 primitive may also be a polygon or surface. LineDetails writes nothing for
            // those, so just one width appears.
            [[fallthrough]];
        case 4:
            if (FirstType() == KgeoTypePatPolygon || FirstType() == KgeoTypePatSurface)
                out_ += "(" + WithUnit(static_cast<const KpatPolygon*>(First())->penWidth) + ")";
            break;
        case 6:
            if (FirstType() == KgeoTypeCircle || FirstType() == KgeoTypeDonut)
                out_ += "(" + WithUnit(2.0 * static_cast<const KgeoCircle*>(First())->radius) + ")";
            HoleLines(true);
            break;
        case 8:
            if (FirstType() == KgeoTypeOval || FirstType() == KgeoTypeRectangle) {
                const auto* oval = static_cast<const KgeoRectangle*>(First());
                out_ += "(" + khbv_request::Short(oval->width) + "x" + WithUnit(oval->height) + ")";
            }
            HoleLines(true);
            break;
        case 7:
            if (FirstType() == KgeoTypePatSquareHole) {
                const auto* hole = static_cast<const KpatSquareHole*>(First());
                out_ += "(" + khbv_request::Short(hole->width) + "x" + WithUnit(hole->height) + ",r=" +
                        WithUnit(hole->cornerRadius) + ")";
            }
            HoleLines(false);
            break;
        // The line is written and counted even without a pad name, then as the bare label.
        case 17:
            out_ += "\n    " + Label(34) + (Has(prim_.PadName()) ? ": " + std::string(prim_.PadName()) : "");
            count_ = 1;
            break;
        case 11:
        case 12:
            PadDetails();
            break;
        case 28:
            MeshDetails();
            break;
        default:
            break;
        }
    }

    void LineDetails()
    {
        if (FirstType() == KgeoTypePatLine) {
            out_ += "(" + WithUnit(static_cast<const KpatLine*>(First())->width) + ")";
            return;
        }
        if (FirstType() != KgeoTypePatPolyline)
            return;
        const auto* polyline = static_cast<const KpatPolyline*>(First());
        // The width at index 0 stands for the whole polyline.
        out_ += "(" + WithUnit(polyline->WidthAt(0)) + ")";
        // The low four bits of the flags hold the style, the next four the pen. Flags 0x12 give
        // style 2, label 57824, and pen 1, label 57819, for a count of 2; values outside the
        // tested ranges write no line.
        const int style = polyline->flags & 0xF;
        if (style >= 1 && style <= 3) {
            out_ += Detail(57822, Label(57822 + style));
            count_ = 1;
        }
        const int pen = (polyline->flags >> 4) & 0xF;
        if (pen == 1 || pen == 2) {
            out_ += Detail(57821, Label(pen == 1 ? 57819 : 57820));
            ++count_;
        }
    }

    // From-To and plating of a hole; `countsWithout` gives a hole without padstack the count 1.
    void HoleLines(bool countsWithout)
    {
        // A negative layer number at either end drops the range line.
        if (prim_.FirstLayer() >= 0 && prim_.LastLayer() >= 0)
            out_ += Detail(57835, std::to_string(prim_.FirstLayer()) + " - " + std::to_string(prim_.LastLayer()));
        if (Has(prim_.PadstackName())) {
            out_ += Detail(57774, Label(noun_->Plated() == 1 ? 57775 : 57776));
            // The count is set by kind and padstack name, not by whether the range line above was
            // written. FurtherLines later adds one more for the padstack name itself.
            count_ = kind_ == 7 ? 1 : 2;
        } else {
            count_ = countsWithout ? 1 : 0;
        }
    }

    void PadDetails()
    {
        // Without a figure there is no shape line and the count stays 0.
        if (prim_.FigureCount() == 0)
            return;
        count_ = 1;
        // Several figures are not examined one by one; a single common label stands for them.
        if (prim_.FigureCount() > 1) {
            out_ += Detail(57783, Label(57794));
            return;
        }
        const std::string odd = "(" + Label(57793) + ")";
        std::string shape;
        switch (FirstType()) {
        case KgeoTypeCircle: shape = Label(57784); break;
        case KgeoTypeDonut: shape = Label(57787); break;
        case KgeoTypeOblong: shape = Label(57790) + odd; break;
        case KgeoTypePatPolyline:
            // The same pen bits as in LineDetails: 1 selects label 57791, any other value 57790.
            shape = Label(((static_cast<const KpatPolyline*>(First())->flags >> 4) & 0xF) == 1 ? 57791 : 57790) + odd;
            break;
        case KgeoTypePatSurface: shape = Label(57792) + odd; break;
        case KgeoTypePatRectangle: {
            const auto* rectangle = static_cast<const KpatRectangle*>(First());
            // Sides that differ by less than 4 units count as equal: 1000 x 1003 gets label 57785,
            // 1000 x 1004 gets 57786. Widening one operand makes the subtraction 64-bit, so
            // extreme sizes do not overflow a 32-bit int.
            shape = Label(std::abs(std::int64_t{rectangle->width} - rectangle->height) < 4 ? 57785 : 57786);
            if (rectangle->penWidth > 0)
                shape += odd;
            break;
        }
        case KgeoTypePatThrmRndLand: shape = Label(57788); break;
        case KgeoTypePatThrmSqrLand: shape = Label(57789); break;
        default: shape = Label(57793); break;
        }
        out_ += Detail(57783, shape);
    }

    void MeshDetails()
    {
        if (FirstType() != KgeoTypePatMeshPlane)
            return;
        const auto* plane = static_cast<const KpatMeshPlane*>(First());
        out_ += "(" + WithUnit(plane->penWidth) + ")";
        // The plane's own grid counts as one pattern, so a PatternCount() of 0 is shown as 1.
        out_ += Detail(57874, std::to_string(plane->PatternCount() + 1));
        count_ = 1;
        // Hole shape and size are given only when the grid is the sole pattern.
        if (plane->PatternCount() > 0)
            return;
        const double size = plane->grid.diameter;
        switch (plane->grid.holeShape) {
        case KpatMeshRound:
        case KpatMeshSquare:
            out_ += Detail(57863, Label(plane->grid.holeShape == KpatMeshRound ? 57871 : 57873)) + Detail(57865, WithUnit(size));
            // Three lines: the number of patterns, the hole shape and the size.
            count_ = 3;
            break;
        case KpatMeshDia:
            // The value in brackets is the side of a square whose diagonal is the size: 1000 gives
            // about 707.
            out_ += Detail(57863, Label(57872)) +
                    Detail(57866, WithUnit(size) + " (" + WithUnit(size / std::sqrt(2.0)) + ")");
            count_ = 3;
            break;
        default:
            break;
        }
    }

    // Runs with or without a noun and only increments the count. A kind 6 hole with padstack, net
    // and a named ordinary layer, but no component, goes from 2 to 5.
    void FurtherLines()
    {
        if (Has(prim_.NetName())) {
            out_ += Detail(57717, prim_.NetName());
            ++count_;
        }
        if (Has(prim_.PadstackName())) {
            // Asks the noun rather than kind_, because KindLabel may have replaced 15 by 11 and
            // the padstack label would then be the wrong one.
            out_ += Detail(noun_ != nullptr && noun_->Kind() == 15 ? 57733 : 57732, prim_.PadstackName());
            ++count_;
        }
        // Numbers of 0 and below mean no component. A number the table does not know still gets
        // one line, with dashes.
        if (prim_.ComponentNumber() > 0) {
            const KhbvCompRecord* record = components_.FindByNumber(prim_.ComponentNumber());
            if (record == nullptr) {
                out_ += Detail(57777, "-----");
                ++count_;
            } else {
                // The null checks are needed because building a std::string from a null pointer is
                // undefined. An empty reference or part name still takes its line, so the count
                // always grows by 2 here.
                out_ += Detail(57777, std::string(record->reference.Text() != nullptr ? record->reference.Text() : "") +
                                          " (" + Label(record->aSide != 0 ? 46200 : 46201) + ")");
                out_ += Detail(57758, record->partName.Text() != nullptr ? record->partName.Text() : "");
                count_ += 2;
            }
        }
        if (layer_ != nullptr && Has(layer_->Name())) {
            KString shown;
            KhbvLayerDisplayName(shown, layer_->Name());
            if (!LayerIs(layer_, kPadLayer)) {
                out_ += Detail(57501, std::string(shown.Text() != nullptr ? shown.Text() : "") +
                                          (layer_->DataSide() != 1 ? " (" + Label(57502) + ")" : ""));
                ++count_;
            }
        }
    }

    const KhbvDBPrim& prim_;
    const KhbvDBNoun* noun_;
    const KhbvDBLayer* layer_;
    KhbvCompTable& components_;
    int count_;
    // Stays 0 without a noun, as only FirstLine sets it.
    int kind_ = 0;
    std::string out_;
};

}  // namespace

// A null primitive leaves the text untouched and answers the same starting count that Description
// would use.
int KhbvDisplayDB::DescribePrim(const KhbvDBPrim* prim, const KhbvDBNoun* noun, const KhbvDBLayer* layer, KString& text)
{
    if (prim == nullptr)
        return noun != nullptr ? 0 : -1;
    return Description(*prim, noun, layer, components_).Write(text);
}
