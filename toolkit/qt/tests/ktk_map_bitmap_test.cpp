// Bitmaps: files written by Pillow and ImageMagick decode to the pixels those tools read back, refused
// files (24 bits, lying headers) are refused, file names get their extension, and the three drawing looks
// (transparent colour picture, monochrome in the owner's colours, disabled) match small goldens.
#include "toolkit/qt/tests/ktk_map_test_support.h"
#include "toolkit/qt/tests/ktk_map_golden.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "testing/temp_dir.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_color.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_bmp_reader.h"

#include <QImage>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Reads a whole file unchanged: binary mode and stream buffer iterators keep every byte,
// whitespace included. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KtkMapBmp, FilesOfOtherWritersDecodeToTheirPixels)
{
    for (const char* name : {"pillow_1bit", "magick_1bit", "magick_4bit", "magick_4bit_v5", "pillow_8bit", "magick_8bit"}) {
        SCOPED_TRACE(name);
        KtkMapBmpPicture picture;
        std::string error;
        ASSERT_TRUE(KtkMapReadBmpFile((std::string("bmp/") + name + ".bmp").c_str(), picture, &error)) << error;
        // The PNG of the same name holds the expected pixels; converting it to RGB32 lets one
        // comparison serve pictures of every bit depth.
        const QImage expected = QImage(QString("bmp/") + name + ".png").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.width, expected.width());
        ASSERT_EQ(picture.height, expected.height());
        // Only 1-bit files may give a monochrome surface; 4-bit and 8-bit ones must give a colour
        // surface.
        EXPECT_EQ(picture.surface->IsMono(), picture.bitsPerPixel == 1);
        // Wrong pixels are counted and checked once per file, so a bad decode gives one failure
        // with a total and not one for each pixel.
        int differing = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const QRgb e = expected.pixel(x, y);
                if (picture.surface->Pixel(x, y) != GdiRgb(qRed(e), qGreen(e), qBlue(e)))
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(KtkMapBmp, TwentyFourBitsAndLyingHeadersAreRefused)
{
    KtkMapBmpPicture picture;
    std::string error;
    EXPECT_FALSE(KtkMapReadBmpFile("bmp/magick_24bit.bmp", picture, &error));
    EXPECT_EQ(error, "only 1, 4 and 8 bits per pixel are read");

    const std::vector<std::uint8_t> good = ReadBytes("bmp/pillow_8bit.bmp");
    // The untouched file must load first; otherwise the refusals below could come from the file
    // itself and not from the patched field.
    ASSERT_TRUE(KtkMapReadBmp(good.data(), good.size(), picture, &error)) << error;
    struct Patch {
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Each entry overwrites one little-endian header field and names the exact reason expected.
    // For example, {0x2c, 1, 0, 0} at offset 46 claims 300 colours, while 8 bits can index only
    // 256. Offset 54 is where the colour table begins after the 14-byte and 40-byte headers, so
    // pixel rows cannot start there.
    const Patch patches[] = {
        {0, {'B', 'A'}, "no BM signature"},
        {14, {41, 0, 0, 0}, "unknown information header size"},
        {26, {2, 0}, "planes other than 1"},
        {30, {1, 0, 0, 0}, "compressed pixels"},
        {18, {0, 0, 0, 0}, "width or height out of range"},
        {22, {0x40, 0x9c, 0, 0}, "width or height out of range"},     // 40000 rows
        {46, {0x2c, 1, 0, 0}, "more colours than the bit count holds"},
        {10, {0xff, 0xff, 0, 0}, "colour table or pixel offset out of place"},
        {10, {54, 0, 0, 0}, "colour table or pixel offset out of place"},     // rows over the table
    };
    for (const Patch& p : patches) {
        // A fresh copy for each patch keeps the damage from adding up, so every reason belongs to
        // one field.
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(bytes.data() + p.offset, p.bytes.data(), p.bytes.size());
        EXPECT_FALSE(KtkMapReadBmp(bytes.data(), bytes.size(), picture, &error)) << p.reason;
        EXPECT_EQ(error, p.reason);
    }
    // With five bytes cut off the end the headers are still valid, and only the check of the pixel
    // data against the file's length can refuse it.
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 5);
    EXPECT_FALSE(KtkMapReadBmp(cut.data(), cut.size(), picture, &error));
    EXPECT_EQ(error, "pixel rows missing");
    // Twenty bytes end inside the information header, so the reader has to check the length before
    // it reads the later fields.
    EXPECT_FALSE(KtkMapReadBmp(good.data(), 20, picture, &error));
}

TEST(KtkMapBmp, ANameWithoutExtensionIsABitmapFile)
{
    struct Case {
        const char* path;
        bool extension;
    };
    // A dot counts only in the last path component: "a.d/b" has its dot in the directory and so no
    // extension. A leading dot counts too, as ".x" shows.
    const Case cases[] = {{"a/b.bmp", true}, {"a.d/b", false}, {"a\\b.c", true}, {"b", false}, {".x", true}};
    for (const Case& c : cases)
        EXPECT_EQ(KtkPathHasExtension(c.path, static_cast<int>(std::strlen(c.path))), c.extension) << c.path;
}

// Adds nothing to KtkMapTest; it is the fixture for the tests that create KtkBitmap objects, while
// the reader tests above run without one.
class KtkMapBitmapTest : public KtkMapTest {};

TEST_F(KtkMapBitmapTest, ExtensionsAreAddedOrReplacedWhenLoading)
{
    TstTempDir directory;
    const std::vector<std::uint8_t> bytes = ReadBytes("bmp/magick_4bit.bmp");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loads below open it.
    std::ofstream(directory.File("pic.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
    KtkBitmap bitmap;
    auto* data = dynamic_cast<KtkMapBitmapData*>(bitmap.GetData());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->LoadFile(directory.File("pic").c_str()));        // ".bmp" appended
    EXPECT_TRUE(data->LoadFile(directory.File("pic.xyz").c_str()));    // no such file: ".bmp" instead
    EXPECT_EQ(data->GetPictureSize(), (KgeoPoint{13, 7}));
    EXPECT_FALSE(data->LoadFile(directory.File("missing").c_str()));
    // A failed load also drops the picture loaded before it, so no stale image is left behind.
    EXPECT_EQ(data->GetPicture(), nullptr);
    // A failed load through the bitmap shows the question icon.
    EXPECT_EQ(bitmap.Load(directory.File("missing").c_str(), 0, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(data->IsIcon());
}

// Three looks side by side over a grey ground: the colour picture with its background colour left out,
// the monochrome picture in the owner's colours, and the disabled look of the colour picture.
TEST_F(KtkMapBitmapTest, TheDrawingLooksMatchTheirGoldens)
{
    KtkColor white("white");
    KtkColor red(65535, 0, 0);
    KtkBitmap colour;
    ASSERT_EQ(colour.Load("bmp/magick_4bit.bmp", 0, 0, nullptr, nullptr), 1);
    // The picture's light grey (200, 200, 200) is its background: those pixels stay out.
    KtkColor ground(200 * 257, 200 * 257, 200 * 257);
    // Colour channels run to 65535, and multiplying by 257 widens an 8-bit level exactly: 255
    // gives 65535 and 200 gives 51400. The ground therefore equals the picture's grey and those
    // pixels are skipped.
    colour.SetBackground(&ground);
    KtkBitmap mono;
    ASSERT_EQ(mono.Load("bmp/pillow_1bit.bmp", 0, 0, &red, nullptr), 1);
    // Three cells of 17 by 11: the 13 by 7 colour picture with 2 pixels free on each side. The
    // draws below therefore start at x = 2, 19 and 36.
    auto surface = GdiSurface::Create(3 * 17, 11, 32);
    surface->Fill(GdiRgb(90, 90, 90));
    GdiDC dc(surface.get());
    auto* colourData = dynamic_cast<KtkMapBitmapData*>(colour.GetData());
    auto* monoData = dynamic_cast<KtkMapBitmapData*>(mono.GetData());
    EXPECT_FALSE(colourData->IsMonochrome());
    EXPECT_TRUE(monoData->IsMonochrome());
    colourData->Draw(dc, 2, 2, true);
    monoData->Draw(dc, 19, 2, true);
    colourData->Draw(dc, 36, 2, false);
    // This QImage wraps the surface's pixels without copying them, so the surface must outlive it.
    const QImage picture(reinterpret_cast<const uchar*>(surface->Row32(0)), surface->Width(), surface->Height(),
                         surface->Width() * 4, QImage::Format_RGBX8888);
    // Scaling by 4 without smoothing turns each pixel into a solid 4 by 4 block, so the golden
    // stays exact and is easier to inspect.
    EXPECT_TRUE(MatchesGolden(picture.scaled(picture.width() * 4, picture.height() * 4), "bitmap_looks"));
}

}  // namespace
