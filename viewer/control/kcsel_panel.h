// KCselPanel: the content of the colour chooser. A tab box of two pages: "All" shows the board palette as
// a field of swatches on a drawing widget (kcsel_swatches.h), chosen by pressing and releasing the mouse
// on a cell; "Details" lists the same colours in a table (number, name in its colour, the nearest base
// colour), where moving the current row chooses. The chosen colour index is one for both pages.
//
// One flag is shared by every chooser of the process: whether the details are being shown. It is set
// when a chooser's table page is chosen (or a table is filled while it is clear), cleared when another
// page is chosen; while it is set, a selection given to a chooser is carried into its table.
#pragma once

#include "toolkit/ktk_color.h"
#include "toolkit/ktk_panel.h"

#include <memory>
#include <vector>

class KgrColorResource;
class KCselSwatches;
class KtkEvent;
class KtkGrid;
class KtkGridBase;
class KtkTagBox;
class KtkWidgetExt;

class KCselPanel final : public KtkAlignPanel {
public:
    static constexpr int kRows = 152;

    // The palette is not owned; it must outlive the panel.
    explicit KCselPanel(KgrColorResource* palette);
    ~KCselPanel() override;

    // The chosen colour index, -1 for none.
    int GetSelection() const;
    // Sets the chosen index (-1 for none); the table follows while the details are shown.
    void SetSelection(int index);

    // Every event of the tab box, the swatch area and the table's widget.
    void OnEvent(KtkEvent* event);
    // The table's current row moved: it becomes the selection.
    void OnCurrentRow(int row);

    KtkTagBox* TabBox() const { return tabBox_; }
    KtkWidgetExt* SwatchArea() const { return swatchArea_; }
    KtkGrid* Table() const { return table_; }
    KtkGridBase* TableWidget() const { return tableWidget_; }

private:
    class AreaPainter;

    void paintSwatches();
    void fillTable();
    void syncTable();

    KtkTagBox* tabBox_ = nullptr;
    KtkWidgetExt* swatchArea_ = nullptr;
    KtkGridBase* tableWidget_ = nullptr;
    KtkGrid* table_ = nullptr;
    KgrColorResource* palette_;
    std::unique_ptr<AreaPainter> painter_;
    std::unique_ptr<KCselSwatches> swatches_;
    // The table's cell colours (the grid keeps their addresses): per row the background and text colour
    // of the name and the background of the base colour.
    std::vector<KtkColor> tableColours_;
};

// The process-wide flag of shown details (0 or 1).
int KCselDetailsShown();
void KCselSetDetailsShown(int shown);
