// KuiGridAdapter: puts a grid control into the UI layer's layouts. The grid is made on the first
// realisation from its six creation values (by a maker of the program or the default one), or given ready
// made; every slot the adapter is realised in stores the same grid widget. Freeing the slot of that widget
// makes the adapter forget the grid (the widget owns it), so the next realisation makes a new one.
#pragma once

#include "ui/kui_object.h"

#include <cstdint>

class KtkGrid;

// KtkCreateGrid of the six values, not linked.
KtkGrid* KuiDefaultGridMaker(int width, int height, int columns, int rows, int headerColumns, int headerRows);

class KuiGridAdapter : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-grid-adapter";

    using SixValueMaker = KtkGrid* (*)(int width, int height, int columns, int rows, int headerColumns,
                                       int headerRows);
    using SevenValueMaker = KtkGrid* (*)(int width, int height, int columns, int rows, int headerColumns,
                                         int headerRows, std::int32_t data);

    // A null maker stands for KuiDefaultGridMaker.
    KuiGridAdapter(int width, int height, int columns, int rows, int headerColumns, int headerRows,
                   SixValueMaker maker);
    KuiGridAdapter(int width, int height, int columns, int rows, int headerColumns, int headerRows,
                   SevenValueMaker maker, std::int32_t data);
    explicit KuiGridAdapter(KtkGrid* grid) : grid_(grid) {}
    ~KuiGridAdapter() override;

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    int FreeSlot(int slot, int release) override;
    // A maker that gives no grid leaves the slot reserved.
    void Realize(KtkObjectBase* parent, int slot) override;

    KtkGrid* Grid() const { return grid_; }

private:
    KtkGrid* grid_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t headerColumns_ = 0;
    std::int32_t headerRows_ = 0;
    SixValueMaker sixValueMaker_ = nullptr;
    SevenValueMaker sevenValueMaker_ = nullptr;
    std::int32_t makerData_ = 0;
};
