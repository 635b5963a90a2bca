// CAM helpers: see kcam_helpers.h.
#include "viewer/core/cam/kcam_helpers.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_mb_convert.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"
#include "viewer/core/resource/kbrd_resource.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Compares points and values within a small tolerance, converts database coordinates to the board
// resource's unit and fetches an object's comment text. The unit is cached here, with -1 for not
// read yet, until KcamForgetBoardUnit drops it.
int cachedUnit = -1;

constexpr double kMmPerUnit = 0.00001;

}  // namespace

int KcamPointsNear(const KgeoPoint& p, const KgeoPoint& q)
{
    // Widened to 64 bits because the difference of two 32-bit coordinates can overflow.
    return std::llabs(std::int64_t{p.x} - q.x) <= 3 && std::llabs(std::int64_t{p.y} - q.y) <= 3 ? 1 : 0;
}

int KcamValuesNear(std::int32_t a, std::int32_t b)
{
    return std::llabs(std::int64_t{a} - b) < 4 ? 1 : 0;
}

int KcamBoardUnit()
{
    if (cachedUnit < 0) {
        KbrdResource resource;
        resource.ReadBoardRsc();
        // Other codes become 0, which is cached too, so the file is not read again.
        cachedUnit = resource.unit >= 1 && resource.unit <= 3 ? resource.unit : 0;
    }
    return cachedUnit;
}

void KcamForgetBoardUnit()
{
    cachedUnit = -1;
}

int KcamToBoardUnit(double out[2], const KgeoPoint& point)
{
    const int unit = KcamBoardUnit();
    // Indexed by unit code, from millimetres: 2540000 database units are 25.4 mm, which gives 1
    // for unit 1 and 1000 for unit 2.
    static constexpr double kFactor[] = {1.0, 0.03937007874015748, 39.37007874015748, 1000.0, 0.0032808398950131233};
    const double factor = unit >= 0 && unit <= 4 ? kFactor[unit] : 1.0;
    out[0] = point.x * kMmPerUnit * factor;
    out[1] = point.y * kMmPerUnit * factor;
    return unit;
}

int KcamGetComment(KlayObject* object, KString* out)
{
    const KlayPropEntry* entry = object != nullptr ? object->FindPropByName("comment") : nullptr;
    if (entry == nullptr || entry->Text() == nullptr)
        return 0;
    if (KGetMbCodeSet() == KMbCodeSetEuc) {
        // Leaves room for each byte to become two, plus the terminator.
        std::vector<char> converted(std::strlen(entry->Text()) * 2 + 1);
        KMbFromSjis(entry->Text(), converted.data(), static_cast<int>(converted.size()));
        *out = converted.data();
    } else {
        *out = entry->Text();
    }
    return 1;
}
