// The colours of a printed page: see khbv_paper_colours.h.
#include "viewer/core/khbv_paper_colours.h"

#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLineContrast = 3.0;   // the least contrast at which a line stands out
constexpr int kFull = 65535;            // a channel of the colour table
constexpr int kStep = 257;              // one step of 0 to 255 in a channel of the colour table

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The sRGB channel of a linear value, rounded down so that a darkened colour is never lighter than asked.
int Encoded(double linear)
{
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::floor(c * 255.0 + 1e-9)), 0, 255);
}

double Luminance(const KhbvRgb& colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

}  // namespace

double KhbvPaperContrast(const KhbvRgb& colour)
{
    return 1.05 / (Luminance(colour) + 0.05);
}

KhbvRgb KhbvPaperInk(const KhbvRgb& colour)
{
    if (KhbvPaperContrast(colour) >= kLineContrast)
        return colour;
    const double luminance = Luminance(colour);
    // The contrast the colour had against black becomes its contrast against white: (L + 0.05) / 0.05 =
    // 1.05 / (L' + 0.05). Scaling the linear channels alike keeps the hue.
    const double paper = 1.05 * 0.05 / (luminance + 0.05) - 0.05;
    const double scale = std::max(paper, 0.0) / luminance;
    return {Encoded(Linear(colour.r) * scale), Encoded(Linear(colour.g) * scale), Encoded(Linear(colour.b) * scale)};
}

KhbvPaperColours::KhbvPaperColours(KgrContext& graphics) : graphics_(graphics)
{
    KgrXWinColor* table = graphics_.ColorTable();
    if (table == nullptr)
        return;
    for (int index = 0; index < table->Count(); ++index) {
        int r = 0, g = 0, b = 0;
        if (table->GetRGB(index, &r, &g, &b) == 0)
            break;   // the pens still follow the colours changed so far
        const KhbvRgb screen{r / kStep, g / kStep, b / kStep};
        const KhbvRgb paper = index == 0 ? KhbvRgb{255, 255, 255} : KhbvPaperInk(screen);
        if (paper == screen)
            continue;
        saved_.push_back({index, r, g, b});
        table->SetColorRGB(index, std::min(paper.r * kStep, kFull), std::min(paper.g * kStep, kFull),
                           std::min(paper.b * kStep, kFull));
    }
    graphics_.PenBrushSet().Recolour(*table);
}

KhbvPaperColours::~KhbvPaperColours()
{
    KgrXWinColor* table = graphics_.ColorTable();
    if (table == nullptr || saved_.empty())
        return;
    for (const Saved& colour : saved_)
        table->SetColorRGB(colour.index, colour.r, colour.g, colour.b);
    graphics_.PenBrushSet().Recolour(*table);
}
