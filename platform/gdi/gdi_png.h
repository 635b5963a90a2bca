// PNG output of surfaces through libpng, for pictures and for the byte-for-byte golden tests: a colour
// surface becomes 8-bit RGB, a mono surface 1-bit greyscale (bit 1 white). The encoding uses fixed
// settings and writes no time or text chunks, so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GdiSurface;

// The PNG bytes of the surface; empty when libpng fails.
std::vector<std::uint8_t> GdiEncodePng(const GdiSurface& surface);
// Writes the PNG file; false when encoding or writing fails.
bool GdiWritePng(const GdiSurface& surface, const std::string& path);
