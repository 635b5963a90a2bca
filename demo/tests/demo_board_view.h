// Test support: the demo board opened in a picture view, as the viewer core opens it.
#pragma once

#include "demo/demo_designs.h"
#include "foundation/k_config.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

// A copy of the demo board in `dir` (opening a design locks it, and other tests open the committed board at
// the same time), opened in a picture view of the given size with the resource directory's fonts (whatever
// another test pointed at) and drawn once, which builds its display lists. Null, with the test failed, when
// it does not open or draw.
inline std::unique_ptr<KhbvPictureView> OpenDemoBoardCopy(const TstTempDir& dir, int width, int height)
{
    unsetenv("KFONT_PATH");
    KResetConfigVarCache();
    const std::string board = dir.File(kDemoBoardFile);
    std::filesystem::copy_file(std::string("../designs/") + kDemoBoardFile, board);
    auto view = std::make_unique<KhbvPictureView>(width, height);
    if (!view->Open(board.c_str())) {
        ADD_FAILURE() << view->ErrorText();
        return nullptr;
    }
    if (!view->Draw()) {
        ADD_FAILURE() << "the demo board does not draw";
        return nullptr;
    }
    return view;
}

// A test fixture holding the demo board opened in a picture view of Width x Height pixels (OpenDemoBoardCopy).
template <int Width, int Height>
class DemoBoardViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view_ = OpenDemoBoardCopy(dir_, Width, Height);
        ASSERT_NE(view_, nullptr);
    }

    TstTempDir dir_;
    std::unique_ptr<KhbvPictureView> view_;
};
