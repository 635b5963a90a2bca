// Fuzz target of the drawing modes: the input is a stored vertex array (16 bytes per record, a ragged tail
// dropped, as the pattern figures' fuzz target reads it), made into a board polyline (solid, square-ended
// and dashed), a polygon with a pen and a painted surface with a pen, each drawn by every mode. Every
// record written must lie inside the stream; a drawing that does not end is reported by the fuzzer's
// timeout. Replayed over the pattern figures' corpus as a test.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/kpat_dsm_factory.h"
#include "foundation/k_error_stack.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"

namespace {

constexpr std::size_t kMaxRecords = 256;

// Walks the stream record by record; a record that runs past the cursor is a fault of the modes.
void CheckStream()
{
    int cursor = 0;
    const std::int32_t* words = KpatPrimitiveWords(&cursor);
    for (int pos = 0; pos < cursor;) {
        const int length = KpatPrimitiveRecordLength(words, pos, cursor);
        if (length == 0)
            std::abort();
        pos += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t whole = std::min(size / KpatVertex::kStoredSize, kMaxRecords) * KpatVertex::kStoredSize;
    std::vector<KpatVertex> records;
    if (!KpatLoadVertices(data, whole, &records))
        std::abort();
    const int n = static_cast<int>(records.size());
    KpatPolyline polyline(records.data(), n);
    polyline.SetDashPattern(300, 100, 50);
    KpatPolygon polygon(records.data(), n);
    polygon.penWidth = 50;
    KpatSurface surface(records.data(), n);
    surface.penWidth = 30;
    surface.paintWidth = 200;
    for (int selector = KpatSelectPhotoAperture; selector <= KpatSelectSimple; ++selector) {
        KpatDsmBase* mode = KpatCreateDrawingMode(selector);
        for (const std::uint16_t flags : {0x00, 0x10, 0x02}) {
            polyline.flags = flags;
            KpatDrawModeEntry(mode, KpatDsmEntry::Polyline, polyline);
            CheckStream();
        }
        KpatDrawModeEntry(mode, KpatDsmEntry::Polygon, polygon);
        CheckStream();
        KpatDrawModeEntry(mode, KpatDsmEntry::Surface, surface);
        CheckStream();
        KpatDestroyDrawingMode(mode);
    }
    KErrorStack::Clear();
    return 0;
}
