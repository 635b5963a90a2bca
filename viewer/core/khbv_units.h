// The display unit of the viewer and the texts of lengths in it. Coordinates stay in database units of
// 0.00001 mm; what the user reads is formatted in one process-wide display unit: 1 mm, 2 inch, 3 mil,
// 4 micron, 0 not chosen yet (then the unit of board.rsc, default mm, is taken on first use).
//
//   unit    precision  short    fixed     suffix     cursor position
//   mm      5          %.5lf    %10.5lf   " mm"      "%10.5lf,%10.5lf mm"
//   inch    6          %.6lf    %10.6lf   " inch"    "%10.6lf,%10.6lf inch"
//   mil     3          %.3lf    %10.3lf   " mil"     "%10.3lf,%10.3lf mil"
//   micron  2          %.2lf    %10.2lf   " micron"  "%10.2lf,%10.2lf micron"
//
// The formatters answer one shared text that stays valid until the next call of any of them.
#pragma once

#include <cstdint>

void KhbvSetUnit(int unit);
int KhbvGetUnit();
// The stored unit, or (when 0) the unit of board.rsc, stored from then on (1 to 4; mm by default).
int KhbvDisplayUnit();

// "%.10g", with ".0" appended when the text has no point.
const char* KhbvFormatReal(double x);
// A length in database units in the display unit: the "%.10g" text, cut to the unit's precision when its
// fraction is longer; KhbvFormatLengthUnit adds the suffix; KhbvFormatLengthFixed uses the fixed format.
const char* KhbvFormatLength(double v);
const char* KhbvFormatLengthUnit(double v);
const char* KhbvFormatLengthFixed(double v);
// The cursor position format of the display unit.
const char* KhbvCursorPositionFormat();

// Conversions through the layout model's unit record, honouring the precision setting.
double KhbvDbToUnit(std::int32_t value);
std::int32_t KhbvUnitToDb(double value);
