// Colours once the viewer core has named its resource directory, as a user meets them: a board opened (the
// core's context made), then a display dialog or the colour chooser drawn. The dialogs' colour names keep
// the colours they have without the directory, and the board colour table shows the colours of its file,
// whether the toolkit read its colour names before the directory was named or after.
#include "foundation/k_config.h"
#include "foundation/tests/k_test_environment.h"
#include "graphics/kgr_color_resource.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "toolkit/ktk_color.h"
#include "viewer/core/khbv_color_table.h"
#include "viewer/core/khbv_picture_view.h"

// After the core's headers: Qt's keyword macros would rename their identifiers.
#include "toolkit/qt/ktk_map_session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

// Names the toolkit and the dialogs draw with (the chooser's selection frame is "red").
constexpr const char* kDialogColours[] = {"red", "black", "white", "lightblue", "gray80", "Gray90", "yellow"};

Rgb rgbOf(const char* name)
{
    const KtkColor colour(name);
    Rgb rgb{};
    colour.GetRGB(rgb[0], rgb[1], rgb[2]);
    return rgb;
}

// A colour of the board colour table as the core installs it into a graphics context.
Rgb boardColour(int index)
{
    KgrContext graphics;
    KpcbColorTable table;
    EXPECT_EQ(table.Lookup(&graphics), 1);
    Rgb rgb{-1, -1, -1};
    if (const KgrXWinColor* installed = table.Resource()->Table())
        installed->GetRGB(index, &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
}

} // namespace

TEST(ResourceDirectoryColours, DialogColoursStayAndBoardColoursShowWhicheverComesFirst)
{
    for (const bool namesReadFirst : {true, false}) {
        SCOPED_TRACE(namesReadFirst ? "colour names read before the directory is named" : "read after");
        KTestEnvironment env;
        env.Set("HOME", env.Directory().c_str());
        env.Set("KLOCALROOT", nullptr);
        KResetConfigVarCache();
        std::map<std::string, Rgb> plain;
        {
            KtkMapSession session;
            for (const char* name : kDialogColours)
                plain[name] = rgbOf(name);
        }
        std::unique_ptr<KtkMapSession> session;
        if (namesReadFirst) {
            session = std::make_unique<KtkMapSession>();
            rgbOf("black");
        }
        ASSERT_EQ(KhbvUseResourceDirectory(), 1);
        if (!session)
            session = std::make_unique<KtkMapSession>();
        EXPECT_EQ(boardColour(2), (Rgb{230 * 257, 60 * 257, 50 * 257}));     // "hbvred" of the directory
        for (const char* name : kDialogColours)
            EXPECT_EQ(rgbOf(name), plain[name]) << name;
        session.reset();
        QApplication::processEvents();
    }
}
