// Colour tables of the devices.
#include "graphics/kgr_color_table.h"

#include <algorithm>
#include <atomic>

#include "graphics/kgr_color_names.h"

namespace {

// The stamps of the window tables: drawn from one process-wide sequence, so that a table made where an
// earlier one was freed never repeats its stamp.
std::uint64_t NextStamp()
{
    // Relaxed order is enough: the stamps need only be distinct, and no other data is published
    // through the counter.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// A negative count gives an empty table. Entries start at -1, which GetColor answers as 0.
KgrColorTbl::KgrColorTbl(int colourCount) : entries_(static_cast<std::size_t>(std::max(colourCount, 0)), -1) {}

KgrXWinColor::KgrXWinColor(int colourCount, int kind) : KgrColorTbl(colourCount), stamp_(NextStamp()), kind_(kind) {}

// Both counts are clamped, the planes to the already clamped colour count, so Total() -
// planeCount_ cannot fall below 0 here: 10 colours with 12 planes gives 10 planes and a first
// plane index of 0.
KgrXWinColor::KgrXWinColor(const char* name, int colourCount, int planeCount)
    : KgrColorTbl(std::clamp(colourCount, 0, 0xFFFF)),
      stamp_(NextStamp()),
      planeCount_(static_cast<std::uint16_t>(std::clamp(planeCount, 0, std::clamp(colourCount, 0, 0xFFFF)))),
      name_(name ? name : "")
{
}

int KgrXWinColor::AddColor(int r, int g, int b)
{
    if (allocationMode_ == 0 || kind_ != 1 || GetAllocationFlag() == 0 || entries_.size() >= 0xFFFF)
        return 0;
    // Dividing by 257 maps 0..65535 onto 0..255, so (65535, 0, 257) is stored as 0x0100FF. A
    // packed colour is never negative, which keeps -1 free to mean none.
    entries_.push_back(static_cast<std::int32_t>((std::clamp(r, 0, 65535) / 257) | (std::clamp(g, 0, 65535) / 257) << 8 |
                                                 (std::clamp(b, 0, 65535) / 257) << 16));
    EntriesChanged();
    return 1;
}

void KgrXWinColor::EntriesChanged()
{
    stamp_ = NextStamp();
}

int KgrXWinColor::AddColorByName(const char* name)
{
    int r = 0, g = 0, b = 0;
    return KgrLookupColorName(name, &r, &g, &b) ? AddColor(r, g, b) : 0;
}

int KgrXWinColor::SetColorByName(int index, const char* name)
{
    int r = 0, g = 0, b = 0;
    if (!realized_ || !KgrLookupColorName(name, &r, &g, &b))
        return 0;
    SetColorRGB(index, r, g, b);
    return 1;
}

int KgrXWinColor::SetMode(int mode)
{
    if (!realized_)
        return 0;
    mode_ = mode;
    return 1;
}

int KgrXWinColor::RealizeWithMode(int mode)
{
    // The mode is replaced on every call, but the default colours are filled in only on the first.
    allocationMode_ = mode;
    Realize();
    return 1;
}

int KgrXWinColor::SetColorRGB(int index, int r, int g, int b)
{
    if (!realized_ || index < 0 || index >= Total() + 2 || index > 0xFFFF)
        return 0;
    // An index past the end grows the table, and entries skipped on the way stay at -1: with 10
    // entries, setting index 11 leaves index 10 without a colour.
    if (index >= Count())
        entries_.resize(static_cast<std::size_t>(index) + 1, -1);
    entries_[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(
        (std::clamp(r, 0, 65535) / 257) | (std::clamp(g, 0, 65535) / 257) << 8 | (std::clamp(b, 0, 65535) / 257) << 16);
    EntriesChanged();
    return 0;
}

std::uint32_t KgrXWinColor::GetColor(int index) const
{
    // The reduction is made once. With 20 entries and 4 planes, index 21 reads entry 17, while
    // index 25 becomes 21, is still past the end and gives 0.
    if (index >= Total())
        index -= planeCount_;
    if (index < 0 || index >= Count() || entries_[static_cast<std::size_t>(index)] < 0)
        return 0;
    return static_cast<std::uint32_t>(entries_[static_cast<std::size_t>(index)]);
}

int KgrXWinColor::GetRGB(int index, int* r, int* g, int* b) const
{
    if (!realized_)
        return 0;
    // An entry without a colour reads as black here, and the answer is still 1.
    const std::uint32_t c = GetColor(index);
    *r = static_cast<int>(c & 0xFF) * 257;
    *g = static_cast<int>(c >> 8 & 0xFF) * 257;
    *b = static_cast<int>(c >> 16 & 0xFF) * 257;
    return 1;
}

void KgrXWinColor::Realize()
{
    // A second fill would overwrite colours set since the first.
    if (realized_)
        return;
    realized_ = 1;
    // Black, White, Black, Red, Blue, Yellow, Cyan, Green, LightPink, LightBlue, then White.
    static const std::int32_t kDefaults[10] = {0x000000, 0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000,
                                               0x00FFFF, 0xFFFF00, 0x00FF00, 0xC1B6FF, 0xE6D8AD};
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i] = i < 10 ? kDefaults[i] : 0xFFFFFF;
    EntriesChanged();
}
