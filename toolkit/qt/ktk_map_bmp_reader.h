// The reader of Windows bitmap files for the toolkit's pictures: uncompressed pictures with a colour table
// of 1, 4 or 8 bits per pixel. Every header field is checked before use; anything else is refused.
//
//   offset size  field (little-endian)
//   0      2     "BM"
//   2      4     file size (not trusted: the bytes present count)
//   10     4     offset of the pixel rows from the start of the file
//   14     4     information header size: 40, 108 or 124 (the later forms add fields read by no one here)
//   18     4     width, 1..32767
//   22     4     height, 1..32767 (rows bottom-up) or -1..-32767 (top-down)
//   26     2     planes: 1
//   28     2     bits per pixel: 1, 4 or 8
//   30     4     compression: 0 (none)
//   46     4     colours used: 0 (all 2^bits) up to 2^bits
//   14+hs  4*n   colour table, n = colours used: blue, green, red, 0; it must end before the pixel rows
//   off    ...   rows of ((width * bits + 31) / 32) * 4 bytes; all of them must be present
#pragma once

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


struct KtkMapBmpPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<GdiColor> colourTable;        // as read, R | G << 8 | B << 16
    std::unique_ptr<GdiSurface> surface;      // 1 bit: a mono surface (bit set: white); else 32 bits
};

// The picture of the bytes of a bitmap file; false with a reason in *error for anything refused.
bool KtkMapReadBmp(const std::uint8_t* bytes, std::size_t size, KtkMapBmpPicture& out, std::string* error);
// The same from a file (at most kMaxBmpFileBytes are read; a larger file is refused).
bool KtkMapReadBmpFile(const char* path, KtkMapBmpPicture& out, std::string* error);

constexpr std::size_t kMaxBmpFileBytes = std::size_t{1} << 28;
