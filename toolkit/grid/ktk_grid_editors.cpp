// The in-place editors: construction, the scheduled commit on focus loss, and the spin field's value.
#include "toolkit/grid/ktk_grid_editors.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_grid_input.h"
#include "toolkit/ktk_color.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives the posted call the plain void pointer signature it needs; the pointer is the grid passed
// to PostCall below.
void commitLater(void* grid) { KtkGridEditorFocusLost(static_cast<KtkGrid*>(grid)); }

}  // namespace

// A detached editor has a null grid, and one without a parent is not in a window; neither posts a
// commit.
void KtkGridEditorLostFocus(KtkGrid* grid, KtkWidgetBase* editor)
{
    if (!grid || !editor->GetParent())
        return;
    // The pending state is recorded before the call is posted, because the call itself carries
    // only the grid.
    KtkGridSetEditorActive(1);
    KtkGridSetEditorWindow(grid->Widget());
    grid->Widget()->PostCall(commitLater, grid);
}

void KtkGridEditListCallback(void* grid, KtkEvent* event)
{
    if (event->kind != KtkEv::Activate || !grid)
        return;
    static_cast<KtkGrid*>(grid)->EndEdit(1);
    event->result = 1;
}

KtkGridEditField::KtkGridEditField(KtkGrid* grid) : KtkMultiLineField("", nullptr, 1, 0, 0), grid_(grid) {}

KtkGridSpecialField::KtkGridSpecialField(KtkGrid* grid, int inputMode)
    : KtkTextField("", 0, inputMode, 0, 1, 1), grid_(grid)
{
}

KtkGridEditList::KtkGridEditList(KtkGrid* grid, int editable)
    : KtkOptionList(0, 0, 0, 0, editable, 1, 0), grid_(grid), editable_(editable)
{
    SetBackgroundColor(KtkGridSharedColors().cellBackground);
    SetCallback(KtkGridEditListCallback, grid);
}

// The full int range is allowed because the value counts steps, not units: 1.50 is held as 150
// steps of 0.01.
KtkGridEditSpin::KtkGridEditSpin(KtkGrid* grid, int integer) : KtkSpinField(INT_MIN, INT_MAX, 3), grid_(grid)
{
    SetFormat(integer ? KtkSpinInteger : KtkSpinReal);
}

// The number of decimals written in a decimal text ("1.50" 2, "2e-3" 3, "15" 0).
static int decimalsOf(const char* text)
{
    // Skips a sign or blanks before the number.
    const char* p = text;
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '.')
        ++p;
    int decimals = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '.') {
        for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p)
            ++decimals;
    }
    // An exponent shifts the decimals: 1.5e1 has 1 - 1 = 0, and 2e-3 has 0 + 3 = 3. The clamp
    // keeps a huge exponent from overflowing the int.
    if (*p == 'e' || *p == 'E')
        decimals -= static_cast<int>(std::clamp(std::strtol(p + 1, nullptr, 10), -100L, 100L));
    // At most 9 decimals are kept, so the step is never finer than 0.000000001.
    return decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
}

void KtkGridEditSpin::SetFromText(const char* text)
{
    // An empty cell shows 0 and leaves the step and the decimals as they were.
    if (!text || !*text) {
        SetValue(0);
        return;
    }
    if (GetFormat() == KtkSpinInteger) {
        SetValue(static_cast<int>(std::strtol(text, nullptr, 10)));
        return;
    }
    decimals_ = decimalsOf(text);
    // The step is set before the value, which is counted in it.
    const double step = std::pow(10.0, -decimals_);
    SetStep(step);
    // 1.50 divided by 0.01 may come out slightly below 150, and the cast would cut it to 149,
    // hence the rounding. Counts outside the int range are clamped first, since converting them
    // would be undefined.
    const double units = std::round(std::strtod(text, nullptr) / step);
    SetValue(units >= INT_MAX ? INT_MAX : units <= INT_MIN ? INT_MIN : static_cast<int>(units));
}

KString KtkGridEditSpin::ValueText() const
{
    char text[64];
    // Printing with the stored number of decimals keeps trailing zeros, so 150 steps of 0.01 give
    // 1.50 again.
    if (GetFormat() == KtkSpinInteger || decimals_ == 0)
        std::snprintf(text, sizeof text, "%d", GetValue());
    else
        std::snprintf(text, sizeof text, "%.*f", decimals_, GetValue() * GetStep());
    return KString(text);
}
