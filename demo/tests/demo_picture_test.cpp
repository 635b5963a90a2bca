// The demo designs as the viewer shows them: the display database of the board and of the panel against
// golden text dumps, their pictures against golden PNGs (looked at by eye once, then compared byte for
// byte; HBV_UPDATE_GOLDENS=1 rewrites them, to be looked at again before they are committed), the fitted
// view holding the whole design (the one opened last), and the picture program's refusals: a design that
// cannot be read says why in words, and no picture is written over the design or over a file that is not
// a picture (nor through a link); a picture is replaced whole by a new file, or not at all when it cannot
// be written; a picture that lacks a figure is written and said to be incomplete.
#include "demo/demo_designs.h"
#include "demo/design_picture.h"
#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_drawing_modes.h"
#include "objectdb/pk_page_pool.h"
#include "objectdb/pk_side_files.h"
#include "testing/file_size_limit.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_dump.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kDesigns = "../designs/";

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CheckGolden(const std::vector<char>& bytes, const std::string& name)
{
    const std::string path = "golden/" + name;
    if (std::getenv("HBV_UPDATE_GOLDENS") != nullptr) {
        Write(path, bytes);
        GTEST_SKIP() << "rewrote " << path;
    }
    ASSERT_TRUE(fs::exists(path)) << path << " is missing";
    EXPECT_TRUE(bytes == Bytes(path)) << name << " differs from its golden";
}

class DemoPicture : public ::testing::Test {
protected:
    // The pictures use the fonts of the viewer's resource directory, whatever another test of this
    // program pointed KFONT_PATH at.
    DemoPicture()
    {
        unsetenv("KFONT_PATH");
        KResetConfigVarCache();
    }

    // A copy of a committed design: opening a design locks it, and other tests open the committed ones.
    std::string Copy(const char* name) const
    {
        const std::string path = dir_.File(name);
        if (!fs::exists(path))
            fs::copy_file(kDesigns + name, path);
        return path;
    }
    // The panel's board beside it.
    std::string CopyPanel() const
    {
        Copy(kDemoBoardFile);
        return Copy(kDemoPanelFile);
    }

    TstTempDir dir_;
};

}  // namespace

TEST_F(DemoPicture, DisplayDatabasesMatchTheirGoldens)
{
    const struct {
        std::string design;
        const char* golden;
    } cases[] = {{Copy(kDemoBoardFile), "demo_board_display.txt"}, {CopyPanel(), "demo_panel_display.txt"}};
    for (const auto& c : cases) {
        KhbvPictureView view(64, 64);
        ASSERT_EQ(view.Open(c.design.c_str()), 1) << view.ErrorText();
        const std::string dump = KhbvDumpDisplayDB(view.DisplayDatabase(), false);
        CheckGolden(std::vector<char>(dump.begin(), dump.end()), c.golden);
    }
}

// A second open takes back the pages the first one filled (the page pool does not clear them): it must read
// the same database, primitive by primitive.
TEST_F(DemoPicture, ReopeningOnPagesAnOpenLeftReadsTheSameDatabase)
{
    const std::string design = Copy(kDemoBoardFile);
    std::string first;
    {
        KhbvPictureView view(64, 64);
        ASSERT_EQ(view.Open(design.c_str()), 1) << view.ErrorText();
        first = KhbvDumpDisplayDB(view.DisplayDatabase(), true);
    }
    ASSERT_GT(PkMemPagePool::ReservedBytes(), 0u) << "the pool kept no pages for the next open";
    KhbvPictureView view(64, 64);
    ASSERT_EQ(view.Open(design.c_str()), 1) << view.ErrorText();
    EXPECT_EQ(KhbvDumpDisplayDB(view.DisplayDatabase(), true), first);
}

TEST_F(DemoPicture, PicturesMatchTheirGoldens)
{
    const struct {
        std::string design;
        int width;
        int height;
        const char* golden;
    } cases[] = {{Copy(kDemoBoardFile), 480, 340, "demo_board.png"}, {CopyPanel(), 520, 220, "demo_panel.png"}};
    for (const auto& c : cases) {
        DesignPicture request;
        request.design = c.design;
        request.picture = dir_.File(c.golden);
        request.width = c.width;
        request.height = c.height;
        std::vector<std::string> progress;
        request.progress = [&](const char* line) { progress.emplace_back(line); };
        std::string error;
        ASSERT_TRUE(WriteDesignPicture(request, &error)) << error;
        EXPECT_EQ(progress.size(), 9u) << "padstacks, holes, outline, four copper layers, silkscreen, dimensions";
        CheckGolden(Bytes(request.picture), c.golden);
    }
}

// The picture fits the whole design, as the fit command does: the demo board's dimension lies below its
// outline, and it shows whole with a margin round it, as does every other layer.
TEST_F(DemoPicture, TheFittedViewHoldsEveryLayerWithAMargin)
{
    KhbvPictureView view(480, 340);
    ASSERT_EQ(view.Open(Copy(kDemoBoardFile).c_str()), 1) << view.ErrorText();
    ASSERT_EQ(view.Draw(), 1);
    const KgeoBox& shown = view.ViewBox();
    std::map<std::string, KgeoBox> extents;
    for (KChainIterator l(view.DisplayDatabase().Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        if (layer->Name() != nullptr && layer->Extent() != nullptr)
            extents[layer->Name()] = *layer->Extent();
    }
    ASSERT_TRUE(extents.contains("BOARD") && extents.contains("DIMENSION"));
    ASSERT_LT(extents["DIMENSION"].y1, extents["BOARD"].y1) << "the fixture's dimension lies below the outline";
    for (const auto& [name, e] : extents) {
        EXPECT_TRUE(shown.x1 < e.x1 && shown.y1 < e.y1 && e.x2 < shown.x2 && e.y2 < shown.y2)
            << name << " is not inside the fitted view with a margin";
    }
}

// A view that opens one design after another fits each drawing to the design open then: the library,
// which has no extent until a footprint is shown, gets the sheet rather than the board's view.
TEST_F(DemoPicture, TheViewFitsTheDesignOpenedLast)
{
    const std::string board = Copy(kDemoBoardFile), panel = CopyPanel(), library = Copy(kDemoLibraryFile);
    const struct {
        std::string first, second;
    } cases[] = {{board, panel}, {panel, board}, {board, library}};
    for (const auto& c : cases) {
        KhbvPictureView alone(64, 64);
        ASSERT_EQ(alone.Open(c.second.c_str()), 1) << alone.ErrorText();
        alone.Draw();
        KhbvPictureView view(64, 64);
        ASSERT_EQ(view.Open(c.first.c_str()), 1) << view.ErrorText();
        view.Draw();
        const KgeoBox firstBox = view.ViewBox();
        ASSERT_EQ(view.Open(c.second.c_str()), 1) << view.ErrorText();
        view.Draw();
        EXPECT_NE(view.ViewBox(), firstBox) << c.first << " then " << c.second << ": a case of two like views";
        EXPECT_EQ(view.ViewBox(), alone.ViewBox()) << c.first << " then " << c.second;
    }
}

TEST_F(DemoPicture, UnreadableDesignsSayWhyInWords)
{
    const std::vector<char> good = Bytes(kDesigns + kDemoBoardFile);
    ASSERT_GT(good.size(), 4096u);
    std::vector<char> inverted = good;
    for (std::size_t i = good.size() / 3; i < good.size() / 3 + 512; ++i)
        inverted[i] = static_cast<char>(~inverted[i]);
    const struct {
        const char* name;
        std::vector<char> bytes;
    } damaged[] = {
        {"empty", {}},
        {"header only", std::vector<char>(good.begin(), good.begin() + 100)},
        {"half", std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"last quarter cut", std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 3 / 4))},
        {"bytes inverted", inverted},
    };
    struct Case {
        std::string design;
        std::string says;
    };
    std::vector<Case> cases;
    for (const auto& d : damaged) {
        const std::string path = dir_.File(std::string(d.name) + ".pcb");
        Write(path, d.bytes);
        cases.push_back({path, "failed"});
    }
    cases.push_back({dir_.File("missing.pcb"), "Database not found."});
    cases.push_back({dir_.Path(), "is a folder"});
    cases.push_back({"/dev/null", "is not a regular file"});
    const std::string busy = dir_.File("busy.pcb");
    Write(busy, good);
    Write(PkLockFileName(busy.c_str()), {});
    cases.push_back({busy, "Database busy."});
    cases.push_back({Copy(kDemoLibraryFile), "is a footprint library"});
    if (::geteuid() != 0) {   // root reads any file
        const std::string locked = dir_.File("locked.pcb");
        Write(locked, good);
        fs::permissions(locked, fs::perms::none);
        cases.push_back({locked, "ermission"});
    }
    for (const Case& c : cases) {
        DesignPicture request;
        request.design = c.design;
        request.picture = dir_.File("out.png");
        std::string error;
        EXPECT_FALSE(WriteDesignPicture(request, &error)) << c.design;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.design << ": " << error;
        EXPECT_EQ(error.find("Message No."), std::string::npos) << c.design << ": " << error;
        EXPECT_FALSE(fs::exists(request.picture)) << c.design;
    }
}

TEST_F(DemoPicture, NoPictureOverTheDesignOrAFileThatIsNoPicture)
{
    const std::string board = Copy(kDemoBoardFile);
    const std::vector<char> design = Bytes(board);
    const std::string notes = dir_.File("notes.txt");
    Write(notes, {'k', 'e', 'e', 'p'});
    const std::string old = dir_.File("old.png");
    std::string error;
    ASSERT_TRUE(WriteDesignPicture({board, old, 32, 32, false, {}}, &error)) << error;
    const std::string link = dir_.File("link.png");
    fs::create_symlink(board, link);
    // A picture elsewhere, of another size than those written here, behind a link at the picture's name.
    const std::string kept = dir_.File("kept.png");
    ASSERT_TRUE(WriteDesignPicture({board, kept, 16, 16, false, {}}, &error)) << error;
    const std::vector<char> keptBytes = Bytes(kept);
    const std::string pictureLink = dir_.File("picture link.png");
    fs::create_symlink(kept, pictureLink);
    const struct {
        std::string picture;
        bool overwrite;
        bool written;
        const char* says;
    } cases[] = {
        {board, false, false, "is the design being read"},
        {board, true, false, "is the design being read"},
        {link, true, false, "is the design being read"},
        {pictureLink, true, false, "is a link; name the file it points to"},
        {notes, false, false, "is not a PNG picture"},
        {dir_.Path(), true, false, "is a folder"},
        {old, false, true, ""},     // a picture is replaced by the new one
        {notes, true, true, ""},    // asked for
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_EQ(WriteDesignPicture({board, c.picture, 32, 32, c.overwrite, {}}, &error), c.written) << c.picture;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.picture << ": " << error;
    }
    EXPECT_EQ(Bytes(board), design);
    EXPECT_EQ(Bytes(kept), keptBytes);
    EXPECT_EQ(Bytes(notes).size() > 4, true) << "replaced by a picture when asked";
}

// The old picture has a second name, which shows whether the file itself was written into. A write that
// fails part way (a file-size limit stands for a full disk) leaves the old picture and no file of its own.
TEST_F(DemoPicture, APictureIsReplacedWholeOrNotAtAll)
{
    const std::string board = Copy(kDemoBoardFile);
    const std::string picture = dir_.File("board.png");
    std::string error;
    ASSERT_TRUE(WriteDesignPicture({board, picture, 32, 32, false, {}}, &error)) << error;
    const std::vector<char> old = Bytes(picture);
    const std::string secondName = dir_.File("second name.png");
    fs::create_hard_link(picture, secondName);
    const auto names = [this] {
        std::vector<fs::path> found(fs::directory_iterator(dir_.Path()), fs::directory_iterator());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<fs::path> before = names();
    {
        const TstFileSizeLimit limit(1024);
        EXPECT_FALSE(WriteDesignPicture({board, picture, 480, 340, false, {}}, &error));
    }
    EXPECT_EQ(error, "the picture cannot be written to " + picture);
    EXPECT_EQ(Bytes(picture), old);
    EXPECT_EQ(names(), before);

    error.clear();
    ASSERT_TRUE(WriteDesignPicture({board, picture, 480, 340, false, {}}, &error)) << error;
    EXPECT_GT(Bytes(picture).size(), old.size());
    EXPECT_EQ(Bytes(secondName), old) << "the new picture was written into the old file";
}

namespace {

KgrDrawingModeMaker realModes;
std::atomic<bool> figureLeftOut{false};

// Draws as the drawing modes do, and posts their out-of-memory error once, as they do for a figure they
// leave out.
int DrawLeavingOneOut(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure)
{
    if (!figureLeftOut.exchange(true))
        KReportSevereError(KgeoStatusNoMemory);
    return realModes.draw(mode, entry, figure);
}

// Puts the stand-in in place of the drawing modes while it lives.
class OneFigureLeftOut {
public:
    OneFigureLeftOut()
    {
        realModes = KgrDrawingModesMaker();
        figureLeftOut = false;
        KgrSetDrawingModeMaker({realModes.create, realModes.destroy, DrawLeavingOneOut, realModes.stream});
    }
    ~OneFigureLeftOut() { KgrSetDrawingModeMaker({}); }
    OneFigureLeftOut(const OneFigureLeftOut&) = delete;
    OneFigureLeftOut& operator=(const OneFigureLeftOut&) = delete;
};

}  // namespace

TEST_F(DemoPicture, APictureLackingAFigureIsWrittenAndSaidToBeIncomplete)
{
    const DesignPicture request{Copy(kDemoBoardFile), dir_.File("board.png"), 64, 64, false, {}};
    std::string error;
    {
        const OneFigureLeftOut standIn;
        EXPECT_FALSE(WriteDesignPicture(request, &error));
    }
    EXPECT_EQ(error, request.picture + " is written but incomplete: Out of memory: some figures could not be "
                                       "prepared for drawing and are missing from the picture.");
    EXPECT_TRUE(fs::exists(request.picture));
    error.clear();
    EXPECT_TRUE(WriteDesignPicture(request, &error)) << error;
}
