// The paper of a plot: named sizes, codes, sizes in millimetres, the orientation, and the fit of the
// paper to the plotted data (see kplot_core.h).
//
//   paper  long side   short side (database units)     paper  long side   short side
//   A0     118900000   84100000                        B1     103000000   72800000
//   A1     84100000    59400000                        B2     72800000    51500000
//   A2     59400000    42000000                        B3     51500000    36400000
//   A3     42000000    29700000                        B4     36400000    25700000
//   A4     29700000    21000000                        B5     25700000    18200000   (B sizes are JIS)
//   A      27940000    21590000   (11 x 8.5 in)        D      86360000    55880000
//   B      43180000    27940000                        E      111760000   86360000
//   C      55880000    43180000
#include "plot/kplot_core.h"

#include "plot/manager/kplm_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a paper name, code or size in millimetres into the stored width, height and orientation of
// a plot. The setters may leave two things open: the paper itself (automatic) and the orientation
// (2). FitPaper settles both from the extent of the data, so it has to run after the setters and
// once that extent is known. It then limits an automatic paper to what the plotter holds, and
// m_paperFitted keeps a finished fit from being repeated.
struct PaperSize {
    const char* name;
    std::int32_t longSide;
    std::int32_t shortSide;
};

// The order is part of the contract: OfManagerCode indexes this table with code - 1, so code 6
// must find B1 at index 5 and code 11 must find A at index 10.
constexpr PaperSize kPapers[] = {
    {"A0", 118900000, 84100000}, {"A1", 84100000, 59400000},  {"A2", 59400000, 42000000},
    {"A3", 42000000, 29700000},  {"A4", 29700000, 21000000},  {"B1", 103000000, 72800000},
    {"B2", 72800000, 51500000},  {"B3", 51500000, 36400000},  {"B4", 36400000, 25700000},
    {"B5", 25700000, 18200000},  {"A", 27940000, 21590000},   {"B", 43180000, 27940000},
    {"C", 55880000, 43180000},   {"D", 86360000, 55880000},   {"E", 111760000, 86360000},
};

const PaperSize* Named(const char* name)
{
    for (const PaperSize& p : kPapers) {
        if (std::strcmp(p.name, name) == 0)
            return &p;
    }
    return nullptr;
}

// The paper of a plotter-manager paper code (1 A0 .. 10 B5, 11 A .. 15 E), or null.
const PaperSize* OfManagerCode(int code)
{
    return code >= 1 && code <= 15 ? &kPapers[code - 1] : nullptr;
}

// The automatic paper: the first of B5, A4, B4, A3, B3, A2, B2, A1, B1, A0 larger on both sides.
PaperSize FittingPaper(std::int32_t longMeasure, std::int32_t shortMeasure)
{
    // Both comparisons are strict, so data exactly as large as A4 (29700000 x 21000000) gets B4.
    // Every name listed is in kPapers, so p is not null.
    for (const char* name : {"B5", "A4", "B4", "A3", "B3", "A2", "B2", "A1", "B1", "A0"}) {
        const PaperSize* p = Named(name);
        if (p->longSide > longMeasure && p->shortSide > shortMeasure)
            return *p;
    }
    // Data too large for A0 gets a paper of its own measure.
    return {"", longMeasure, shortMeasure};
}

KString Upper(KString name)
{
    name.ToUpper();
    return name;
}

// A size in millimetres as database units, truncated; false when it is not a number or lies outside the
// 32-bit range of a stored size (above about 21 metres), which the truncation could not represent.
bool MillimetresToUnits(float millimetres, std::int32_t& units)
{
    const double value = millimetres * 100000.0;
    // The negated form also refuses a NaN, for which both comparisons are false. The bounds lie
    // one beyond the 32-bit range because truncation drops the fraction: -2147483648.5 still fits.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    units = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

void KplotCore::StorePaper(std::int32_t longSide, std::int32_t shortSide, int orientation)
{
    // Orientation 1 puts the short side across, so A4 becomes 21000000 wide and 29700000 high. An
    // undecided 2 is stored like 0 until FitPaper settles it.
    m_paper.width = orientation == 1 ? shortSide : longSide;
    m_paper.height = orientation == 1 ? longSide : shortSide;
}

int KplotCore::SetPaperName(KString name)
{
    const KString upper = Upper(name);
    m_orientation = 0;
    if (upper == "AUTO") {
        // An unknown name matches neither branch and leaves the paper as it was, still with result
        // 1.
        m_autoPaper = 1;
        m_paper = KplotPaper{};
    } else if (const PaperSize* p = Named(upper.Text() != nullptr ? upper.Text() : "")) {
        StorePaper(p->longSide, p->shortSide, 0);
    }
    return 1;
}

int KplotCore::SetPaperNameOriented(KString name, int orientation)
{
    if (orientation < 0 || orientation > 2)
        return 0;
    m_orientation = orientation;
    const KString upper = Upper(name);
    const PaperSize* p = Named(upper.Text() != nullptr ? upper.Text() : "");
    if (upper == "AUTO")
        m_autoPaper = 1;
    // Automatic paper is stored as 0 x 0, which FitPaper takes as still to be chosen. An unknown
    // name also gives 0 x 0 here, whereas SetPaperName keeps the old size.
    StorePaper(p != nullptr ? p->longSide : 0, p != nullptr ? p->shortSide : 0, orientation);
    return 1;
}

int KplotCore::SetPaperCode(unsigned code, int orientation, std::int32_t customLong, std::int32_t customShort)
{
    if (orientation < 0 || orientation > 2)
        return 0;
    m_orientation = orientation;
    // These codes are not the plotter manager's: they count from 0 and run E to A at the end, so
    // 10 is E here while manager code 11 is A.
    static constexpr const char* kByCode[] = {"A0", "A1", "A2", "A3", "A4", "B1", "B2", "B3",
                                              "B4", "B5", "E",  "D",  "C",  "B",  "A"};
    if (code < 15) {
        const PaperSize* p = Named(kByCode[code]);
        StorePaper(p->longSide, p->shortSide, orientation);
    } else if (code == 15) {
        StorePaper(customLong, customShort, orientation);
    } else if (code == 16) {
        m_autoPaper = 1;
        StorePaper(0, 0, orientation);
    } else {
        return 0;
    }
    return 1;
}

int KplotCore::SetPaperSize(float width, float height)
{
    // Zero for both sides means no size was given, and the current paper stays, automatic or not.
    if (width == 0.0f && height == 0.0f)
        return 1;
    std::int32_t w = 0, h = 0;
    // Both sides are converted before a member changes, so a refused size leaves the paper intact.
    if (!MillimetresToUnits(width, w) || !MillimetresToUnits(height, h))
        return 0;
    m_orientation = 0;
    m_paper.width = w;
    m_paper.height = h;
    m_autoPaper = 0;
    return 1;
}

int KplotCore::SetPaperSizeOriented(float width, float height, int orientation)
{
    if (orientation < 0 || orientation > 2)
        return 0;
    // Stored ahead of the size test, so a call with 0 x 0 changes the orientation alone.
    m_orientation = orientation;
    if (width == 0.0f && height == 0.0f)
        return 1;
    std::int32_t w = 0, h = 0;
    if (!MillimetresToUnits(width, w) || !MillimetresToUnits(height, h))
        return 0;
    m_paper.width = orientation == 1 ? h : w;
    m_paper.height = orientation == 1 ? w : h;
    m_autoPaper = 0;
    return 1;
}

int KplotCore::FitPaper()
{
    if (m_paperFitted)
        return 1;
    // A fixed paper with a definite orientation needs no fit. m_paperFitted stays clear, so a
    // later change to automatic is still honoured.
    if (m_autoPaper == 0 && m_orientation != 2)
        return 1;
    // The named and coded setters leave m_autoPaper at 1, so a paper chosen after AUTO is
    // recognised by its nonzero sides and kept.
    if (m_autoPaper == 1 && m_paper.width != 0 && m_paper.height != 0)
        return 1;
    const KgeoBox& e = m_dataExtent;
    int orientation = m_orientation;
    // The 64-bit differences cannot overflow for extreme coordinates. Data as wide as it is high
    // counts as landscape.
    if (orientation == 2)
        orientation = std::int64_t{e.x2} - e.x1 < std::int64_t{e.y2} - e.y1 ? 1 : 0;
    if (m_autoPaper == 1) {
        // The measure runs from the origin, or from the data's lower edge when that is negative: x
        // from 1000000 to 20000000 needs 20000000, from -5000000 it needs 25000000.
        const auto w = static_cast<std::int32_t>(std::int64_t{e.x2} - std::min<std::int32_t>(e.x1, 0));
        const auto h = static_cast<std::int32_t>(std::int64_t{e.y2} - std::min<std::int32_t>(e.y1, 0));
        const std::int32_t longMeasure = orientation == 1 ? h : w;
        const std::int32_t shortMeasure = orientation == 1 ? w : h;
        const PaperSize paper = FittingPaper(longMeasure, shortMeasure);
        StorePaper(paper.longSide, paper.shortSide, orientation);
    } else if (orientation == 1) {
        // Only orientation 2 reaches this branch, and its sides were stored unswapped.
        std::swap(m_paper.width, m_paper.height);
    }
    m_orientation = orientation;
    if (m_autoPaper == 1 && m_manager && m_manager->GetEnvErrorFlags() == 0) {
        const PaperSize* cap = m_manager->SelectPlotter(m_target) ? OfManagerCode(m_manager->GetSelectedPaperSize())
                                                                  : Named("A0");
        if (cap != nullptr) {
            std::int32_t longSide = std::max(m_paper.width, m_paper.height);
            std::int32_t shortSide = std::min(m_paper.width, m_paper.height);
            // One side too large is enough to replace both, so the result is a real paper: B1
            // under a limit of A1 becomes 84100000 x 59400000.
            if (longSide > cap->longSide || shortSide > cap->shortSide) {
                longSide = cap->longSide;
                shortSide = cap->shortSide;
            }
            StorePaper(longSide, shortSide, orientation);
        }
    }
    m_paperFitted = 1;
    return 1;
}
