// The arc check of the plot output: before the figures of a page at a magnification above 1.0 are
// emitted, arcs that a plotter could not draw are replaced by straight lines between their ends. An arc
// is rejected when its radius at the plot's magnification exceeds 2147483647 units (21474.83647 mm), when
// its radius is more than the ratio limit times its length (a nearly straight arc), or, when asked for,
// when it is shorter than 100 units at the magnification. Every rejected arc is described in the plot
// information report when one is open (kplot_plot_info.h).
//
// Switches, configuration variables read on first use and kept ("set" means present and not empty):
//   KPLOT_NOT_ILLARCCHK        set: the conversion neither checks nor corrects arcs
//   KPLOT_ILLARCCHK_RATIO      the ratio limit of radius to length (100, also when not a number)
//   KPLOT_ILLARCCHK_ARCLEN     set: mode-1 arcs shorter than 100 units are rejected
//   KPLOT_CORRECT_ALLARC       set: every checked arc is rejected
//   KPLOT_CORRECT_TANARC       set: every arc checked in mode 0 (tangent arcs) is rejected
//   KPLOT_NOTCORRECT_DIFFWIDARC set: board arcs of two widths are kept as they are
// Mode 1 checks plain and board arcs, mode 0 tangent arcs.
#pragma once

#include "foundation/k_arrays.h"

#include <cstdint>
#include <string>

class KgeoArc;
class KgeoFigure;
class KpatArc;
class KpatPolyline;
class KpatTanArc;
struct KgeoPoint;

int KplotNotIllArcCheck();
int KplotIllArcCheckRatio();
int KplotIllArcCheckArcLen();
int KplotCorrectAllArcs();
int KplotCorrectTanArcs();
int KplotNotCorrectDiffWidArc();
// Reads the switches again on their next use (a host that changed its configuration, the tests).
void KplotResetArcCheckSwitches();

// The process-wide magnification of the current page (1.0 at the start).
double KplotMagnification();
void KplotSetMagnification(double magnification);

// 1 when the arc is to be replaced; describe names the figure in the report (the arc itself when null).
int KplotCheckArc(const KgeoArc& arc, int mode, const KgeoFigure* describe = nullptr);
// 0 without a check for an arc of two widths, and when its outline cannot be built; else the check of its
// first outline arc, describing the board arc.
int KplotCheckBoardArc(const KpatArc& arc, int mode);
// 1 when an element of the polyline is a board arc of two widths.
int KplotHasTaperedArc(const KpatPolyline& polyline);
// The outline elements (arcs, lines, board arcs, tangent arcs) corrected into result; *replaced becomes 1
// when an arc was replaced. 0 at an element of another kind or when an append failed.
int KplotCorrectElementArcs(const KObjArray<KgeoFigure>& elements, KObjArray<KgeoFigure>& result, int* replaced);
// The replacement of a rejected tangent arc between two neighbours (index names it in elements).
int KplotReplaceTangentArc(const KObjArray<KgeoFigure>& elements, KObjArray<KgeoFigure>& result, const KpatTanArc& tanArc,
                           const KgeoArc& rounding, int index);
int KplotAppendWideLine(KObjArray<KgeoFigure>& list, const KgeoPoint& a, const KgeoPoint& b, std::int32_t width);
int KplotAppendArcChord(KObjArray<KgeoFigure>& list, std::int32_t width, const KgeoArc& arc);
int KplotAppendLine(KObjArray<KgeoFigure>& list, const KgeoPoint& a, const KgeoPoint& b);
int KplotAppendArcChordThin(KObjArray<KgeoFigure>& list, const KgeoArc& arc);
// The report text of one rejected arc, in the report's language.
std::string KplotArcInfoText(bool overLimit, const KgeoFigure& figure);
