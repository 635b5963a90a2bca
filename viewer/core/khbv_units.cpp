// The display unit and the texts of lengths: see khbv_units.h.
#include "viewer/core/khbv_units.h"

#include "model/layout/klay_units.h"
#include "viewer/core/resource/kbrd_resource.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keeps one display unit for the process and turns database lengths into texts or numbers in it.
// The length functions ask KhbvDisplayUnit, which settles a unit of 0 on first use. The texts then
// take scale and formats from one table row and end in the shared string, while the numeric
// conversions go through a unit record of the layout model.
int displayUnit = 0;
std::string shared;

struct UnitForm {
    int precision;
    const char* shortFormat;
    const char* fixedFormat;
    const char* suffix;
    const char* cursorFormat;
    // Units in one millimetre, a factor to multiply by.
    double perMm;
};

// The rows stand in the order of the unit codes, since FormOf takes row unit - 1.
constexpr UnitForm kForms[4] = {
    {5, "%.5lf", "%10.5lf", " mm", "%10.5lf,%10.5lf mm", 1.0},
    {6, "%.6lf", "%10.6lf", " inch", "%10.6lf,%10.6lf inch", 0.03937007874015748},
    {3, "%.3lf", "%10.3lf", " mil", "%10.3lf,%10.3lf mil", 39.37007874015748},
    {2, "%.2lf", "%10.2lf", " micron", "%10.2lf,%10.2lf micron", 1000.0},
};

const UnitForm* FormOf(int unit)
{
    return unit >= 1 && unit <= 4 ? &kForms[unit - 1] : nullptr;
}

std::string Printed(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Goes from database units to millimetres, then to the unit: 2540000 is 25.4 mm, or 1 inch. A unit
// without a row counts as millimetres.
double InUnit(double v, int unit)
{
    const UnitForm* form = FormOf(unit);
    return v * 0.00001 * (form != nullptr ? form->perMm : 1.0);
}

std::string ShortLength(double v, int unit)
{
    const double value = InUnit(v, unit);
    std::string text = Printed("%.10g", value);
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text + ".0";
    const UnitForm* form = FormOf(unit);
    // The length from the point onward includes the point itself, hence the + 1. For 100000 in
    // inches the text 0.03937007874 has 12 such characters against 7, and is printed again as
    // 0.039370; 2540000 gives "1", which has already left as "1.0".
    if (form != nullptr && text.size() - point >= static_cast<std::size_t>(form->precision) + 1)
        text = Printed(form->shortFormat, value);
    return text;
}

}  // namespace

void KhbvSetUnit(int unit) { displayUnit = unit; }
int KhbvGetUnit() { return displayUnit; }

int KhbvDisplayUnit()
{
    if (displayUnit == 0)
        displayUnit = KbrdBoardUnit() + 1;   // board.rsc codes 0 to 3 are the units 1 to 4
    return displayUnit;
}

const char* KhbvFormatReal(double x)
{
    shared = Printed("%.10g", x);
    if (shared.find('.') == std::string::npos)
        shared += ".0";
    return shared.c_str();
}

const char* KhbvFormatLength(double v)
{
    shared = ShortLength(v, KhbvDisplayUnit());
    return shared.c_str();
}

const char* KhbvFormatLengthUnit(double v)
{
    // Read once, so that the number and its suffix belong to the same unit.
    const int unit = KhbvDisplayUnit();
    shared = ShortLength(v, unit);
    if (const UnitForm* form = FormOf(unit))
        shared += form->suffix;
    return shared.c_str();
}

const char* KhbvFormatLengthFixed(double v)
{
    const int unit = KhbvDisplayUnit();
    const UnitForm* form = FormOf(unit);
    // A unit outside 1 to 4 gives an empty text here, whereas the short forms fall back to
    // millimetres without a suffix.
    shared = form != nullptr ? Printed(form->fixedFormat, InUnit(v, unit)) : std::string();
    return shared.c_str();
}

const char* KhbvCursorPositionFormat()
{
    const UnitForm* form = FormOf(KhbvDisplayUnit());
    return form != nullptr ? form->cursorFormat : kForms[0].cursorFormat;
}

namespace {

// Made afresh for each conversion, so a changed display unit takes effect at once.
KlayUnitRecord RecordOfDisplayUnit()
{
    const int unit = KhbvDisplayUnit();
    return KlayUnitRecord(unit == 2 ? KlayUnitInch : unit == 3 ? KlayUnitMil : unit == 4 ? KlayUnitMicron
                                                                                          : KlayUnitMillimetre);
}

}  // namespace

double KhbvDbToUnit(std::int32_t value)
{
    return RecordOfDisplayUnit().ToUser(value, -1);
}

std::int32_t KhbvUnitToDb(double value)
{
    return RecordOfDisplayUnit().ToDatabase(value, -1);
}
