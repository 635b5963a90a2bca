// The demo picture: the demo board drawn through the display list into a 1920 x 1080 PNG that shows each
// visible layer in its colour; a board file that is missing, truncated or damaged gives a clear error and
// no picture.
#include "demo/board_picture.h"
#include "demo/demo_designs.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

const std::string kBoard = std::string("../designs/") + kDemoBoardFile;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Picture ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0)
        return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(DemoPicture, ShowsEveryLayerOfTheDemoBoardInItsColour)
{
    const TstTempDir dir;
    // A copy: opening a design locks it, and other tests open the committed board at the same time.
    const std::string board = dir.File(kDemoBoardFile);
    Write(board, Bytes(kBoard));
    const std::string png = dir.File("board.png");
    BoardDisplayResult result;
    std::string error;
    ASSERT_TRUE(WriteBoardPicture(board, png, 1920, 1080, &result, &error)) << error;
    EXPECT_EQ(result.layers, 9);   // the four conducting layers first, then the others of the technology
    EXPECT_EQ(result.records, 164);
    const Picture picture = ReadPng(png);
    ASSERT_EQ(picture.width, 1920);
    ASSERT_EQ(picture.height, 1080);
    std::map<std::array<std::uint8_t, 3>, int> counts;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        ++counts[{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]}];
    const std::array<std::uint8_t, 3> black{0, 0, 0};
    EXPECT_EQ(counts[black], 1313230) << "the background";
    // The visible layers: the top layer's tracks, pads and text over the inner layer's ground pour, which
    // hides the two lower layers.
    const struct {
        int layer;
        int pixels;
    } visible[] = {{1, 6243}, {2, 754127}};
    for (const auto& v : visible) {
        const std::uint8_t* rgb = kBoardPalette[v.layer - 1];
        EXPECT_EQ((counts[{rgb[0], rgb[1], rgb[2]}]), v.pixels) << "layer " << v.layer;
    }
}

TEST(DemoPicture, DamagedBoardFilesAreReportedAndDrawNothing)
{
    const TstTempDir dir;
    const std::vector<char> good = Bytes(kBoard);
    ASSERT_GT(good.size(), 4096u);
    std::vector<char> flipped = good;
    for (std::size_t i = good.size() / 3; i < good.size() / 3 + 512; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    const struct {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<char>(good.begin(), good.begin() + 100)},
        {"half", std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"last byte cut", std::vector<char>(good.begin(), good.end() - 1)},
        {"bytes inverted", flipped},
    };
    for (const auto& c : cases) {
        const std::string board = dir.File(std::string(c.name) + ".pcb");
        Write(board, c.bytes);
        const std::string png = dir.File("out.png");
        BoardDisplayResult result;
        std::string error;
        EXPECT_FALSE(WriteBoardPicture(board, png, 64, 64, &result, &error)) << c.name;
        EXPECT_NE(error.find(board), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(png)) << c.name;
    }
    BoardDisplayResult result;
    std::string error;
    EXPECT_FALSE(WriteBoardPicture(dir.File("missing.pcb"), dir.File("out.png"), 64, 64, &result, &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}
