// The arc check, the replacements of rejected arcs and the report text (see kplot_arc_check.h).
#include "plot/kplot_arc_check.h"

#include "foundation/k_config.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_arc.h"
#include "plot/kplot_plot_info.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <strings.h>

namespace {

// The largest std::int32_t, as a double so that a magnified radius is compared without overflow.
// At 100000 units per mm it is 21474.83647 mm.
constexpr double kRadiusLimit = 2147483647.0;
// In units after magnification; 100 of them are 0.001 mm.
constexpr double kShortArc = 100.0;

struct Switches {
    int notCheck = 0;
    int ratio = 100;
    int arcLength = 0;
    int correctAll = 0;
    int correctTangent = 0;
    int keepTapered = 0;
};

// Empty until the first Read, and again after KplotResetArcCheckSwitches.
std::optional<Switches> g_switches;
double g_magnification = 1.0;

bool IsSet(const char* name)
{
    const char* value = KGetConfigVar(name);
    return value != nullptr && value[0] != '\0';
}

// Fills the switches on first use and returns the kept ones afterwards. The reference points into
// g_switches and does not outlast a reset, so the functions below copy one value out of it at
// once.
const Switches& Read()
{
    if (!g_switches) {
        Switches s;
        s.notCheck = IsSet("KPLOT_NOT_ILLARCCHK");
        if (const char* ratio = KGetConfigVar("KPLOT_ILLARCCHK_RATIO")) {
            char* end = nullptr;
            const long value = std::strtol(ratio, &end, 10);
            // The whole value must be a number: "50" gives 50, while an empty value or "50%"
            // leaves the ratio at 100.
            if (end != ratio && *end == '\0')
                s.ratio = static_cast<int>(value);
        }
        s.arcLength = IsSet("KPLOT_ILLARCCHK_ARCLEN");
        s.correctAll = IsSet("KPLOT_CORRECT_ALLARC");
        s.correctTangent = IsSet("KPLOT_CORRECT_TANARC");
        s.keepTapered = IsSet("KPLOT_NOTCORRECT_DIFFWIDARC");
        g_switches = s;
    }
    return *g_switches;
}

// Asks for KLANG at each call; it is not kept with the switches and needs no reset.
bool Japanese()
{
    const char* lang = KGetConfigVar("KLANG");
    return lang != nullptr && strcasecmp(lang, "JAPANESE") == 0;
}

// Serves formats with one or two numbers; one with a single place ignores b. The newline is added
// after snprintf, so a line cut to fit the buffer still ends in one.
std::string Line(const char* format, double a, double b = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return std::string(text) + "\n";
}

} // namespace

int KplotNotIllArcCheck() { return Read().notCheck; }
int KplotIllArcCheckRatio() { return Read().ratio; }
int KplotIllArcCheckArcLen() { return Read().arcLength; }
int KplotCorrectAllArcs() { return Read().correctAll; }
int KplotCorrectTanArcs() { return Read().correctTangent; }
int KplotNotCorrectDiffWidArc() { return Read().keepTapered; }
void KplotResetArcCheckSwitches() { g_switches.reset(); }

double KplotMagnification() { return g_magnification; }
void KplotSetMagnification(double magnification) { g_magnification = magnification; }

// Describes the figure at its own size, without the magnification; overLimit only selects the
// heading.
std::string KplotArcInfoText(bool overLimit, const KgeoFigure& figure)
{
    const bool jp = Japanese();
    std::string text;
    if (overLimit) {
        text += jp ? "information : \x89\x7e\x8c\xca\x82\xcc\x94\xbc\x8c\x61\x82\xaa\xe8\x87\x92\x6c(21474.83647mm)\x82\xf0"
                     "\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\n"
                   : "information : The radius of arc exceeds the threshold (21474.83647mm).\n";
        text += jp ? "              \x89\x7e\x8c\xca\x82\xf0\x90\xfc\x95\xaa\x82\xc9\x95\xe2\x90\xb3\x82\xb5\x82\xdc\x82\xb7\x81\x42\n"
                   : "              Arc was converted to line.\n";
    } else {
        text += jp ? "information : \x89\x7e\x8c\xca\x82\xf0\x90\xfc\x95\xaa\x82\xc9\x95\xe2\x90\xb3\x82\xb5\x82\xdc\x82\xb7\x81\x42\n"
                   : "information : Arc was converted to line.\n";
    }
    text += jp ? "              \x89\x7e\x8c\xca\x8f\xee\x95\xf1\n" : "              Arc Information\n";
    // These zeros stay in the report for a figure that is neither an arc nor a tangent arc; the
    // points also stay zero for a tangent arc whose GetArc fails.
    std::int32_t radius = 0;
    KgeoPoint start{0, 0}, end{0, 0};
    // The type code is what makes the casts below valid, so a kind may join a branch only if its
    // class derives from the one cast to.
    const int code = figure.TypeCode();
    if (code == KgeoTypeArc || code == KgeoTypePatArc) {
        const auto& arc = static_cast<const KgeoArc&>(figure);
        radius = arc.radius;
        start = arc.start;
        end = arc.end;
    } else if (code == KgeoTypePatTanArc || code == KgeoTypePatOmitTanArc) {
        const auto& tan = static_cast<const KpatTanArc&>(figure);
        KgeoArc arc;
        radius = tan.radius;
        if (tan.GetArc(arc)) {
            start = arc.start;
            end = arc.end;
        }
    }
    // Units per millimetre: a radius of 250000 is printed as 2.50000.
    const double mm = 100000.0;
    text += Line(jp ? "              \x94\xbc\x8c\x61 (%.5f)" : "              arc radius (%.5f)", radius / mm);
    text += Line(jp ? "              \x92\xb7\x82\xb3 (%.5f)" : "              arc length (%.5f)", figure.Length() / mm);
    text += Line(jp ? "              \x8e\x6e\x93\x5f (%.5f,%.5f)" : "              startPoint (%.5f,%.5f)", start.x / mm, start.y / mm);
    text += Line(jp ? "              \x8f\x49\x93\x5f (%.5f,%.5f)" : "              endPoint   (%.5f,%.5f)", end.x / mm, end.y / mm);
    return text;
}

// Tests the arc, reports a rejected one, then applies the switches that force a replacement.
// KPLOT_NOT_ILLARCCHK is not looked at here, so honouring it is up to the caller.
int KplotCheckArc(const KgeoArc& arc, int mode, const KgeoFigure* describe)
{
    const int length = arc.Length();
    // Keeps a length of 0 out of the division below. Such an arc is kept even when a switch asks
    // for all arcs to be replaced.
    if (arc.radius == 0 || length == 0)
        return 0;
    const double magnification = KplotMagnification();
    // At a magnification of 10 a radius of 300000000 becomes 3000000000 and is over the limit.
    const bool overLimit = arc.radius * magnification > kRadiusLimit;
    const bool tooShort = mode == 1 && KplotIllArcCheckArcLen() && length * magnification < kShortArc;
    // The magnification would cancel out of this ratio. With the limit of 100, radius 5000000 and
    // length 40000 give 125 and are rejected, while length 50000 gives exactly 100 and is kept.
    // The cast avoids an integer division, which would turn 100.5 into 100.
    const bool flat = static_cast<double>(arc.radius) / length > KplotIllArcCheckRatio();
    int rejected = overLimit || tooShort || flat ? 1 : 0;
    if (rejected && KplotPlotInfoFile() != nullptr) {
        const std::string text = KplotArcInfoText(overLimit, describe != nullptr ? *describe : arc);
        std::fputs(text.c_str(), KplotPlotInfoFile());
    }
    // Applied after the report, so an arc rejected by these switches alone is replaced without
    // being described.
    if (KplotCorrectAllArcs() || (mode == 0 && KplotCorrectTanArcs()))
        rejected = 1;
    return rejected;
}

// The widths are compared first, so no switch can have a tapered arc rejected here. outline[0] is
// what gets judged, with its own radius and length, not those of the board arc.
int KplotCheckBoardArc(const KpatArc& arc, int mode)
{
    if (arc.startWidth != arc.endWidth)
        return 0;
    KgeoArc outline[2];
    if (arc.OuterSideArcs(outline) == 0)
        return 0;
    return KplotCheckArc(outline[0], mode, &arc);
}

int KplotHasTaperedArc(const KpatPolyline& polyline)
{
    KObjArray<KgeoFigure> elements;
    polyline.CollectElements(elements);
    int tapered = 0;
    // The loop ends through its condition rather than a return, so that DeleteAll below is reached
    // in either case.
    for (int i = 0; i < elements.Count() && !tapered; ++i) {
        const KgeoFigure& e = *elements.Items()[i];
        tapered = e.TypeCode() == KgeoTypePatArc && !static_cast<const KpatArc&>(e).IsUniform();
    }
    elements.DeleteAll();
    return tapered;
}

// Returns the result of Add, which KplotCorrectElementArcs takes as a failure when it is 0.
int KplotAppendWideLine(KObjArray<KgeoFigure>& list, const KgeoPoint& a, const KgeoPoint& b, std::int32_t width)
{
    return list.Add(new KpatLine(a, b, width, 0));
}

// Keeps the width given for the arc, which KplotAppendArcChordThin drops.
int KplotAppendArcChord(KObjArray<KgeoFigure>& list, std::int32_t width, const KgeoArc& arc)
{
    return KplotAppendWideLine(list, arc.start, arc.end, width);
}

int KplotAppendLine(KObjArray<KgeoFigure>& list, const KgeoPoint& a, const KgeoPoint& b)
{
    return list.Add(new KgeoLine(a, b));
}

int KplotAppendArcChordThin(KObjArray<KgeoFigure>& list, const KgeoArc& arc)
{
    return KplotAppendLine(list, arc.start, arc.end);
}

// Appends one figure per element in the same order, either a clone or a new line, and leaves
// elements unchanged. *replaced is only ever set to 1, so the caller must clear it first. After a
// return of 0, result still holds what was appended before.
int KplotCorrectElementArcs(const KObjArray<KgeoFigure>& elements, KObjArray<KgeoFigure>& result, int* replaced)
{
    for (int i = 0; i < elements.Count(); ++i) {
        const KgeoFigure& e = *elements.Items()[i];
        int appended = 1;
        switch (e.TypeCode()) {
        case KgeoTypeArc: {
            const auto& arc = static_cast<const KgeoArc&>(e);
            if (KplotCheckArc(arc, 1)) {
                appended = KplotAppendLine(result, arc.start, arc.end);
                *replaced = 1;
            } else {
                appended = result.Add(e.Clone());
            }
            break;
        }
        case KgeoTypeLine:
            appended = result.Add(e.Clone());
            break;
        case KgeoTypePatArc: {
            const auto& arc = static_cast<const KpatArc&>(e);
            if (KplotCheckBoardArc(arc, 1)) {
                appended = KplotAppendLine(result, arc.start, arc.end);
                *replaced = 1;
            } else {
                appended = result.Add(e.Clone());
            }
            break;
        }
        case KgeoTypePatTanArc:
        case KgeoTypePatOmitTanArc: {
            // The rounding is checked as a board arc of equal widths, which passes the test for
            // tapered arcs, and in mode 0, where KPLOT_CORRECT_TANARC counts and the limit for
            // short arcs does not.
            const auto& tan = static_cast<const KpatTanArc&>(e);
            KgeoArc rounding;
            // Without a rounding there is no arc to check, and the element is kept.
            if (!tan.GetArc(rounding)) {
                appended = result.Add(e.Clone());
            } else if (KplotCheckBoardArc(KpatArc(rounding, tan.width, tan.width), 0)) {
                appended = KplotAppendArcChordThin(result, rounding);
                *replaced = 1;
            } else {
                appended = result.Add(e.Clone());
            }
            break;
        }
        default:
            return 0;
        }
        if (!appended)
            return 0;
    }
    return 1;
}

// On the side of a neighbouring fillet the line runs to the corner instead of the end of the
// rounding; the four cases differ only in these end points.
int KplotReplaceTangentArc(const KObjArray<KgeoFigure>& elements, KObjArray<KgeoFigure>& result, const KpatTanArc& tanArc,
                           const KgeoArc& rounding, int index)
{
    const bool previousFillet = index > 0 && elements.Items()[index - 1]->TypeCode() == KgeoTypePatFillet;
    const bool nextFillet = index + 1 < elements.Count() && elements.Items()[index + 1]->TypeCode() == KgeoTypePatFillet;
    const KgeoPoint corner = tanArc.points[KpatTanArc::CornerIndex];
    // Must be tested before the single cases, which would also match. The line runs from the
    // corner to itself and keeps the width.
    if (previousFillet && nextFillet)
        return KplotAppendWideLine(result, corner, corner, tanArc.width);
    if (previousFillet)
        return KplotAppendWideLine(result, corner, rounding.end, tanArc.width);
    if (nextFillet)
        return KplotAppendWideLine(result, rounding.start, corner, tanArc.width);
    return KplotAppendArcChord(result, tanArc.width, rounding);
}
