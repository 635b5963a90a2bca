// What a copy of an aperture accepts of each member: see kmrl_apertures.h.
#include "model/mrl/kmrl_apertures.h"

namespace {

// Decides member by member what a copied aperture takes over. Each number goes to KmrlCopyChecked
// with its test and the message for a refusal, and a refused one leaves the default the copy was
// made with. A refusal does not stop the rest: a thermal with spokeCount 9 keeps 4 but still gets
// its valid sizes and angle.
constexpr std::uint16_t kLargestAngle = 359;

bool IsAngle(std::int16_t angle)
{
    // The cast turns -1 into 65535, so one comparison refuses negative angles as well as those
    // above 359.
    return static_cast<std::uint16_t>(angle) <= kLargestAngle;
}

}  // namespace

template <std::int32_t SpokeCountMessage>
void KmrlThermalValues<SpokeCountMessage>::CopyChecked(const KmrlThermalValues& from)
{
    KmrlCopyChecked(outer, from.outer, from.outer > 0, KmrlMsgBadSize);
    KmrlCopyChecked(inner, from.inner, from.inner > 0, KmrlMsgBadSize);
    KmrlCopyChecked(spokeWidth, from.spokeWidth, from.spokeWidth > 0, KmrlMsgBadSize);
    KmrlCopyChecked(spokeCount, from.spokeCount, from.spokeCount >= 1 && from.spokeCount <= 8, SpokeCountMessage);
    KmrlCopyChecked(spokeAngle, from.spokeAngle, from.spokeAngle <= kLargestAngle, KmrlMsgBadAngle);
}

// CopyChecked is defined here and not in the header, so a further message variant needs its own
// line to link.
template struct KmrlThermalValues<KmrlMsgBadSize>;
template struct KmrlThermalValues<KmrlMsgBadRange>;

void KmrlDoughnutValues::CopyChecked(const KmrlDoughnutValues& from)
{
    KmrlCopyChecked(outer, from.outer, from.outer > 0, KmrlMsgBadSize);
    KmrlCopyChecked(inner, from.inner, from.inner > 0, KmrlMsgBadSize);
}

void KmrlFreeShapeValues::CopyChecked(const KmrlFreeShapeValues& from)
{
    shapeName.Assign(from.shapeName);
    KmrlCopyChecked(angle, from.angle, IsAngle(from.angle), KmrlMsgBadAngle);
}

void KmrlRectangleValues::CopyChecked(const KmrlRectangleValues& from)
{
    KmrlCopyChecked(width, from.width, from.width > 0, KmrlMsgBadSize);
    KmrlCopyChecked(height, from.height, from.height > 0, KmrlMsgBadSize);
    KmrlCopyChecked(angle, from.angle, IsAngle(from.angle), KmrlMsgBadAngle);
}
