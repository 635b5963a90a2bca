// The contents pane on the stand-in control: the tree for boards, panels with assemblies and footprint
// libraries, the filter, and what choosing an entry asks of the control.
#include "viewer/container/tests/container_test_support.h"
#include "viewer/container/vc_contents.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_viewer_ctl.h"
#include "viewer/control/hbv_ids.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// One line per item: indentation by depth, the text, the kind and the image.
void dump(QTreeWidgetItem* item, int depth, std::string& out)
{
    // The numbers in brackets are kind, then image: a component C1 of kind 1 and image 4 at depth
    // 1 gives "  C1 (1/4)". Children follow their parent directly, so the text shows the tree's
    // order as well as its nesting.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + item->text(0).toStdString() + " (" +
           std::to_string(item->data(0, kViewerKindRole).toInt()) + "/" +
           std::to_string(item->data(0, kViewerImageRole).toInt()) + ")\n";
    for (int i = 0; i < item->childCount(); ++i)
        dump(item->child(i), depth + 1, out);
}

std::string dumpTree(const QTreeWidget& tree)
{
    std::string out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        dump(tree.topLevelItem(i), 0, out);
    return out;
}

// Searches at any depth and gives the first exact match, or null. A pin text such as "2" repeats
// under several components, so a test that looks one up needs a tree where it occurs once.
QTreeWidgetItem* findItem(const QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Joins a host widget, the control and the pane under test. The pane's hook appends each reported
// footprint to footprints_, where a test can compare them.
class ContentsTest : public FakeControlTest {
protected:
    void SetUp() override
    {
        FakeControlTest::SetUp();
        // The control must exist before the pane that works on it, and it can be created only
        // after the base class has registered it.
        ASSERT_EQ(control_.Create(kHbvControlClassId, &host_), kComOk);
        view_ = std::make_unique<CInfoView>(control_, CInfoView::Hooks{[this](const QString& footprint) {
                                                footprints_.push_back(footprint.toStdString());
                                            }});
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the pane holds on to the control, and the control has to go
        // while the base class's surroundings are still there.
        view_.reset();
        control_.Destroy();
        FakeControlTest::TearDown();
    }

    // Handed to Create as the control's host. Being declared first, it is destroyed after the
    // control and the pane.
    QWidget host_;
    CViewerCtl control_;
    std::unique_ptr<CInfoView> view_;
    std::vector<std::string> footprints_;
};

} // namespace

TEST_F(ContentsTest, BoardListsComponentsWithPinsAndNetsByPlacementState)
{
    fake().openMode = 3;
    // State -1 marks a pin of the component before it. The other states choose the image: 0 gives
    // 4 (C1), 1 gives 2 (R1) and 2 gives 3 (U1).
    fake().refs[""] = {{"-", -1}, {"C1", 0}, {"1", -1}, {"R1", 1}, {"1", -1}, {"2", -1}, {"U1", 2}};
    fake().nets[""] = {"GND", "VCC"};
    view_->RefreshContents();
    // A pin entry before the first component is dropped.
    EXPECT_EQ(dumpTree(*view_->Tree()),
              "部品 (0/0)\n"
              "  C1 (1/4)\n"
              "    1 (4/8)\n"
              "  R1 (1/2)\n"
              "    1 (4/8)\n"
              "    2 (4/8)\n"
              "  U1 (1/3)\n"
              "ネット (0/1)\n"
              "  GND (2/5)\n"
              "  VCC (2/5)\n");
    EXPECT_TRUE(view_->ZoomBox()->isEnabled());

    // Lists the control cannot deliver leave the Parts folder empty and no Nets folder.
    fake().listsFail = true;
    view_->RefreshContents();
    EXPECT_EQ(dumpTree(*view_->Tree()), "部品 (0/0)\n");
}

TEST_F(ContentsTest, FilterIsAWholeCaseSensitiveWildcardOnComponentsNetsAndFootprints)
{
    fake().openMode = 3;
    fake().refs[""] = FakeComponents({"R1", "R10", "R100", "r1", "AR1"}, 1);
    fake().nets[""] = {"R1NET", "NR1"};
    // The match covers the whole name: "R1*" leaves out AR1, and "r?" takes r1 but not R1. Pins
    // are not filtered themselves; pin "1" stays under each component that matches. A Nets folder
    // whose nets are all filtered out is still shown, as "r?" has it.
    struct Case {
        const char* filter;
        std::string expected;
    } cases[] = {
        {"R1*", "部品 (0/0)\n  R1 (1/2)\n    1 (4/8)\n  R10 (1/2)\n    1 (4/8)\n  R100 (1/2)\n    1 (4/8)\n"
                "ネット (0/1)\n  R1NET (2/5)\n"},
        {"*", "部品 (0/0)\n  R1 (1/2)\n    1 (4/8)\n  R10 (1/2)\n    1 (4/8)\n  R100 (1/2)\n    1 (4/8)\n"
              "  r1 (1/2)\n    1 (4/8)\n  AR1 (1/2)\n    1 (4/8)\nネット (0/1)\n  R1NET (2/5)\n  NR1 (2/5)\n"},
        {"r?", "部品 (0/0)\n  r1 (1/2)\n    1 (4/8)\nネット (0/1)\n"},
    };
    for (const Case& c : cases) {
        view_->FilterEdit()->setText(c.filter);
        view_->ApplyFilter();
        EXPECT_EQ(dumpTree(*view_->Tree()), c.expected) << c.filter;
    }
    // ApplyFilter expands folders but leaves components closed.
    EXPECT_TRUE(view_->Tree()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(view_->Tree()->topLevelItem(0)->child(0)->isExpanded());

    // An open empties the filter in force while the edit keeps its text.
    view_->SetFilter(QString());
    view_->RefreshContents();
    // All five components are back, although the edit still reads "r?": the filter in force and
    // the text typed are separate values.
    EXPECT_EQ(view_->Tree()->topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(view_->FilterEdit()->text(), "r?");

    // Enter in the pane applies the filter typed.
    view_->FilterEdit()->setText("R10*");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view_->FilterEdit(), &enter);
    EXPECT_EQ(view_->Filter().toStdString(), "R10*");
    // R10 and R100 match; R1 is too short.
    EXPECT_EQ(view_->Tree()->topLevelItem(0)->childCount(), 2);

    // In this mode the pane lists footprints in place of parts and nets, under the same filter,
    // and the zoom box is disabled.
    fake().openMode = 8;
    fake().foots = {"FP1", "XP1"};
    view_->FilterEdit()->setText("F*");
    view_->ApplyFilter();
    EXPECT_EQ(dumpTree(*view_->Tree()), "フットプリント (0/6)\n  FP1 (3/7)\n");
    EXPECT_FALSE(view_->ZoomBox()->isEnabled());
}

TEST_F(ContentsTest, PanelShowsAssembliesWithTheirChildAssembliesPartsAndNets)
{
    fake().openMode = 5;
    // A name with a colon is placed under the assembly named by its first part, so A:X and A:Y go
    // below A but keep their full names. C:W appears nowhere, as there is no C. The true flag
    // gives B image 11 instead of 10 and leaves out its Nets folder, so the net set for it must
    // not show.
    fake().assemblies = {{"A", false}, {"B", true}, {"A:X", false}, {"A:Y", false}, {"C:W", false}};
    fake().refs["A"] = {{"RA", 1}};
    fake().nets["A"] = {"NA"};
    fake().refs["A:X"] = {{"RX", 1}};
    fake().nets["A:X"] = {"NX"};
    fake().refs["A:Y"] = {{"RY", 1}};
    fake().refs["B"] = {{"RB", 1}};
    fake().nets["B"] = {"never listed"};
    fake().refs[""] = {{"P1", 1}};
    view_->FilterEdit()->setText("P1");   // never applied to assemblies, only to components and nets
    view_->ApplyFilter();
    EXPECT_EQ(dumpTree(*view_->Tree()),
              "基板アセンブリ (0/9)\n"
              "  A (5/10)\n"
              "    基板アセンブリ (0/9)\n"
              "      A:X (5/10)\n"
              "        部品 (0/0)\n"
              "        ネット (0/1)\n"
              "      A:Y (5/10)\n"
              "        部品 (0/0)\n"
              "        ネット (0/1)\n"
              "    部品 (0/0)\n"
              "    ネット (0/1)\n"
              "  B (5/11)\n"
              "    部品 (0/0)\n"
              "部品 (0/0)\n"
              "  P1 (1/2)\n");
    // Lists are read per assembly by setting the target board. It has to be empty again
    // afterwards, or a later search for the panel's own parts would go to the last assembly read.
    EXPECT_EQ(fake().targetBoard, "");

    view_->FilterEdit()->setText("");
    view_->ApplyFilter();
    // RX was hidden by "P1" above; an empty filter lets every name through.
    EXPECT_NE(findItem(*view_->Tree(), "RX"), nullptr);
}

TEST_F(ContentsTest, ChoosingAnEntrySearchesItWithItsNearestAssemblyAsTarget)
{
    fake().openMode = 5;
    fake().assemblies = {{"A", false}, {"A:X", false}};
    fake().refs["A:X"] = FakeComponents({"R7"}, 2);
    fake().nets["A:X"] = {"N7"};
    view_->RefreshContents();
    // Drops what was recorded so far, so that the comparison sees only calls caused by choosing
    // entries.
    fake().calls.clear();

    view_->ZoomBox()->setChecked(true);
    // A pin is searched through its component: the parent R7 gives the reference, "2" goes in the
    // brackets and the checked zoom box gives the 1. The target A:X comes from the nearest
    // assembly above.
    view_->Tree()->setCurrentItem(findItem(*view_->Tree(), "2"));
    view_->ZoomBox()->setChecked(false);
    view_->Tree()->setCurrentItem(findItem(*view_->Tree(), "N7"));
    view_->Tree()->setCurrentItem(findItem(*view_->Tree(), "R7"));
    // An assembly is searched by its own full name, through a different call.
    view_->Tree()->setCurrentItem(findItem(*view_->Tree(), "A:X"));
    view_->Tree()->setCurrentItem(view_->Tree()->topLevelItem(0));   // a folder: nothing
    EXPECT_EQ(fake().calls, (std::vector<std::string>{"SearchRef R7 [2] 1 target=A:X", "SearchNet N7 0 target=A:X",
                                                      "SearchRef R7 [] 0 target=A:X", "SearchBoardAssy A:X 0"}));

    // The panel's own components search with no target; a search answered false shows message 134.
    std::vector<std::string> messages;
    ViewerSetMessageHook([&](const ViewerMessageRequest& request) {
        messages.push_back(request.text.toStdString() + "|" + request.caption.toStdString());
        return QMessageBox::Ok;
    });
    fake().refs[""] = {{"P9", 1}};
    view_->RefreshContents();
    fake().calls.clear();
    fake().searchAnswer = false;
    view_->Tree()->setCurrentItem(findItem(*view_->Tree(), "P9"));
    EXPECT_EQ(fake().calls, std::vector<std::string>{"SearchRef P9 [] 0 target="});
    // The bar separates text from caption, so the trailing bar shows that the caption is empty.
    EXPECT_EQ(messages, std::vector<std::string>{"形状データが参照層内にありません|"});

    // A rebuild deletes the selected item without a search.
    fake().calls.clear();
    view_->RefreshContents();
    EXPECT_EQ(fake().calls, std::vector<std::string>{});
}

TEST_F(ContentsTest, FootprintIsOpenedAndReported)
{
    fake().openMode = 8;
    fake().foots = {"FP1", "FP2"};
    view_->RefreshContents();
    view_->Tree()->setCurrentItem(findItem(*view_->Tree(), "FP2"));
    EXPECT_EQ(fake().calls, std::vector<std::string>{"OpenFoot FP2"});
    // The hook gets the same name that OpenFoot was called with, once per choice.
    EXPECT_EQ(footprints_, std::vector<std::string>{"FP2"});
}

TEST(ViewerSplitAssemblyName, TwoPartsAtRunsOfColonsWhateverTheLength)
{
    // Leading colons are skipped, a run of colons counts as one, and parts after the second are
    // dropped: ":A:X:Z" gives A and X. "A:" has no second part, so the answer is false and both
    // strings stay empty.
    struct Case {
        std::string name;
        bool split;
        std::string first, second;
    } cases[] = {
        {"A:X", true, "A", "X"},
        {"A::X", true, "A", "X"},
        {":A:X:Z", true, "A", "X"},
        {"A:", false, "", ""},
        {"A", false, "", ""},
        {"", false, "", ""},
        // Names past 511 bytes are split whole: the colon at byte 600 still counts.
        {std::string(600, 'a') + ":" + std::string(400, 'b'), true, std::string(600, 'a'), std::string(400, 'b')},
    };
    for (const Case& c : cases) {
        QString first;
        QString second;
        EXPECT_EQ(ViewerSplitAssemblyName(QString::fromStdString(c.name), &first, &second), c.split) << c.name;
        EXPECT_EQ(first.toStdString(), c.first);
        EXPECT_EQ(second.toStdString(), c.second);
    }
}
