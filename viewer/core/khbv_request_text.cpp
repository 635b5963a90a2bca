// The pieces of the object information texts: see khbv_request_text.h.
#include "viewer/core/khbv_request_text.h"

#include "foundation/kgeo_angle.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_units.h"

#include <cstdio>

namespace khbv_request {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

std::string Label(int number)
{
    return KcamAppErrorLog().Text(number);
}

std::string Short(double length)
{
    return KhbvFormatLength(length);
}

std::string Fixed(double length)
{
    return KhbvFormatLengthFixed(length);
}

std::string Degrees(double radians)
{
    // An angle of -pi/2 normalises to 3*pi/2 and so reads "270.0".
    KgeoAngle angle(radians);
    angle.Normalize();
    return KhbvFormatReal(angle.Value() * 180.0 / kPi);
}

std::string Heading(int label)
{
    // The width pads by bytes and cuts nothing: a label of 20 bytes has its colon right after it.
    // Text that does not fit is cut at 511 bytes, and the colon is lost with the tail.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%-16s:", Label(label).c_str());
    return buffer;
}

std::string Line(int label, const std::string& value)
{
    return Heading(label) + value + "\n";
}

std::string Coordinates(std::int32_t x, std::int32_t y)
{
    return "[" + Short(x) + "," + Short(y) + "]";
}

}  // namespace khbv_request
