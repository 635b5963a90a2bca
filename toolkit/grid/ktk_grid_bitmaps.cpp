// The one-bit pictures of toolkit bitmaps and the grid's seven shared bitmaps.
#include "toolkit/grid/ktk_grid_bitmaps.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_session.h"

#include <iterator>
#include <map>

namespace {

std::map<const KtkBitmap*, KtkMonoPicture>& pictures()
{
    // Built at first use, so it is ready whichever static initializer calls first. Keys are
    // addresses, so an entry must be erased before its address can belong to another bitmap.
    static std::map<const KtkBitmap*, KtkMonoPicture> all;
    return all;
}

// Runs parallel to the shared array: position 5 is bitmap 900, which the background step below
// relies on.
constexpr int kSharedIndices[] = {500, 600, 650, 700, 800, 900, 1000};
KtkBitmap* shared[std::size(kSharedIndices)] = {};
bool sharedMade = false;

// The frame: 15 rows of two bytes, the most significant bit leftmost, 15 columns used.
KtkMonoPicture framePicture()
{
    static const std::uint16_t rows[15] = {0xFFFF, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0x8002,
                                           0x8002, 0x8002, 0x8002, 0x8002, 0x8002, 0xFFFF, 0x0000};
    KtkMonoPicture picture;
    picture.width = 15;
    picture.height = 15;
    for (std::uint16_t row : rows) {
        // Column x is bit 15 - x, so 0x8002 sets columns 0 (bit 15) and 14 (bit 1); bit 0 is never
        // read.
        for (int x = 0; x < 15; ++x)
            picture.bits.push_back(static_cast<std::uint8_t>(row >> (15 - x) & 1));
    }
    return picture;
}

}  // namespace

void KtkSetMonoPicture(const KtkBitmap* bitmap, KtkMonoPicture picture)
{
    if (bitmap)
        pictures()[bitmap] = std::move(picture);
}

const KtkMonoPicture* KtkFindMonoPicture(const KtkBitmap* bitmap)
{
    auto found = pictures().find(bitmap);
    // The pointer survives later insertions, because map nodes do not move, but not
    // KtkForgetMonoPicture for the same bitmap.
    return found == pictures().end() ? nullptr : &found->second;
}

void KtkForgetMonoPicture(const KtkBitmap* bitmap) { pictures().erase(bitmap); }

void KtkGridMakeSharedBitmaps()
{
    if (sharedMade)
        return;
    sharedMade = true;
    const KtkMonoPicture frame = framePicture();
    for (std::size_t i = 0; i < std::size(kSharedIndices); ++i) {
        shared[i] = KtkCreateBitmap();
        if (kSharedIndices[i] != 1000)
            KtkSetMonoPicture(shared[i], frame);
    }
    if (KtkSession* session = KtkGetSession())
        shared[5]->SetBackground(session->GetDefaultColor("DefaultForeground"));
}

KtkBitmap* KtkGridSharedBitmap(int index)
{
    for (std::size_t i = 0; i < std::size(kSharedIndices); ++i) {
        if (kSharedIndices[i] == index)
            return shared[i];
    }
    // A listed index also gives null until KtkGridMakeSharedBitmaps has run, as the array starts
    // zeroed.
    return nullptr;
}
