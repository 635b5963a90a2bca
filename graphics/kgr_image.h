// Images of the context's image table: monochrome bitmaps made from pixel data or read from a .bmp file.
// The window device uses a registered image as a user fill pattern (patterns 7 and up select image
// pattern - 7) and as a user marker, and draws one with its hot spot on a point. KgrImage is the base of
// no pixels: it realizes, and draws and selects nothing. Registering an image (KgrContext::AddImage) sets
// its owner and realizes it; an image that does not realize is refused.
//
// .bmp files (little-endian), of which only one bit per pixel is taken:
//   offset 0   2   "BM"
//          2   4   file size (not trusted)
//         10   4   offset of the pixel data
//         14   4   information header size: 40
//         18   4   width (1..32767)          22  4  height (non-zero; negative: rows top down)
//         26   2   planes (1)                28  2  bits per pixel (1)
//         30   4   compression (0)           46  4  colours used (0, 1 or 2)
//         54   2 x 4 colour table (blue, green, red, 0)
// Rows are padded to 4 bytes, bottom row first. A file whose headers do not say this, or whose pixel data
// is shorter than its rows, is refused before anything is allocated for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/kgeo_point.h"

class GdiSurface;
class KgrXWindow;

class KgrImage {
public:
    KgrImage() = default;
    virtual ~KgrImage();
    KgrImage(const KgrImage&) = delete;
    KgrImage& operator=(const KgrImage&) = delete;

    virtual int Realize() { return 1; }
    virtual void Release() {}
    // Draws the image with its hot spot at the device point.
    virtual void Draw(KgrXWindow*, const KgeoPoint&) {}
    // Makes the image the window's current pattern bitmap.
    virtual void SelectAsPattern(KgrXWindow*) {}

    void SetOwner(const void* owner) { owner_ = owner; }
    const void* Owner() const { return owner_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    KgeoPoint HotSpot() const { return {hotX_, hotY_}; }

protected:
    const void* owner_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int hotX_ = 0;
    int hotY_ = 0;
    std::string fileName_;
};

class KgrBitmap : public KgrImage {
public:
    // Rows of ceil(width / 8) bytes, most significant bit leftmost, 1 bits white.
    KgrBitmap(const std::uint8_t* pixels, int width, int height, int hotX, int hotY);
    ~KgrBitmap() override;

    void SetPixels(const std::uint8_t* pixels, int width, int height, int hotX, int hotY);
    // An image read from a file when it is realized (the pixels given before are released).
    void SetFileName(const char* path);

    // Makes the bitmap: from the pixel copy, or from the file (1 bit per pixel only): 1, else 0.
    int Realize() override;
    void Release() override;
    void Draw(KgrXWindow* window, const KgeoPoint& point) override;
    void SelectAsPattern(KgrXWindow* window) override;

    const GdiSurface* Surface() const { return surface_.get(); }
    const std::vector<std::uint8_t>& PixelCopy() const { return pixels_; }

    // Reads a .bmp file (the name with ".bmp" from its last "." on when it cannot be read): the bitmap of a
    // one-bit file, and its bit count in *bitCount; null for a file that cannot be read or is refused.
    static std::unique_ptr<GdiSurface> LoadBmpFile(const std::string& path, int* bitCount);
    // The same for the bytes of a file.
    static std::unique_ptr<GdiSurface> DecodeBmp(const std::uint8_t* bytes, std::size_t size, int* bitCount);

private:
    std::vector<std::uint8_t> pixels_;   // the pixel copy plus one spare byte; empty for a file image
    std::unique_ptr<GdiSurface> surface_;
};
