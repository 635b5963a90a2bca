// KhbvBaseEH: the information box of a pick. Beside the pointer, over a cleared box, it lists what the
// first selection is (its description by the display database) and, once two objects have been picked,
// the distance between the previous selection and the new one, with a line between their nearest points.
// The box's text and line are highlight list (2, 5); the context keeps where the box lies so that redraws
// clear it again and the next pick or view change removes it.
#include "viewer/core/khbv_info_box.h"

#include "viewer/core/khbv_base_eh.h"

#include "foundation/k_string.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_font.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "ui/kapp_app.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_request_text.h"
#include "viewer/core/khbv_units.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kInfoList = 5;
constexpr int kNoDistance = 0x7fffffff;
// Character cell of the box's font in pixels when the font does not tell.
constexpr int kCharWidth = 7;
constexpr int kCharHeight = 14;

// The nearest points of two primitives over every pair of their figures; kNoDistance when no pair has a
// distance.
int NearestPoints(const KhbvDBPrim& a, const KhbvDBPrim& b, KgeoPointPair* nearest)
{
    int best = kNoDistance;
    for (int i = 0; i < a.FigureCount(); ++i) {
        for (int j = 0; j < b.FigureCount(); ++j) {
            KgeoPointPair pair{};
            const int distance = KpatNearestPoints(*a.FigureAt(i), *b.FigureAt(j), &pair);
            if (distance < best) {
                best = distance;
                *nearest = pair;
            }
        }
    }
    return best;
}

}  // namespace

KhbvInfoBoxText KhbvComposeInfoBox(KhbvDisplayDB& database, const KhbvSelection& first, const KhbvDBPrim* previous,
                                   const KhbvDBPrim& prim)
{
    KhbvInfoBoxText box;
    KString description;
    int count = database.DescribePrim(first.prim.get(), first.noun, first.layer, description);
    std::string text = description.Text() != nullptr ? description.Text() : "";
    if (previous != nullptr) {
        KgeoPointPair pair{};
        const int distance = NearestPoints(*previous, prim, &pair);
        text += "\n\n" + khbv_request::Label(57716) + ": ";
        if (distance != kNoDistance) {
            box.measured = true;
            box.nearest = pair;
            text += KhbvFormatLengthUnit(distance);
        } else {
            text += khbv_request::Label(57759);
        }
        count += 2;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        box.lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    while (!box.lines.empty() && box.lines.back().empty())
        box.lines.pop_back();
    box.count = std::max<int>(count, static_cast<int>(box.lines.size()));
    return box;
}

void KhbvBaseEH::ShowInfoBox(const KgeoPoint& at, const KhbvDBPrim& prim)
{
    KgrDevice* device = Device();
    KgrDisplayList* list = context_->GraphicsContext() != nullptr ? context_->GraphicsContext()->DisplayList() : nullptr;
    if (context_->objectInfoShown == 0 || device == nullptr || list == nullptr || !context_->IsDataOpen())
        return;
    EraseHighlightList(kInfoList);
    context_->HideInfoBox(canvas_);

    const KhbvInfoBoxText box = KhbvComposeInfoBox(context_->DisplayDatabase(), context_->Selection(1),
                                                   context_->Selection(2).prim.get(), prim);
    if (box.measured)
        list->AddLine(KgeoLine(KgeoPoint{box.nearest.x1, box.nearest.y1}, KgeoPoint{box.nearest.x2, box.nearest.y2}), 2,
                      kInfoList, 1);
    const std::vector<std::string>& lines = box.lines;
    const int count = box.count;

    int charWidth = kCharWidth;
    int charHeight = kCharHeight;
    device->SelectFont(context_->japaneseFont);
    if (const KgrFont* font = device->CurrentFont(); font != nullptr && font->GetAverageCharWidth() > 0) {
        charWidth = font->GetAverageCharWidth();
        charHeight = std::max(font->GetLineHeight(), 1);
    }
    device->SelectFont(0);
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    const int width = static_cast<int>(longest) * charWidth;
    const int height = (count + 1) * charHeight + 3;

    // In pixels: one character right of the point, its top (lines + 2) characters above it; moved left
    // and down as far as needed to stay in the window.
    KgeoPoint pixel;
    device->TransformPoint(&pixel, at);
    const KgeoBox& window = device->WindowBox();
    KgeoPoint corner{pixel.x + charWidth, pixel.y - (count + 2) * charHeight};
    corner.x = std::max(window.x1, std::min(corner.x, window.x2 - width));
    corner.y = std::max(window.y1, std::min(corner.y, window.y2 - height));
    device->InverseTransformPoint(&context_->infoPosition, corner);
    context_->infoSize = {width, height};
    context_->infoShown = 1;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        KgeoVectorText line;
        line.SetString(lines[i].c_str());
        line.characterWidth = 100;
        line.characterHeight = 200;
        device->InverseTransformPoint(&line.origin,
                                      KgeoPoint{corner.x, corner.y + static_cast<std::int32_t>(i + 1) * charHeight});
        list->AddText(line, 2, kInfoList, 1, nullptr);
    }
    context_->DrawHighlights(canvas_);
}
