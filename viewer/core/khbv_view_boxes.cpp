// The view boxes of a viewer context: see khbv_view_boxes.h.
#include "viewer/core/khbv_view_boxes.h"

#include "viewer/core/khbv_display_db.h"

#include <cstring>

namespace {

// Works out the boxes a view can be set to. An extent, passed in or looked up in the display
// database, is enlarged about its centre, and the caller's home box is the answer when no usable
// extent is found.
constexpr double kMargin = 1.1;
constexpr std::int32_t kSmallest = 1000;

const KgeoBox* LayerExtent(KhbvDisplayDB& database, const char* name)
{
    // A layer of the right name but without an extent is passed over, so a later one of the same
    // name can still answer.
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        if (layer->Name() != nullptr && std::strcmp(layer->Name(), name) == 0 && layer->Extent() != nullptr)
            return layer->Extent();
    }
    return nullptr;
}

}  // namespace

KgeoBox KhbvSheetBox()
{
    return KgeoBox(0, 0, 42000000, 29700000);
}

KgeoBox KhbvScaledBox(const KgeoBox& box, double factor)
{
    KgeoBox scaled(box);
    KgeoPoint centre;
    box.ReferencePoint(&centre);
    scaled.Scale(factor, centre);
    return scaled;
}

KgeoBox KhbvHomeViewBox(const KgeoBox& extent, const KgeoBox& home)
{
    // Widened first: from -2000000000 to 2000000000 the width is 4000000000, beyond 32 bits.
    const std::int64_t width = std::int64_t{extent.x2} - extent.x1;
    const std::int64_t height = std::int64_t{extent.y2} - extent.y1;
    // Both sides must exceed 1000; a long extent of no height keeps the home box.
    return width > kSmallest && height > kSmallest ? KhbvScaledBox(extent, kMargin) : home;
}

KgeoBox KhbvWholeAreaBox(KhbvDisplayDB& database, bool footprint, const KgeoBox& home)
{
    if (footprint)
        return database.Extent() != nullptr ? *database.Extent() : home;
    for (const char* name : {"BOARD", "LAYOUT"}) {
        if (const KgeoBox* extent = LayerExtent(database, name))
            return KhbvScaledBox(*extent, kMargin);
    }
    return home;
}
