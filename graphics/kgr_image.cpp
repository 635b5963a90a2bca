// Bitmaps: pixel copies, .bmp files, drawing and selection as a pattern.
#include "graphics/kgr_image.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/k_regexp.h"
#include "graphics/kgr_platform_palette.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_surface.h"

namespace {

// Turns packed one-bit rows, from a caller's pixels or a .bmp file, into a surface that a window
// can draw or use as a pattern. Setting pixels or a file name only stores the source; Realize
// builds the surface, and needs an owner set first. The pixel copy takes precedence over the file
// name, so each setter clears the other source. Drawing and selecting do nothing while there is no
// surface. File bytes pass through LoadBmpFile to DecodeBmp, which checks the headers before
// FromRows reads a pixel.
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 26;   // no one-bit bitmap of the limits is larger

std::uint32_t Le32(const std::uint8_t* p)
{
    // The bytes are widened to unsigned before shifting, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A one-bit surface of width x height from rows of packed bits (most significant bit leftmost).
std::unique_ptr<GdiSurface> FromRows(const std::uint8_t* rows, int width, int height, std::size_t stride, bool bottomUp,
                                     const std::uint8_t mono[2])
{
    auto surface = GdiSurface::Create(width, height, 1);
    if (surface == nullptr)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        std::uint8_t* out = surface->Row1(y);
        // The output holds one byte per pixel: x = 10 reads byte 1 shifted by 5, and mono maps
        // that bit to the stored value.
        for (int x = 0; x < width; ++x)
            out[x] = mono[(row[x >> 3] >> (7 - (x & 7))) & 1];
    }
    return surface;
}

}  // namespace

KgrImage::~KgrImage() = default;

KgrBitmap::KgrBitmap(const std::uint8_t* pixels, int width, int height, int hotX, int hotY)
{
    SetPixels(pixels, width, height, hotX, hotY);
}

KgrBitmap::~KgrBitmap()
{
    Release();
}

void KgrBitmap::SetPixels(const std::uint8_t* pixels, int width, int height, int hotX, int hotY)
{
    fileName_.clear();
    Release();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    hotX_ = hotX;
    hotY_ = hotY;
    // New pixels need SetOwner again before Realize succeeds.
    owner_ = nullptr;
    // A size that no bitmap can have keeps no pixel copy (and so does not realize).
    if (width_ > kGdiMaxSide || height_ > kGdiMaxSide || std::int64_t{width_} * height_ > kGdiMaxPixels)
        return;
    // A 10 x 3 bitmap takes 2 * 3 = 6 bytes. The spare byte keeps pixels_ non-empty even for a
    // zero size, so Realize does not turn to the file.
    const std::size_t bytes = static_cast<std::size_t>((width_ + 7) / 8) * static_cast<std::size_t>(height_);
    pixels_.assign(bytes + 1, 0);
    // Null pixels leave the copy all zero bits.
    if (pixels != nullptr)
        std::memcpy(pixels_.data(), pixels, bytes);
}

void KgrBitmap::SetFileName(const char* path)
{
    // The old pixel copy must go, as Realize would prefer it to the file.
    Release();
    fileName_ = path != nullptr ? path : "";
}

void KgrBitmap::Release()
{
    pixels_.clear();
    surface_.reset();
}

int KgrBitmap::Realize()
{
    if (owner_ == nullptr)
        return 0;
    if (!pixels_.empty()) {
        const std::uint8_t mono[2] = {0, 1};
        surface_ = FromRows(pixels_.data(), width_, height_, static_cast<std::size_t>((width_ + 7) / 8), false, mono);
        return surface_ != nullptr ? 1 : 0;
    }
    if (fileName_.empty())
        return 0;
    int bitCount = 0;
    surface_ = LoadBmpFile(fileName_, &bitCount);
    if (surface_ == nullptr || bitCount != 1) {
        surface_.reset();
        return 0;
    }
    // The file decides the size; the one given earlier is overwritten.
    width_ = surface_->Width();
    height_ = surface_->Height();
    hotX_ = hotY_ = 0;
    // The match is on the name as set, not on the .bmp name that LoadBmpFile may open in its
    // place.
    if (KRegexp(".*/flag[12].pm$").Match(fileName_.c_str()) == 1) {
        hotX_ = 23;
        hotY_ = 37;
    }
    return 1;
}

void KgrBitmap::Draw(KgrXWindow* window, const KgeoPoint& point)
{
    // With hot spot (23, 37), a draw at (100, 100) passes (77, 63) to the window.
    if (surface_ != nullptr && window != nullptr)
        window->BackBitmap(*surface_, point.x - hotX_, point.y - hotY_, width_, height_);
}

void KgrBitmap::SelectAsPattern(KgrXWindow* window)
{
    // The window gets a plain pointer; surface_ keeps ownership, and Release or another Realize
    // destroys that surface.
    if (surface_ != nullptr && window != nullptr)
        window->SetPatternBitmap(surface_.get());
}

std::unique_ptr<GdiSurface> KgrBitmap::LoadBmpFile(const std::string& path, int* bitCount)
{
    *bitCount = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const std::size_t dot = path.rfind('.');
        // For example, icons/flag1.pm is retried as icons/flag1.bmp.
        in.open((dot == std::string::npos ? path : path.substr(0, dot)) + ".bmp", std::ios::binary);
        if (!in)
            return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg answers -1, which the sign test catches before the size is used for the
    // buffer.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes)
        return nullptr;
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return nullptr;
    return DecodeBmp(bytes.data(), bytes.size(), bitCount);
}

std::unique_ptr<GdiSurface> KgrBitmap::DecodeBmp(const std::uint8_t* bytes, std::size_t size, int* bitCount)
{
    *bitCount = 0;
    // This size test comes first because the fixed header fields below are read without further
    // checks.
    if (size < kFileHeader + kInfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return nullptr;
    const std::uint8_t* info = bytes + kFileHeader;
    const std::uint32_t pixelOffset = Le32(bytes + 10);
    const std::int32_t width = static_cast<std::int32_t>(Le32(info + 4));
    const std::int32_t height = static_cast<std::int32_t>(Le32(info + 8));
    const std::uint16_t bits = Le16(info + 14);
    const std::uint32_t colours = Le32(info + 32);
    *bitCount = bits;
    // The bit count is already stored here, so the caller learns it even when the file is refused.
    if (Le32(info) != kInfoHeader || Le16(info + 12) != 1 || bits != 1 || Le32(info + 16) != 0 || colours > 2)
        return nullptr;
    if (width < 1 || width > kGdiMaxSide || height == 0 || height < -kGdiMaxSide || height > kGdiMaxSide)
        return nullptr;
    // The range test above has excluded the lowest 32-bit value, whose negation would overflow.
    const int rows = height < 0 ? -height : height;
    const std::size_t tableBytes = 2 * 4;
    // Rows fill whole 32-bit words: width 33 gives 64 / 32 * 4 = 8 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    // The offset is held against size before the subtraction, which would wrap otherwise; dividing
    // by the stride avoids a product of stride and rows.
    if (kFileHeader + kInfoHeader + tableBytes > size || pixelOffset < kFileHeader + kInfoHeader + tableBytes ||
        pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(rows))
        return nullptr;
    // The colour table: each entry that is not black is taken into the palette; a light entry reads as a
    // white (1) bit.
    std::uint8_t mono[2];
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t* entry = bytes + kFileHeader + kInfoHeader + 4 * i;
        const int b = entry[0], g = entry[1], r = entry[2];
        if (r != 0 || g != 0 || b != 0)
            KgrGetPlatformPalette()->AllocRGB(r, g, b);
        // Grey 128, 128, 128 sums to 384 and reads as 1, while pure red sums to 255 and reads as
        // 0.
        mono[i] = r + g + b >= 384 ? 1 : 0;
    }
    return FromRows(bytes + pixelOffset, width, rows, stride, height > 0, mono);
}
