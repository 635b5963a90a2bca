// The colour chooser on Qt (offscreen), run as a user runs it from the layer display dialog: a click or
// the space key on a colour cell opens it modally, a mouse click on a swatch or the arrow keys in its
// table choose, OK writes the colour into the cell, and the close box keeps the old one. The swatch field
// is compared with a small golden picture; with HBV_UPDATE_GOLDENS set, both pages of the whole chooser
// are written to /tmp as well, to be looked at with the golden.
#include "viewer/control/hbv_disp_lay_dlg.h"
#include "viewer/control/kcsel_dialog.h"
#include "viewer/control/kcsel_panel.h"
#include "viewer/control/tests/hbv_colour_test_core.h"

#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/grid/qt/ktk_map_widget_ext.h"
#include "toolkit/ktk_button.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/tests/ktk_map_golden.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

class ChooserOnQt : public testing::Test {
protected:
    static constexpr int kColour = 1;

    void SetUp() override
    {
        session = std::make_unique<KtkMapSession>();
        KtkMapInstallWidgetExtPeers();
        LoadColourTestPalette();
        KCselSetDetailsShown(0);
        dialog = new HbvDispLayDlg(ColourTestCore(), ColourTestContext());
        dialog->Refresh();
    }
    void TearDown() override
    {
        dialog->DeleteSelf();
        KtkSetWidgetExtPeerMaker(nullptr);
        QApplication::processEvents();
        session.reset();
        DropColourTestPalette();
        KCselSetDetailsShown(0);
    }

    static QWidget* windowOf(const KtkObjectBase* object) { return KtkMapObjectBase::WindowOf(object); }
    KCselDialog* chooser() const
    {
        for (KtkElement* e = dialog->GetFirstChild(); e; e = e->GetNext())
            if (auto* found = dynamic_cast<KCselDialog*>(e->AsObject()))
                return found;
        return nullptr;
    }
    bool chooserRuns() const
    {
        KCselDialog* c = chooser();
        return c && c->IsShown() && windowOf(c) && QApplication::activeModalWidget() == windowOf(c);
    }
    // The middle of a data cell of the layer grid, in its window.
    QPoint cellPoint(int column, int row) const
    {
        KtkGrid* grid = dialog->Grid();
        KgeoPoint origin{0, 0};
        grid->Drawer()->CellOrigin(grid->FindColumnPosition(column), grid->FindRowPosition(row), origin);
        return {origin.x + 8, origin.y + 6};
    }
    static void savePicture(QWidget* window, const char* name)
    {
        if (std::getenv("HBV_UPDATE_GOLDENS"))
            window->grab().save(QString("/tmp/") + name);
    }
    static QPoint swatchPoint(int index) { return {24 * (index % 8) + 12, 18 * (index / 8) + 9}; }
    static void click(QWidget* window, const QPoint& at) { QTest::mouseClick(window, Qt::LeftButton, {}, at); }
    static void clickButton(KtkButton* button)
    {
        QWidget* w = windowOf(button);
        click(w, w->rect().center());
    }

    // Shows the layer dialog modally and runs the steps from its event loop, one after another: each
    // waits (polling every 10 ms) until it is ready, then acts. The next step is armed before a step acts,
    // since acting may run a modal loop of its own. A step that never gets ready fails the test and hides
    // both dialogs, so that nothing hangs.
    void run(std::vector<Step> steps)
    {
        auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
        arm(shared, 0, 0);
        dialog->Show();
    }
    void arm(const std::shared_ptr<std::vector<Step>>& steps, std::size_t index, int tries)
    {
        if (index >= steps->size())
            return;
        QTimer::singleShot(10, [this, steps, index, tries] {
            if (!(*steps)[index].ready()) {
                if (tries < 300) {
                    arm(steps, index, tries + 1);
                    return;
                }
                ADD_FAILURE() << "step " << index << " never got ready";
                if (KCselDialog* c = chooser())
                    c->Hide();
                dialog->Hide();
                return;
            }
            arm(steps, index + 1, 0);
            (*steps)[index].act();
        });
    }
    Step dialogShown()
    {
        return {[this] { return windowOf(dialog) && windowOf(dialog)->isVisible(); }, [] {}};
    }
    Step closeDialog()
    {
        return {[this] { return !chooser() || !chooser()->IsShown(); }, [this] { dialog->Hide(); }};
    }

    std::unique_ptr<KtkMapSession> session;
    HbvDispLayDlg* dialog = nullptr;
};

} // namespace

TEST_F(ChooserOnQt, AClickOnASwatchChoosesTheCellsColour)
{
    QImage swatches;
    run({
        dialogShown(),
        {[] { return true; }, [this] { click(windowOf(dialog->Grid()->Widget()), cellPoint(kColour, 1)); }},
        {[this] { return chooserRuns(); },
         [this] { click(windowOf(chooser()->Panel()->SwatchArea()), swatchPoint(11)); }},
        {[this] { return chooser()->GetSelection() == 11; },
         [this, &swatches] {
             QWidget* area = windowOf(chooser()->Panel()->SwatchArea());
             swatches = area->grab().toImage();
             savePicture(windowOf(chooser()), "kcsel_chooser.png");
             clickButton(chooser()->OkButton());
         }},
        closeDialog(),
    });
    EXPECT_STREQ(dialog->Grid()->CellText(kColour, 1), "11");
    EXPECT_EQ(dialog->Layers().At(1).colour, 11);
    EXPECT_TRUE(MatchesGolden(swatches, "kcsel_swatches"));
}

TEST_F(ChooserOnQt, TheCloseBoxKeepsTheColour)
{
    run({
        dialogShown(),
        {[] { return true; }, [this] { click(windowOf(dialog->Grid()->Widget()), cellPoint(kColour, 0)); }},
        {[this] { return chooserRuns(); },
         [this] {
             click(windowOf(chooser()->Panel()->SwatchArea()), swatchPoint(20));
             windowOf(chooser())->close();
         }},
        closeDialog(),
    });
    EXPECT_STREQ(dialog->Grid()->CellText(kColour, 0), "3");
    EXPECT_EQ(dialog->Layers().At(0).colour, 3);
}

TEST_F(ChooserOnQt, KeysOpenTheChooserAndMoveThroughItsTable)
{
    KtkGrid* grid = dialog->Grid();
    run({
        dialogShown(),
        {[] { return true; },
         [grid] {
             grid->SetCurrentCell(grid->FindColumnPosition(kColour), grid->FindRowPosition(2), 0, 0);
             QTest::keyClick(windowOf(grid->Widget()), Qt::Key_Space);
         }},
        {[this] { return chooserRuns(); },
         [this] {
             auto* tabs = windowOf(chooser())->findChild<QTabBar*>();
             ASSERT_NE(tabs, nullptr);
             EXPECT_EQ(tabs->tabText(0).toStdString(), "All");
             EXPECT_EQ(tabs->tabText(1).toStdString(), "Details");
             tabs->setCurrentIndex(1);
         }},
        {[this] { return KCselDetailsShown() == 1 && windowOf(chooser()->Panel()->TableWidget())->isVisible(); },
         [this] {
             // The table starts at the cell's colour, 5; two rows down.
             QWidget* table = windowOf(chooser()->Panel()->TableWidget());
             QTest::keyClick(table, Qt::Key_Down);
             QTest::keyClick(table, Qt::Key_Down);
         }},
        {[this] { return chooser()->GetSelection() == 7; },
         [this] {
             savePicture(windowOf(chooser()), "kcsel_details.png");
             clickButton(chooser()->OkButton());
         }},
        closeDialog(),
    });
    EXPECT_STREQ(grid->CellText(kColour, 2), "7");
    EXPECT_EQ(dialog->Layers().At(2).colour, 7);
}
