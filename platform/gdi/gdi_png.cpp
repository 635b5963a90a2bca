// PNG encoding of surfaces with libpng into memory.
#include "platform/gdi/gdi_png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/gdi/gdi_surface.h"

namespace {

// Encodes a surface as PNG in memory and can write the result to a file. Rows are converted one at
// a time into a reused buffer, and libpng passes its output in pieces to this callback, which
// appends them to the vector registered as its io pointer. A libpng failure comes back as an empty
// vector, which GdiWritePng checks before opening the file, so a failed encoding leaves an
// existing file untouched.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given in place of null, for which libpng would fall back to its stdio flush and treat the vector
// as a FILE.
void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> GdiEncodePng(const GdiSurface& surface, GdiPngEncoding encoding)
{
    // Both buffers are reached through pointers that do not change after setjmp, so that a libpng error
    // (a longjmp back here) finds them intact.
    auto out = std::make_unique<std::vector<std::uint8_t>>();
    auto row = std::make_unique<std::vector<png_byte>>();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct(png);
    // An error in a libpng call below returns here with setjmp non-zero, so this branch frees both
    // structs for those failures too.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, out.get(), AppendBytes, NoFlush);
    const bool mono = surface.IsMono();
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()),
                 mono ? 1 : 8, mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (encoding == GdiPngEncoding::Fast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    } else {
        png_set_compression_level(png, 9);
    }
    png_write_info(png, info);
    // Mono rows are rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2.
    row->resize(mono ? (static_cast<std::size_t>(surface.Width()) + 7) / 8 : static_cast<std::size_t>(surface.Width()) * 3);
    for (int y = 0; y < surface.Height(); ++y) {
        // Mono pixels are only ORed in, so bits of the previous row would otherwise remain.
        std::fill(row->begin(), row->end(), 0);
        for (int x = 0; x < surface.Width(); ++x) {
            if (mono) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (surface.Row1(y)[x])
                    (*row)[static_cast<std::size_t>(x >> 3)] |= static_cast<png_byte>(0x80 >> (x & 7));
            } else {
                const std::uint32_t c = surface.Row32(y)[x];
                (*row)[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(c & 0xFF);
                (*row)[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8 & 0xFF);
                (*row)[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c >> 16 & 0xFF);
            }
        }
        png_write_row(png, row->data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(*out);
}

bool GdiWritePng(const GdiSurface& surface, const std::string& path, GdiPngEncoding encoding)
{
    const std::vector<std::uint8_t> bytes = GdiEncodePng(surface, encoding);
    if (bytes.empty())
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first, so the file is closed even after a short write, and its result counts
    // because buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}
