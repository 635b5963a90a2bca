// The colour chooser's panel: its two pages, the events that drive the swatch field, and the table.
#include "viewer/control/kcsel_panel.h"

#include "foundation/k_mb_code_set.h"
#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_oneof.h"
#include "viewer/control/kcsel_swatches.h"

#include <string>

namespace {

// Builds a two-page tab box, with a swatch drawing widget on the first page and a grid on the
// second, and routes their events through free callback functions back to the panel. The selection
// lives in the KCselSwatches object: mouse events and row moves in the grid both write it there,
// and syncTable copies it into the grid. Colours and names are read from the palette again at each
// expose. The flag detailsShown is shared by the panels of the process and decides whether
// SetSelection moves the grid's row too.
int detailsShown = 0;

constexpr int kAreaWidth = 196;
constexpr int kAreaHeight = 346;
constexpr int kNameColumn = 0;
constexpr int kBaseColumn = 1;
// Per table row: the name's background, the name's text colour, the base colour's background.
constexpr int kColoursPerRow = 3;

// Shift-JIS page titles: "all" and "details".
constexpr const char* kAllJapanese = "\x91\x53\x82\xc4";
constexpr const char* kDetailsJapanese = "\x8f\xda\x8d\xd7";

bool japanese() { return (KGetMbCodeSet() & 0x200) != 0; }

void panelCallback(void* data, KtkEvent* event)
{
    static_cast<KCselPanel*>(data)->OnEvent(event);
}

void currentRowChanged(int, int newRow, int, int, KtkGrid*, void* data)
{
    static_cast<KCselPanel*>(data)->OnCurrentRow(newRow);
}

// A null colour means the widget has none to give, so the named fallback is used.
KtkColor styleColour(KtkColor* colour, const char* fallback)
{
    return colour ? *colour : KtkColor(fallback);
}

} // namespace

int KCselDetailsShown() { return detailsShown; }

void KCselSetDetailsShown(int shown) { detailsShown = shown ? 1 : 0; }

// The swatch field draws on the chooser's drawing widget.
class KCselPanel::AreaPainter final : public KCselPainter {
public:
    explicit AreaPainter(KtkWidgetExt* area) : area_(area) {}
    void SetForeground(const KtkColor& color) override { area_->SetForeground(color); }
    void DrawLine(int x1, int y1, int x2, int y2) override { area_->DrawLine({x1, y1}, {x2, y2}); }
    void DrawRectangle(const KCselRect& box) override { area_->DrawRectangle(KgeoBox(box.x1, box.y1, box.x2, box.y2)); }
    void FillRectangle(const KCselRect& box) override { area_->FillRectangle(KgeoBox(box.x1, box.y1, box.x2, box.y2)); }
    void Clear() override { area_->ClearAll(); }
    void SetBackground(const KtkColor& color) override { area_->SetBackground(color); }

private:
    KtkWidgetExt* area_;
};

// tableColours_ gets its full size here, 152 * 3 = 456 entries, and must not be resized later: the
// grid holds pointers into it, which a reallocation would leave dangling.
KCselPanel::KCselPanel(KgrColorResource* palette)
    : KtkAlignPanel(0, 4, nullptr), palette_(palette), tableColours_(kRows * kColoursPerRow)
{
    const bool jp = japanese();
    tabBox_ = KtkCreateTagBox(nullptr);
    tabBox_->SetCallback(&panelCallback, this);

    swatchArea_ = KtkCreateWidgetExt(kAreaWidth, kAreaHeight, 0, 0);
    swatchArea_->SetCallback(&panelCallback, this);
    KtkAlignPanel* swatchPage = KtkCreateAlignPanel(0, 4, nullptr);
    swatchPage->AddWithSpan(swatchArea_, KtkSpanNone);
    // The page asks for exactly the field of 8 by 19 cells; the area keeps its own size inside it.
    swatchPage->Resize({KCselSwatches::kCellWidth * KCselSwatches::kColumns,
                        KCselSwatches::kCellHeight * (KCselSwatches::kCells / KCselSwatches::kColumns)});
    // The order matters: the swatch area must exist before the painter that draws on it, and the
    // painter before the swatches, which are handed a reference to it.
    painter_ = std::make_unique<AreaPainter>(swatchArea_);
    swatches_ = std::make_unique<KCselSwatches>(*palette_, *painter_, styleColour(swatchArea_->GetDark(), "gray"),
                                                styleColour(swatchArea_->GetBright(), "white"));

    table_ = KtkCreateGrid(0, 0, 2, kRows, 1, 1, 0);
    KtkGridCellSet* cells = table_->CellSet();
    // Row -1 addresses the column headings and column -1 the row labels, so the numbering loop
    // below writes beside the cells and not into them.
    table_->SetCellText("UNIX", kBaseColumn, -1);
    cells->SetColumnWidthChars(kBaseColumn, jp ? 3 : 2);
    cells->SetColumnWidthChars(kNameColumn, jp ? 16 : 15);
    table_->SetExtraCallback(&currentRowChanged, this);
    table_->SetCellText("Color", kNameColumn, -1);
    cells->SetColumnWidthChars(-1, 3);
    table_->SetCellText("No.", -1, -1);
    for (int row = 0; row < kRows; ++row)
        table_->SetCellText(std::to_string(row).c_str(), -1, row);
    tableWidget_ = table_->Widget();
    tableWidget_->SetCallback(&panelCallback, this);
    KtkAlignPanel* tablePage = KtkCreateAlignPanel(0, 4, nullptr);
    tablePage->AddWithSpan(tableWidget_, KtkSpanBoth);

    tabBox_->Add(swatchPage);
    tabBox_->Add(tablePage);
    tabBox_->SetPageTab(0, jp ? kAllJapanese : "All", -1);
    tabBox_->SetPageTab(1, jp ? kDetailsJapanese : "Details", -1);
    AddWithSpan(tabBox_, KtkSpanBoth);
}

KCselPanel::~KCselPanel()
{
    // The children go after this panel's members: nothing they send on the way may reach the panel.
    for (KtkEventHandler* child : {static_cast<KtkEventHandler*>(tabBox_), static_cast<KtkEventHandler*>(swatchArea_),
                                   static_cast<KtkEventHandler*>(tableWidget_)})
        child->SetCallback(nullptr, nullptr);
    // Row moves arrive through this separate callback of the grid, which the loop above does not
    // detach.
    table_->SetExtraCallback(nullptr, nullptr);
}

int KCselPanel::GetSelection() const { return swatches_->Selected(); }

void KCselPanel::SetSelection(int index)
{
    swatches_->SetSelected(index);
    // With the flag clear the grid keeps its old row; the change to the details page syncs it
    // later.
    if (detailsShown == 1)
        syncTable();
}

void KCselPanel::OnCurrentRow(int row)
{
    // Writes the swatches directly and not through SetSelection, which could call syncTable and
    // move the grid's row again from inside the grid's own notification.
    swatches_->SetSelected(row);
}

void KCselPanel::OnEvent(KtkEvent* event)
{
    if (!event)
        return;
    if (event->kind == KtkEv::TabChange) {
        // Pages count from 0 in the order they were added, so value 1 is the details page.
        detailsShown = event->value == 1 ? 1 : 0;
        if (detailsShown == 1)
            syncTable();
        return;
    }
    const bool onArea = event->target == swatchArea_;
    // Other events of the tab box end here; past this point a target that is not the area is the
    // table's widget.
    if (!onArea && event->target != tableWidget_)
        return;
    const int x = event->position.x;
    const int y = event->position.y;
    switch (event->kind) {
    case KtkEv::Expose:
        if (onArea)
            paintSwatches();
        else
            fillTable();
        return;
    case KtkEv::Motion:
    case KtkEv::Drag:
        if (onArea) {
            // The swatch object only issues painter calls, so each caller here has to put
            // BeginDraw and EndDraw around them.
            swatchArea_->BeginDraw();
            swatches_->Hover(x, y);
            swatchArea_->EndDraw();
        }
        return;
    case KtkEv::Leave:
        if (onArea) {
            swatchArea_->BeginDraw();
            swatches_->Leave();
            swatchArea_->EndDraw();
        }
        return;
    case KtkEv::ButtonPress:
    case KtkEv::ButtonRelease:
    case KtkEv::DoubleClick:
        if (onArea) {
            swatchArea_->BeginDraw();
            // A double click passes both tests: it presses and releases at the same point, so it
            // chooses the cell by itself.
            if (event->kind != KtkEv::ButtonRelease)
                swatches_->Press(x, y);
            if (event->kind != KtkEv::ButtonPress)
                swatches_->Release(x, y);
            swatchArea_->EndDraw();
        }
        return;
    default:
        return;
    }
}

void KCselPanel::paintSwatches()
{
    swatchArea_->BeginDraw();
    const bool first = swatches_->Paint(styleColour(swatchArea_->KtkObjectBase::GetBackground(), "white"));
    swatchArea_->EndDraw();
    // The first paint fills the table as well, so its names and colours are there before the
    // details page has been exposed.
    if (first)
        fillTable();
}

void KCselPanel::fillTable()
{
    bool changed = false;
    for (int row = 0; row < kRows; ++row) {
        int r = 0, g = 0, b = 0;
        // A palette with fewer than 152 colours ends the loop, and the remaining rows keep their
        // numbers with no name or colour set.
        if (!palette_->GetRGB(row, &r, &g, &b))
            break;
        KtkColor* colours = &tableColours_[static_cast<std::size_t>(row) * kColoursPerRow];
        colours[0].SetRGB(r, g, b);
        // Black on light colours (a bright green, or a bright mean), white on dark ones.
        const bool light = g > 0x8000 || (r + g + b) / 3 > 0x8000;
        // Pure green 0xFFFF gives black text through the first test, although its mean is only
        // 0x5555; pure red has the same mean and gets white.
        colours[1].SetName(light ? "black" : "white");
        int br = 0, bg = 0, bb = 0;
        const bool hasBase = palette_->GetRGB(palette_->GetUserColorIndex(row), &br, &bg, &bb) != 0;
        colours[2].SetRGB(br, bg, bb);
        const char* name = palette_->GetColorName(row);
        const char* old = table_->CellText(kNameColumn, row);
        // The old name must be read before SetCellText replaces it. Null counts as empty on both
        // sides, so an unnamed colour does not cause a redraw on every expose.
        changed = changed || std::string(old ? old : "") != (name ? name : "");
        table_->SetCellColors(&colours[1], &colours[0], kNameColumn, row);
        table_->SetCellText(name, kNameColumn, row);
        table_->SetCellType(KtkGridEmpty, kNameColumn, row);
        // When the base colour look-up fails, a null pointer is passed, so the zeros left in br,
        // bg and bb are not shown as black.
        table_->SetCellColors(nullptr, hasBase ? &colours[2] : nullptr, kBaseColumn, row);
        table_->SetCellType(KtkGridEmpty, kBaseColumn, row);
    }
    // Filled while the table shows: show what it holds now.
    if (changed)
        table_->Redraw();
    // A clear flag is set here, so from now on SetSelection carries its index into the table. The
    // sync comes after the rows are filled.
    if (detailsShown == 0) {
        detailsShown = 1;
        syncTable();
    }
}

void KCselPanel::syncTable()
{
    table_->ClearSelection();
    // Row number and colour index are the same: selection 37 makes row 37 current.
    table_->SetCurrentCell(kNameColumn, swatches_->Selected(), 0, 1);
}
