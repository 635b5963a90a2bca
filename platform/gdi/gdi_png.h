// PNG output of surfaces through libpng, for pictures and for the byte-for-byte golden tests: a colour
// surface becomes 8-bit RGB, a mono surface 1-bit greyscale (bit 1 white). The encoding uses fixed
// settings and writes no time or text chunks, so the same pixels always give the same bytes (for each
// encoding).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GdiSurface;

// How hard the encoder works on the same pixels: the smallest file (zlib's best compression, adaptive row
// filters: the goldens' encoding), or a fast one (zlib's fastest level, no row filters: a picture of a
// screen's size in a few tens of milliseconds, at some more bytes).
enum class GdiPngEncoding { Smallest, Fast };

// The PNG bytes of the surface; empty when libpng fails.
std::vector<std::uint8_t> GdiEncodePng(const GdiSurface& surface, GdiPngEncoding encoding = GdiPngEncoding::Smallest);
// Writes the PNG file; false when encoding or writing fails.
bool GdiWritePng(const GdiSurface& surface, const std::string& path, GdiPngEncoding encoding = GdiPngEncoding::Smallest);
