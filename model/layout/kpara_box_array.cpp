// Box arrays and stored boxes: see kpara_box_array.h.
#include "model/layout/kpara_box_array.h"

#include "objectdb/pk_archive.h"

#include <algorithm>

// Stores a box as four 32-bit integers and an array as its boxes in turn, with the array helpers
// handing each box to the single-box ones.
void KparaWriteBox(PkArchive& archive, const KgeoBox& box)
{
    archive.WriteBe<std::int32_t>(box.x1);
    archive.WriteBe<std::int32_t>(box.y1);
    archive.WriteBe<std::int32_t>(box.x2);
    archive.WriteBe<std::int32_t>(box.y2);
}

void KparaReadBox(PkArchive& archive, KgeoBox& box)
{
    // Read into locals first, because sorting needs both corners: stored 10, 0, 4, 7 becomes x 4
    // to 10, y 0 to 7.
    const auto a = archive.ReadBe<std::int32_t>();
    const auto b = archive.ReadBe<std::int32_t>();
    const auto c = archive.ReadBe<std::int32_t>();
    const auto d = archive.ReadBe<std::int32_t>();
    box.Set(KgeoBoxRep{std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)});
}

void KparaWriteBoxArray(PkArchive& archive, const KparaBoxArray& array)
{
    KlayWriteEach(archive, array, [&](const KgeoBox& box) { KparaWriteBox(archive, box); });
}

void KparaReadBoxArray(PkArchive& archive, KparaBoxArray& array)
{
    // 16 is the stored size of one box, four 4-byte integers.
    KlayReadSized(archive, array, 16, [&](KgeoBox& box) { KparaReadBox(archive, box); });
}
