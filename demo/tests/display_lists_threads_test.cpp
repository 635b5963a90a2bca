// The viewer core's display lists built on several threads hold what one thread builds: under every
// display layer's key the same records in the same order (replayed call by call), on the demo board and
// on a generated board, built once and built again (which adds nothing); and the two lists draw the same
// picture.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "foundation/k_config.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_recording_device.h"
#include "pattern/kpat_polyline.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The replayed calls of every display layer that has records, by the layer's name (the keys themselves
// differ between two views: they come from one counter), and of the figures without a display layer.
std::map<std::string, std::vector<std::string>> ReplayByLayer(KhbvPictureView& view)
{
    KgrRecordingDevice device;
    view.GraphicsContext().AddDevice(&device);
    device.SetWindowBox(KgeoBox(0, 0, kWidth, kHeight));
    device.SetWorldBox(KgeoBox(-1000000000, -1000000000, 1000000000, 1000000000));
    KgrDisplayList& list = *view.GraphicsContext().DisplayList();
    std::map<std::string, std::vector<std::string>> replayed;
    auto replay = [&](const std::string& name, int key) {
        device.Clear();
        list.DrawKey(&device, key, KgeoBox(0, 0, 0, 0));
        if (!device.Calls().empty())
            replayed[name] = device.Calls();
    };
    replay("(no display layer)", 1);
    KhbvDispLayerList& layers = view.DisplayDatabase().LayerListA();
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers.At(i)->Key() > 0)
            replay(std::string(layers.At(i)->Name().Text()) + (layers.At(i)->Documentation() != 0 ? " [doc]" : ""),
                   layers.At(i)->Key());
    }
    view.GraphicsContext().RemoveDevice(&device);
    return replayed;
}

std::size_t Calls(const std::map<std::string, std::vector<std::string>>& replayed)
{
    std::size_t calls = 0;
    for (const auto& [name, layer] : replayed)
        calls += layer.size();
    return calls;
}

std::vector<std::uint32_t> Pixels(KhbvPictureView& view)
{
    const GdiSurface& s = *view.Canvas().Surface();
    return std::vector<std::uint32_t>(s.Row32(0), s.Row32(0) + std::size_t{kWidth} * kHeight);
}

// Opens the design twice (two copies: opening locks a design), builds one view's lists on one thread and
// the other's on `threads`, and compares them, then again after a second build into the same lists.
void ExpectThreadsBuildWhatOneThreadBuilds(const std::string& design, int threads, std::size_t leastCalls,
                                          const std::function<void(KhbvDisplayDB&)>& prepare)
{
    const TstTempDir dir;
    KhbvPictureView alone(kWidth, kHeight), shared(kWidth, kHeight);
    for (KhbvPictureView* view : {&alone, &shared}) {
        const std::string copy = dir.File(view == &alone ? "alone.pcb" : "shared.pcb");
        std::filesystem::copy_file(design, copy);
        ASSERT_EQ(view->Open(copy.c_str()), 1) << view->ErrorText();
        prepare(view->DisplayDatabase());
        view->SetDrawingThreads(1);
    }
    std::map<std::string, std::vector<std::string>> first;
    for (int build = 0; build < 2; ++build) {
        KhbvBuildDisplayLists(*alone.GraphicsContext().DisplayList(), alone.DisplayDatabase(), 1);
        KhbvBuildDisplayLists(*shared.GraphicsContext().DisplayList(), shared.DisplayDatabase(), threads);
        const auto expected = ReplayByLayer(alone);
        EXPECT_GE(Calls(expected), leastCalls) << "build " << build;
        EXPECT_GE(expected.size(), 4u) << "build " << build;
        // A second build adds nothing to what the first built: not even the figures without a display layer.
        if (build == 0)
            first = expected;
        else
            EXPECT_TRUE(expected == first);
        const auto built = ReplayByLayer(shared);
        ASSERT_EQ(built.size(), expected.size()) << "build " << build;
        for (const auto& [name, calls] : expected)
            EXPECT_TRUE(built.at(name) == calls) << name << ", build " << build;
    }
    ASSERT_EQ(alone.Draw(), 1);
    ASSERT_EQ(shared.Draw(), 1);
    EXPECT_TRUE(Pixels(alone) == Pixels(shared));
}

TEST(DisplayListsOnThreads, DemoBoardAsOnOneThread)
{
    unsetenv("KFONT_PATH");   // the resource directory's fonts, whatever another test pointed at
    KResetConfigVarCache();
    // With one figure on a layer that has no display layer, kept under the key of figures without one.
    ExpectThreadsBuildWhatOneThreadBuilds(std::string("../designs/") + kDemoBoardFile, 4, 250, [](KhbvDisplayDB& database) {
        auto* prim = new KhbvDBPrim();
        const KgeoCircle circle({50000, 30000}, 2000);
        prim->AddFigure(&circle);
        database.AddPrim("NO-DISPLAY", 1, KhbvDBNoun(), prim);
    });
}

TEST(DisplayListsOnThreads, GeneratedBoardWithEveryLayerAndNetShownAsOnOneThread)
{
    const TstTempDir dir;
    KhbvSchemaScope scope;
    const std::string path = dir.File("generated.pcb");
    ASSERT_TRUE(DemoWriteLargeBoard(path, scope.AcquireClassTable(), 3000, 8));
    // 5 threads: about a layer each; 16: every layer cut into pieces built apart.
    for (const int threads : {5, 16}) {
        SCOPED_TRACE(threads);
        ExpectThreadsBuildWhatOneThreadBuilds(path, threads, 2000, [](KhbvDisplayDB& database) {
            for (int i = 0; i < database.LayerListA().Count(); ++i)
                database.LayerListA().At(i)->SetVisible(1);
            KhbvDispNetMgr& nets = database.DisplayNets();
            for (int i = 0; i < nets.Count(); ++i) {
                nets.At(i)->SetVisible(1);
                nets.At(i)->SetColour(2 + i % 9);
            }
        });
    }
}

// The figures of a database layer.
int FiguresOf(const KhbvDBLayer& layer)
{
    int figures = 0;
    for (KChainIterator n(layer.Nouns()); n.Current() != nullptr; n.Step()) {
        for (KChainIterator p(static_cast<const KhbvDBNoun*>(n.Current())->Prims()); p.Current() != nullptr; p.Step())
            figures += static_cast<const KhbvDBPrim*>(p.Current())->FigureCount();
    }
    return figures;
}

double Sum(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum;
}

TEST(DisplayListsOnThreads, FiguresCountedByRowAreThoseShownWhereTheyLie)
{
    const TstTempDir dir;
    const std::string copy = dir.File("board.pcb");
    std::filesystem::copy_file(std::string("../designs/") + kDemoBoardFile, copy);
    KhbvPictureView view(kWidth, kHeight);
    ASSERT_EQ(view.Open(copy.c_str()), 1) << view.ErrorText();
    KhbvDisplayDB& database = view.DisplayDatabase();
    int all = 0;
    const KhbvDBLayer* largest = nullptr;
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        all += FiguresOf(*layer);
        if (largest == nullptr || FiguresOf(*layer) > FiguresOf(*largest))
            largest = layer;
    }
    ASSERT_GT(all, 100);
    for (int i = 0; i < database.LayerListA().Count(); ++i)
        database.LayerListA().At(i)->SetVisible(1);
    // Two rows over the whole plane, top down and bottom up, on one thread and on four.
    for (const auto& [y0, step] : {std::pair{-2e9, 2e9}, std::pair{2e9, -2e9}}) {
        for (const int threads : {1, 4}) {
            const std::vector<double> rows = KhbvFiguresByRow(database, y0, step, 2, threads);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(Sum(rows), all) << y0 << " " << threads;
        }
    }
    // Rows beside the board hold nothing; the figures of a hidden layer are not counted.
    EXPECT_EQ(Sum(KhbvFiguresByRow(database, 1.5e9, 1e6, 100, 4)), 0);
    KhbvDispLayer* display = database.LayerListA().Find(largest->Name(), largest->DataSide() != 1 ? 1 : 0);
    ASSERT_NE(display, nullptr);
    display->SetVisible(0);
    EXPECT_LE(Sum(KhbvFiguresByRow(database, -2e9, 4e9, 1, 4)), all - FiguresOf(*largest));
}

// Layers without a display layer (all shown), their figures placed row by row: primitive k of layer l lies
// in row (k * 7 + l) % kRows of rows 10 units high from y 0 up, every fifth with a second figure one row
// further on; the count each row must get, counted as they are placed.
struct FiguresInRows {
    static constexpr int kRows = 13;

    FiguresInRows(KhbvDisplayDB& database, const std::vector<int>& primitivesPerLayer) : expected(kRows, 0.0)
    {
        for (std::size_t l = 0; l < primitivesPerLayer.size(); ++l) {
            const std::string layer = "ROWS" + std::to_string(l);
            for (int k = 0; k < primitivesPerLayer[l]; ++k) {
                const int row = (k * 7 + static_cast<int>(l)) % kRows;
                auto* prim = new KhbvDBPrim();
                Place(*prim, row);
                if (k % 5 == 0)
                    Place(*prim, (row + 1) % kRows);
                database.AddPrim(layer.c_str(), 1, KhbvDBNoun(), prim);
            }
        }
    }
    void Place(KhbvDBPrim& prim, int row)
    {
        const KgeoCircle circle({1000, row * 10 + 4}, 3);
        prim.AddFigure(&circle);
        expected[static_cast<std::size_t>(row)] += 1;
    }

    std::vector<double> expected;
};

TEST(DisplayListsOnThreads, FiguresCountedByRowLandInTheirOwnRow)
{
    // A few figures (counted on one thread) and enough to be counted on threads, a layer each.
    for (const std::vector<int>& layers : {std::vector<int>{9, 30, 1}, std::vector<int>{30000, 17000, 9000, 1}}) {
        KhbvDisplayDB database;
        const FiguresInRows figures(database, layers);
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << layers.size() << " layers, " << threads << " threads");
            EXPECT_EQ(KhbvFiguresByRow(database, 0, 10, FiguresInRows::kRows, threads), figures.expected);
            // Bottom up from the top: the same rows in reverse.
            std::vector<double> reversed(figures.expected.rbegin(), figures.expected.rend());
            EXPECT_EQ(KhbvFiguresByRow(database, FiguresInRows::kRows * 10, -10, FiguresInRows::kRows, threads), reversed);
            // Rows 3 to 7 alone: the figures of the others are in none.
            const std::vector<double> middle(figures.expected.begin() + 3, figures.expected.begin() + 8);
            EXPECT_EQ(KhbvFiguresByRow(database, 30, 10, 5, threads), middle);
        }
    }
}

TEST(DisplayListsOnThreads, TrackCountedByRowInTheRowOfItsFirstPoint)
{
    // A track from row 1 up through row 9 (the centre of its box in row 5), and one running back down from
    // row 8 to row 2: each in the row of its first point, whichever way it runs. A track that starts with an
    // arc from row 3 (its centre in row 2; its first record holds the arc's centre, not a place) then up to
    // row 9: in row 3.
    KhbvDisplayDB database;
    const std::vector<std::vector<KgeoPoint>> tracks = {{{0, 14}, {50, 55}, {0, 95}}, {{0, 85}, {50, 25}}};
    std::vector<KpatPolyline> figures;
    for (const std::vector<KgeoPoint>& points : tracks)
        figures.emplace_back(points.data(), static_cast<int>(points.size()));
    figures.emplace_back();
    figures.back().AppendArc(KgeoArc(KgeoPoint{0, 35}, KgeoPoint{50, 75}, KgeoPoint{100, 35}));
    figures.back().AppendPoint(KgeoPoint{100, 95});
    for (const KpatPolyline& track : figures) {
        auto* prim = new KhbvDBPrim();
        prim->AddFigure(&track);
        database.AddPrim("ROWS", 1, KhbvDBNoun(), prim);
    }
    std::vector<double> expected(10, 0.0);
    expected[1] = expected[3] = expected[8] = 1;
    EXPECT_EQ(KhbvFiguresByRow(database, 0, 10, 10, 1), expected);
}

}  // namespace
