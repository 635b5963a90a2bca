// The post file set: adding posts and their tables, and removing the selected post with the renumbering
// of the later posts and their files, all or nothing.
#include "plot/manager/kplm_manager.h"

#include "plot/manager/kplm_color_table.h"
#include "plot/manager/kplm_palette_table.h"
#include "plot/manager/kplm_pen_table.h"
#include "plot/manager/kplm_plotter.h"
#include "plot/manager/tests/plm_fakes.h"
#include "plot/manager/tests/plm_setup.h"

#include <gtest/gtest.h>

namespace {

// Three posts with all five files each, every file holding its own name, and the tables named after them.
void WritePosts(PlmSetup& setup, const char* post3Extra = "")
{
    // The 3 after PloterPost is the number of columns (post, model file, label), not of posts: the
    // plotter tests write it above a single row too. The tests below select posts by the labels A,
    // B and C.
    std::string env = "PloterPost 3 {\n post1 post1.plm A\n post2 post2.plm B\n post3 post3.plm C\n}\n";
    for (int n = 1; n <= 3; ++n) {
        const std::string p = "post" + std::to_string(n);
        env += p + "*ColTable : " + p + ".plc\n" + p + "*PenTable : " + p + ".plp\n" + p + "*PalTable : " + p + ".plt\n";
        // The batch file lies in bin and the other four in etc. Each file's text is its own
        // original name, so after a move the content still tells where the file came from.
        setup.Write("ksys/bin/" + p + ".bat", "# " + p + ".bat\n");
        for (const char* ext : {".plm", ".plc", ".plp", ".plt"})
            setup.Write("ksys/etc/" + p + ext, "# " + p + ext + "\n");
    }
    // Extra lines go behind the table as further entries of a post, for example a format for
    // post3.
    env += post3Extra;
    setup.Write("ksys/etc/plotEnv.ple", env);
    for (const char* f : {"GDIcolor.plc", "GDIpen.plp", "GDIpalette.plt"})
        setup.Write(std::string("ksys/etc/") + f, "# empty\n");
}

// Gives the manager an empty printer list, so the tests do not depend on the printers of the
// machine. The source is held by a unique_ptr, so each manager needs a call of its own.
KplmManagerServices NoPrinters()
{
    KplmManagerServices s;
    s.printers = std::make_unique<FakePrinters>(std::vector<KplmPrinterInfo>{});
    return s;
}

} // namespace

TEST(KplmPosts, AddingAPostAndItsTables)
{
    PlmSetup setup;
    WritePosts(setup);
    // The files must be written before this line, as the manager takes its posts from them.
    KplmManager manager(NoPrinters());
    // ASSERT ends the test on failure; the lines below use index 3, which exists only once the
    // fourth post is added.
    ASSERT_EQ(manager.AddPlotter(), 1);
    EXPECT_EQ(manager.PlotterCount(), 4);
    // The new post becomes the selected one, and the Add calls below, which take no index, give it
    // their tables.
    EXPECT_EQ(manager.SelectedIndex(), 3);
    EXPECT_STREQ(manager.Labels()[3].Text(), "post4");
    EXPECT_STREQ(manager.Plotter(3)->GetPost().Text(), "post4");
    EXPECT_STREQ(manager.ModelNames()[3].Text(), "");
    ASSERT_EQ(manager.AddModel(), 1);
    ASSERT_EQ(manager.AddColorTable(), 1);
    ASSERT_EQ(manager.AddPenTable(), 1);
    ASSERT_EQ(manager.AddPalette(), 1);
    // A new model is named after its post, without the ".plm" that the names read from the
    // environment file carry.
    EXPECT_STREQ(manager.Model(3)->FileName().Text(), "post4");
    EXPECT_STREQ(manager.ColorTable(3)->GetFormatName().Text(), "HP-GL");
    EXPECT_EQ(manager.PenTable(3)->GetFormatCode(), 1);
    EXPECT_EQ(manager.Palette(3)->HasNoFile(), 1);
}

TEST(KplmPosts, RemovingAMiddlePostRenumbersTheLaterOnes)
{
    PlmSetup setup;
    // Format and device are set for post3 because they decide whether its pen name survives the
    // move; MovedHpglPostLosesItsPenAndPaletteNames shows the case without them.
    WritePosts(setup, "post3*Format : PostScript\npost3*Device : lp\n");
    KplmManager manager(NoPrinters());
    ASSERT_EQ(manager.GetEnvErrorFlags(), 0u);
    ASSERT_EQ(manager.SelectPlotter("B"), 1);
    ASSERT_EQ(manager.RemoveSelectedPlotter(), 1);

    EXPECT_EQ(manager.PlotterCount(), 2);
    // The index stays 1, but the former third post now stands there: label C is kept while its
    // post name changes from post3 to post2.
    EXPECT_EQ(manager.SelectedIndex(), 1);
    EXPECT_STREQ(manager.Labels()[1].Text(), "C");
    EXPECT_STREQ(manager.PostNames()[1].Text(), "post2");
    EXPECT_STREQ(manager.ModelNames()[1].Text(), "post2.plm");
    const KplmPlotter& moved = *manager.Plotter(1);
    EXPECT_STREQ(moved.GetPost().Text(), "post2");
    EXPECT_STREQ(moved.GetColTable().Text(), "post2.plc");
    EXPECT_STREQ(moved.GetPenTable().Text(), "post2.plp");   // PostScript on "lp" keeps its pen file
    // The loaded model and pen table must be renamed too, not only the names in the plotter.
    EXPECT_STREQ(manager.Model(1)->PlotterName().Text(), "post2");
    EXPECT_STREQ(manager.PenTable(1)->FileName().Text(), "post2.plp");
    // post2's files are gone; post3's now carry post2's names; nothing is left under post3.
    for (const char* f : {"bin/post2.bat", "etc/post2.plm", "etc/post2.plc", "etc/post2.plp", "etc/post2.plt"}) {
        const std::string name = std::string(f).substr(std::string(f).find('/') + 1);
        // For "bin/post2.bat" the name is "post2.bat" and its tail from position 5 is ".bat", so
        // the text expected is "# post3.bat". The old name inside proves that the file was moved
        // and not written anew.
        EXPECT_EQ(setup.Read(std::string("ksys/") + f), "# " + std::string("post3") + name.substr(5) + "\n")
            << f;
    }
    EXPECT_FALSE(setup.Exists("ksys/bin/post3.bat"));
    EXPECT_FALSE(setup.Exists("ksys/etc/post3.plm"));
    EXPECT_TRUE(setup.Exists("ksys/etc/post1.plm"));
}

TEST(KplmPosts, MovedHpglPostLosesItsPenAndPaletteNames)
{
    PlmSetup setup;
    WritePosts(setup);
    KplmManager manager(NoPrinters());
    manager.SelectPlotter("A");
    ASSERT_EQ(manager.RemoveSelectedPlotter(), 1);
    // Both later posts move up, so index 0 is the former post2. It has no Format entry and counts
    // as HP-GL, so its pen and palette names are cleared.
    EXPECT_STREQ(manager.Plotter(0)->GetPenTable().Text(), "");
    EXPECT_STREQ(manager.Plotter(0)->GetPalTable().Text(), "");
    EXPECT_STREQ(manager.Plotter(1)->GetPost().Text(), "post2");
}

TEST(KplmPosts, AFailedMoveChangesNothing)
{
    PlmSetup setup;
    WritePosts(setup);
    // The file is removed before the manager is built, so the failure arises while post3 takes the
    // place of post2.
    std::remove(setup.Path("ksys/bin/post3.bat").c_str());   // post3's batch file cannot move
    KplmManager manager(NoPrinters());
    manager.SelectPlotter("B");
    EXPECT_EQ(manager.RemoveSelectedPlotter(), 0);
    EXPECT_EQ(manager.PlotterCount(), 3);
    EXPECT_EQ(manager.SelectedIndex(), 1);
    EXPECT_STREQ(manager.PostNames()[2].Text(), "post3");
    EXPECT_STREQ(manager.Plotter(2)->GetPost().Text(), "post3");
    // Names inside the files are compared, not just their existence: a file of post3 left under a
    // post2 name would be found here.
    for (int n = 1; n <= 3; ++n) {
        const std::string p = "post" + std::to_string(n);
        for (const char* ext : {".plm", ".plc", ".plp", ".plt"})
            EXPECT_EQ(setup.Read("ksys/etc/" + p + ext), "# " + p + ext + "\n") << p << ext;
    }
    EXPECT_EQ(setup.Read("ksys/bin/post2.bat"), "# post2.bat\n");
    EXPECT_FALSE(setup.Exists("ksys/bin/post3.bat"));
}

TEST(KplmPosts, RemovingTheLastPostOrTheOnlyOne)
{
    PlmSetup setup;
    WritePosts(setup);
    // A missing file of the removed post does not stop the removal, unlike that of a post which
    // has to move.
    std::remove(setup.Path("ksys/etc/post3.plt").c_str());
    KplmManager manager(NoPrinters());
    manager.SelectPlotter("C");
    ASSERT_EQ(manager.RemoveSelectedPlotter(), 1);
    EXPECT_EQ(manager.PlotterCount(), 2);
    // Index 2 no longer exists, so the selection falls back to the new last post.
    EXPECT_EQ(manager.SelectedIndex(), 1);
    EXPECT_FALSE(setup.Exists("ksys/etc/post3.plm"));
    EXPECT_TRUE(setup.Exists("ksys/etc/post2.plm"));

    manager.SelectPlotter("A");
    ASSERT_EQ(manager.RemoveSelectedPlotter(), 1);
    ASSERT_EQ(manager.PlotterCount(), 1);
    manager.SelectPlotter("B");
    // The return value 1 does not mean that a post was removed; only the count tells.
    EXPECT_EQ(manager.RemoveSelectedPlotter(), 1);   // only one post: nothing happens
    EXPECT_EQ(manager.PlotterCount(), 1);
}
