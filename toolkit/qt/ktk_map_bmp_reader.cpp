// Windows bitmap files of 1, 4 and 8 bits per pixel, checked field by field (table in the header).
#include "toolkit/qt/ktk_map_bmp_reader.h"

#include "foundation/k_os_helpers.h"
#include "platform/gdi/gdi_surface.h"

#include <cstdio>

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// Building the number byte by byte makes it independent of the machine's byte order and of
// alignment. The widening comes before the shifts because a top byte of 128 or more would overflow
// a signed int when shifted by 24.
std::uint32_t le32(const std::uint8_t* p)
{
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Returns false so that a check can report and leave in one statement. The reason is dropped when
// the caller passes no string.
bool refuse(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

}  // namespace

bool KtkMapReadBmp(const std::uint8_t* bytes, std::size_t size, KtkMapBmpPicture& out, std::string* error)
{
    // The result is emptied first, so nothing from an earlier picture survives a refusal.
    out = KtkMapBmpPicture();
    // These 54 bytes cover every fixed header field read below, so those reads need no checks of
    // their own.
    if (size < kFileHeaderSize + 40)
        return refuse(error, "file shorter than its headers");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return refuse(error, "no BM signature");
    const std::uint32_t pixelOffset = le32(bytes + 10);
    const std::uint8_t* info = bytes + kFileHeaderSize;
    const std::uint32_t headerSize = le32(info);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return refuse(error, "unknown information header size");
    if (kFileHeaderSize + headerSize > size)
        return refuse(error, "information header runs past the end");
    const std::int32_t width = static_cast<std::int32_t>(le32(info + 4));
    const std::int32_t height = static_cast<std::int32_t>(le32(info + 8));
    const int planes = le16(info + 12);
    const int bits = le16(info + 14);
    const std::uint32_t compression = le32(info + 16);
    const std::uint32_t coloursUsed = le32(info + 32);
    if (planes != 1)
        return refuse(error, "planes other than 1");
    if (bits != 1 && bits != 4 && bits != 8)
        return refuse(error, "only 1, 4 and 8 bits per pixel are read");
    if (compression != 0)
        return refuse(error, "compressed pixels");
    // The limits come before any arithmetic on the sizes: they keep the negation of a top-down
    // height and the products of width and bits from overflowing.
    if (width < 1 || width > kGdiMaxSide || height == 0 || height < -kGdiMaxSide || height > kGdiMaxSide)
        return refuse(error, "width or height out of range");
    const std::uint32_t tableSize = 1u << bits;
    if (coloursUsed > tableSize)
        return refuse(error, "more colours than the bit count holds");
    // A count of 0 stands for a full table, so an 8-bit file then has 256 entries.
    const std::uint32_t colours = coloursUsed == 0 ? tableSize : coloursUsed;
    const std::size_t tableStart = kFileHeaderSize + headerSize;
    const std::size_t tableEnd = tableStart + std::size_t{colours} * 4;
    // The pixels may not start inside the table or beyond the data, so the subtraction from size
    // further down cannot wrap.
    if (tableEnd > size || pixelOffset < tableEnd || pixelOffset > size)
        return refuse(error, "colour table or pixel offset out of place");
    const int rows = height < 0 ? -height : height;
    // Rows are padded to whole groups of four bytes: 10 pixels of 4 bits are 40 bits, and (40 +
    // 31) / 32 * 4 gives 8 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    // Dividing the available bytes by the stride avoids a product of stride and rows that might
    // overflow.
    if ((size - pixelOffset) / stride < static_cast<std::size_t>(rows))
        return refuse(error, "pixel rows missing");
    out.width = width;
    out.height = rows;
    out.bitsPerPixel = bits;
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint8_t* entry = bytes + tableStart + 4 * i;
        // The file stores an entry as blue, green, red and a fourth byte that is not used here.
        out.colourTable.push_back(GdiRgb(entry[2], entry[1], entry[0]));
    }
    out.surface = GdiSurface::Create(width, rows, bits == 1 ? 1 : 32);
    if (!out.surface)
        return refuse(error, "no memory for the picture");
    for (int r = 0; r < rows; ++r) {
        // A positive height means the bottom row comes first in the file: of 3 rows, picture row 0
        // is read from file row 2.
        const std::uint8_t* row = bytes + pixelOffset + stride * static_cast<std::size_t>(height < 0 ? r : rows - 1 - r);
        for (int x = 0; x < width; ++x) {
            const int bitOffset = x * bits;
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 starts at
            // bit 8 and is shifted down by 4, while x = 3 starts at bit 12 and is shifted by 0.
            const int index = (row[bitOffset / 8] >> (8 - bits - bitOffset % 8)) & ((1 << bits) - 1);
            // An index past a short colour table reads as black.
            const GdiColor colour = static_cast<std::uint32_t>(index) < colours ? out.colourTable[index] : 0;
            if (bits == 1)
                out.surface->SetPixel(x, r, colour);
            else
                out.surface->Row32(r)[x] = colour;
        }
    }
    return true;
}

bool KtkMapReadBmpFile(const char* path, KtkMapBmpPicture& out, std::string* error)
{
    std::FILE* file = KOpenRegularFile(path);
    if (!file)
        return refuse(error, "cannot open the file");
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    std::size_t n;
    bool tooLarge = false;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        // The limit is tested before the block is appended, so the buffer never grows past it.
        if (bytes.size() + n > kMaxBmpFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    // fread returns 0 at the end and on an error alike, so the error flag decides; it has to be
    // read before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
        return refuse(error, "file too large");
    if (failed)
        return refuse(error, "cannot read the file");
    return KtkMapReadBmp(bytes.data(), bytes.size(), out, error);
}
