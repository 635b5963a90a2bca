// Colour numbers typed into colour cells: what is taken and what is refused, against a small palette.
#include "viewer/control/hbv_colour_cell.h"

#include "graphics/kgr_color_resource.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <string>


TEST(ColourCell, TypedNumbersAreTakenOnlyWhenWholeAndInThePalette)
{
    const std::string path = WriteTestPalette();
    KgrColorResource palette(path.c_str(), "TEST");
    struct Case {
        const char* text;
        bool taken;
        int number;
    };
    const Case cases[] = {
        {"12", true, 12},
        {"0", true, 0},
        {"", true, 0},          // no digits read as colour 0
        {"12\n", true, 12},     // a control character may follow
        {" 7", true, 7},        // blanks before it, as strtol reads them
        {"12a", false, 0},
        {"12 ", false, 0},
        {"-1", false, 0},
        {"-0", true, 0},
        {"141", true, 141},     // the last of the 128 user colours after the 14
        {"142", false, 0},      // past the palette
        {"99999999999", false, 0},
        {"x", false, 0},        // no number, then a letter
    };
    for (const Case& c : cases) {
        int number = -5;
        HbvRgb rgb;
        rgb.red = -1;
        EXPECT_EQ(HbvReadTypedColour(c.text, palette, &number, &rgb), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(number, c.taken ? c.number : -5) << '"' << c.text << '"';
        if (c.taken) {
            EXPECT_GE(rgb.red, 0) << '"' << c.text << '"';
        }
    }
}

TEST(ColourCell, TheChooserStartsFromTheCellsLeadingNumber)
{
    EXPECT_EQ(HbvCellColour("12"), 12);
    EXPECT_EQ(HbvCellColour("7x"), 7);
    EXPECT_EQ(HbvCellColour(""), -1);
    EXPECT_EQ(HbvCellColour(nullptr), -1);
}
