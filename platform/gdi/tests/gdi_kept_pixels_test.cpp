// The pixel memory that dropped surfaces leave for the next ones.
#include "platform/gdi/gdi_kept_pixels.h"
#include "platform/gdi/gdi_surface.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t kMb = std::size_t{1} << 20;

void* Map(std::size_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

// A surface made on the memory of a dropped one of its size, painted white, starts black to its last pixel,
// of both depths.
TEST(GdiKeptPixelsTest, ASurfaceOnADroppedOnesMemoryStartsBlack)
{
    const struct {
        int width, height, bits;
    } sizes[] = {{1024, 512, 32}, {1031, 517, 32}, {2053, 1031, 1}};
    for (const auto& size : sizes) {
        const void* pixels = nullptr;
        {
            auto dropped = GdiSurface::Create(size.width, size.height, size.bits);
            ASSERT_NE(dropped, nullptr);
            dropped->Fill(kGdiWhite);
            pixels = size.bits == 32 ? static_cast<const void*>(dropped->Row32(0)) : dropped->Row1(0);
        }
        auto surface = GdiSurface::Create(size.width, size.height, size.bits);
        ASSERT_NE(surface, nullptr);
        const void* reused = size.bits == 32 ? static_cast<const void*>(surface->Row32(0)) : surface->Row1(0);
        EXPECT_EQ(reused, pixels) << size.width << " x " << size.height << ": the dropped surface's memory";
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(surface->Pixel(x, y), kGdiBlack) << size.width << " x " << size.height << " at " << x << "," << y;
    }
}

// The newest mapping of a size is taken first; the oldest goes once kMostKept are kept; a mapping over
// kLargestKept and a size never given are not there to take.
TEST(GdiKeptPixelsTest, KeepsTheNewestFewOfBoundedSize)
{
    const std::size_t bytes = 6 * kMb;   // a size no surface of the other tests maps
    std::vector<void*> given;
    for (std::size_t i = 0; i <= GdiKeptPixels::kMostKept; ++i) {
        given.push_back(Map(bytes));
        ASSERT_NE(given.back(), nullptr);
        GdiKeptPixels::Give(given.back(), bytes);
    }
    for (std::size_t i = 0; i < GdiKeptPixels::kMostKept; ++i) {
        void* taken = GdiKeptPixels::Take(bytes);
        EXPECT_EQ(taken, given[given.size() - 1 - i]) << "take " << i;
        if (taken != nullptr)
            munmap(taken, bytes);
    }
    EXPECT_EQ(GdiKeptPixels::Take(bytes), nullptr) << "the oldest was unmapped";

    const std::size_t large = GdiKeptPixels::kLargestKept + 2 * kMb;
    GdiKeptPixels::Give(Map(large), large);
    EXPECT_EQ(GdiKeptPixels::Take(large), nullptr);
    EXPECT_EQ(GdiKeptPixels::Take(10 * kMb), nullptr);
}

}  // namespace
