// A dialog with one widget of each kind, grabbed as a picture: the peers' looks side by side.
#include "toolkit/qt/tests/ktk_map_golden.h"
#include "toolkit/qt/tests/ktk_map_test_support.h"
#include "toolkit/qt/ktk_map_oneof.h"
#include "toolkit/qt/ktk_map_text_field.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_table.h"
#include "toolkit/ktk_text.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_object_base.h"

#include <QTabBar>
#include <QWidget>

namespace {

using KtkMapWidgetsTest = KtkMapTest;

// The tree is built from the outside in: two align panels inside rows, each filled with smaller
// groups, and the whole set as the dialog's content before the single Show. A changed text, size,
// state or order of the Add calls here changes the picture, so the stored one must then be renewed
// with it.
TEST_F(KtkMapWidgetsTest, ADialogOfEveryWidgetKind)
{
    const KgeoPoint size{520, 260};
    KtkDialog* dialog = KtkCreateDialog("widgets", nullptr, &size, 0);
    KtkAlignPanel* rows = KtkCreateAlignPanel(0, 0, nullptr);
    KtkAlignPanel* top = KtkCreateAlignPanel(1, 2, nullptr);
    KtkAlignPanel* bottom = KtkCreateAlignPanel(1, 2, nullptr);
    rows->Add(top);
    rows->Add(bottom);
    rows->SetMargin(4);

    KtkAlignPanel* column = KtkCreateAlignPanel(0, 0, nullptr);
    column->SetTitle("Group");
    column->SetBorderStyle(KtkBorderTitled);
    column->Add(KtkCreateButton("Push", 4));
    KtkCheckBox* check = KtkCreateCheckBox("Check", 0);
    check->SetState(1);
    column->Add(check);
    KtkRadioList* radios = KtkCreateRadioList(1, 0, 0);
    radios->AppendItem("A", "a");
    radios->AppendItem("B", "b");
    // Check box, radio list, option list, list box, spin field and slider all get a state other
    // than an untouched one, so the picture also covers their marks and selections.
    radios->SetSelected(1, 1);
    column->Add(radios);
    top->Add(column);

    KtkAlignPanel* texts = KtkCreateAlignPanel(0, 0, nullptr);
    texts->Add(KtkCreateTextLabel("Label", 0, 0, 0));
    texts->Add(KtkCreateTextField("text", 10, 0, 0, 1, 1));
    KtkSpinField* spin = KtkCreateSpinField(0, 99, 4);
    spin->SetFormat(KtkSpinInteger);
    spin->SetValue(42);
    texts->Add(spin);
    KtkOptionList* options = KtkCreateOptionList(0, 8, 3, 0, 0, 1, 0);
    options->AppendItem("first", "1");
    options->AppendItem("second", "2");
    options->SetSelected(0, 1);
    texts->Add(options);
    top->Add(texts);

    KtkListBox* list = KtkCreateListBox(0, 8, 4, 0, 0, 1, 0);
    for (const char* text : {"one", "two", "three"})
        list->AppendItem(text, text);
    list->SetSelected(1, 1);
    top->Add(list);

    const KgeoPoint lines{16, 3};
    bottom->Add(KtkCreateMultiLineField("several\nlines", &lines, 1, 0, 1));
    KtkAlignPanel* bars = KtkCreateAlignPanel(0, 0, nullptr);
    KtkSliderBar* slider = KtkCreateSliderBar(1, 0, 10, 120);
    slider->SetValue(3);
    bars->Add(slider);
    bars->Add(KtkCreateScrollBar(1, 0, 99, 120));
    KtkProgressBar* progress = KtkCreateProgressBar(120);
    bars->Add(progress);
    bottom->Add(bars);

    KtkTagBox* tags = KtkCreateTagBox(nullptr);
    KtkTablePanel* table = KtkCreateTablePanel(nullptr);
    table->AppendColumns(2);
    table->AppendRows(2);
    table->SetAlignmentAll(4, 4, 1);
    table->SetCellInset(2);
    table->PutChild(KtkCreateTextLabel("1", 0, 0, 0), 0, 0);
    table->PutChild(KtkCreateTextLabel("2", 0, 0, 0), 1, 1);
    table->SetTitle("Cells");
    tags->Add(table);
    KtkPanel* other = KtkCreatePanel("Other", nullptr);
    tags->Add(other);
    bottom->Add(tags);

    dialog->SetContent(rows);
    dialog->Show();
    // The bar is driven only after Show. Sixty-six steps after Start(200) stand for 66 / 200, or
    // 33 percent, so the picture holds a partly filled bar.
    progress->Start(200);
    for (int i = 0; i < 66; ++i)
        progress->Step("66");
    // Layout and paint events still queued are handled first; a grab taken earlier could catch
    // widgets at passing sizes.
    Settle();
    QWidget* window = KtkMapObjectBase::WindowOf(dialog);
    // A fatal check, since the window is dereferenced for the grab below.
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(static_cast<KtkMapSpinField*>(KtkMapObjectBase::Of(spin))->GetSpinButton()->isVisible());
    const QTabBar* strip = static_cast<KtkMapTagBox*>(KtkMapObjectBase::Of(tags))->GetTabBar();
    // A tab bar narrower than its size hint has to shorten titles or scroll, which would make the
    // picture depend on more than the peers' looks.
    EXPECT_GE(strip->width(), strip->sizeHint().width());     // every title shows, no scroll arrows
    EXPECT_TRUE(MatchesGolden(window->grab().toImage(), "widgets"));
    // The panels and widgets get no delete of their own here. The dialog goes while the session
    // still exists, because TearDown runs after the test body.
    delete dialog;
}

}  // namespace
