// The design grid on the canvas: see khbv_grid.h.
#include "viewer/core/khbv_grid.h"

#include "foundation/kgeo_round.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_grid.h"

#include <cstdint>

namespace {

// Paints the design grid through one grid set that is created at the first Draw and kept until
// Release. Set must supply a pitch before Draw shows anything; Draw chooses lattices, spacing and
// marker sizes, and Emit puts one lattice at a time into the set and draws it. The key of the set
// and the index of its current area grid carry over from one Emit to the next, so that each new
// lattice can replace the last.
KgeoPoint Times(const KgeoPoint& pitch, const KgeoPoint& multiples)
{
    // The product is formed in 64 bits and then clamped, so a large pitch cannot wrap round to a
    // small or negative one.
    return {KgeoClamp32(std::int64_t{pitch.x} * multiples.x), KgeoClamp32(std::int64_t{pitch.y} * multiples.y)};
}

}  // namespace

void KhbvGrid::Set(const KgeoPoint& origin, const KgeoPoint& pitch, const int first[2], const int second[2])
{
    origin_ = origin;
    pitch_ = pitch;
    first_ = {first[0], first[1]};
    second_ = {second[0], second[1]};
}

void KhbvGrid::Emit(KgrDevice* device, const KgeoPoint& pitch, const KgeoPoint& multiples, int markerSize,
                    int least, int style)
{
    // One axis that is too dense is enough to drop the lattice; a negative pitch fails here too
    // when the least spacing is not negative.
    if (pitch.x < least || pitch.y < least)
        return;
    KgrGridSet* set = context_->FindGridSet(setKey_);
    if (set == nullptr)
        return;
    if (areaIndex_ >= 0)
        set->RemoveAt(areaIndex_);
    KgeoBox visible;
    // The window is taken back to world units, so the area grid covers just what is visible now
    // and has to be rebuilt after a pan or zoom.
    device->InverseTransformBox(&visible, device->WindowBox());
    areaIndex_ = set->AddAreaGrid(visible, origin_, pitch, multiples, 1, style);
    device->MarkerSize().Set(markerSize);
    device->DrawGridSet(setKey_);
}

void KhbvGrid::Draw(KgrDevice* device, int emphasis, int minPixels, int style, int withFirst, int withSecond)
{
    if (device == nullptr)
        return;
    if (context_ == nullptr)
        context_ = device->Context();
    if (context_ == nullptr)
        return;
    if (setKey_ < 0) {
        setKey_ = context_->NewGridSet();
        context_->AddGridSet(setKey_);
    }
    // A pitch of zero on either axis has no lattice; returning here also comes before the device's
    // marker settings are touched.
    if (pitch_.x == 0 || pitch_.y == 0)
        return;
    const int savedSize = device->MarkerSize().value;
    const int savedType = device->MarkerType().value;
    device->ShowGridSet(setKey_);
    device->MarkerType().Set(emphasis ? 4 : 0);

    const int marker = emphasis ? 3 : 2;
    const int areaStyle = emphasis ? 0 : style;
    // The limit is turned from pixels into world units for Emit: with minPixels 5 it is 5 pixels,
    // or 8 with emphasis.
    int least = device->InverseTransformLength(emphasis ? minPixels + 3 : minPixels);
    const KgeoPoint multiples = emphasis ? KgeoPoint{1, 1} : KgeoPoint{0, 0};
    const KgeoPoint markersOnly{1, 1};
    const bool onlyOne = !withFirst;
    // With a pitch of 100 and second 10, the coarse lattice has a spacing of 1000. The plain pitch
    // of 100 is used here only when neither lattice is asked for.
    if (withSecond)
        Emit(device, Times(pitch_, second_), multiples, marker, least, areaStyle);
    else if (onlyOne)
        Emit(device, pitch_, multiples, marker, least, areaStyle);
    if (!onlyOne) {
        if (!emphasis) {
            if (withSecond)
                Emit(device, Times(pitch_, first_), markersOnly, marker, least, areaStyle);
            else
                Emit(device, pitch_, first_, marker, least, areaStyle);
        } else {
            if (!withSecond)
                Emit(device, pitch_, markersOnly, 3, least, areaStyle);
            // The larger markers need more room, so the limit is raised to minPixels + 5. They are
            // drawn last, over the small ones.
            least = device->InverseTransformLength(minPixels + 5);
            Emit(device, Times(pitch_, first_), markersOnly, 5, least, areaStyle);
        }
    }
    device->MarkerSize().Set(savedSize);
    device->MarkerType().Set(savedType);
    device->HideGridSet(setKey_);
}

int KhbvGrid::Release()
{
    if (context_ == nullptr)
        return 0;
    int result = setKey_;
    if (setKey_ >= 0) {
        KgrGridSet* set = context_->FindGridSet(setKey_);
        if (set != nullptr && areaIndex_ >= 0)
            set->RemoveAt(areaIndex_);
        result = context_->RemoveGridSet(setKey_);
    }
    // Forgetting the context makes a second Release return 0 without touching the set again.
    context_ = nullptr;
    return result;
}
