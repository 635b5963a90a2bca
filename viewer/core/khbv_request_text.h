// The pieces of the object information texts: message labels by number in the language in use, lengths
// in the display unit, angles in degrees, and the "label : value" lines of the reports (the label
// left-justified in 16 characters). Every piece is a copy: the formatters of the units share one buffer.
#pragma once

#include <cstdint>
#include <string>

struct KgeoPoint;

namespace khbv_request {

// The message text of a number ("Message No.%d" when it has none).
std::string Label(int number);
// A database length in the display unit, short (no suffix) or fixed (10 characters wide).
std::string Short(double length);
std::string Fixed(double length);
// An angle in radians, normalised to [0, 360) degrees, as "%.10g" with ".0" when it has no point.
std::string Degrees(double radians);
// "%-16s:" of a label.
std::string Heading(int label);
// "%-16s:%s\n" of a label and a value.
std::string Line(int label, const std::string& value);
// A point in brackets, its two coordinates separated by a comma: "[x,y]".
std::string Coordinates(std::int32_t x, std::int32_t y);

}  // namespace khbv_request
