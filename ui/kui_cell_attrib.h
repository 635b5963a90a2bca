// KuiCellAttrib: the layout attributes of a table cell (alignment, spacing, frame style, uniform size).
// Attributes are shared: a table's default attribute and any number of its cells may hold one, each with a
// reference of its own, and a range of cells is changed by giving every cell of it a new attribute, never
// by writing into a shared one.
#pragma once

#include "ui/kui_base.h"

#include <cstdint>

class KuiCellAttrib : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-cellattrib";

    // Alignments are UI alignment codes (horizontal 0 left, 2 centre, 3 right; vertical 1 top, 2 centre,
    // 4 bottom); spacing is kept free on each side of the cell's object; style 1 to 3 frames the cell.
    KuiCellAttrib(int style, int spacing, int horizontalAlignment, int verticalAlignment)
        : horizontalAlignment_(horizontalAlignment), verticalAlignment_(verticalAlignment), spacing_(spacing),
          style_(style)
    {
    }
    KuiCellAttrib(int horizontalAlignment, int verticalAlignment) : KuiCellAttrib(0, 0, horizontalAlignment, verticalAlignment) {}
    // Uniform-size code: 0 equal column widths, 1 equal row heights, 2 both, 3 none.
    explicit KuiCellAttrib(int uniform) : uniform_(uniform) {}
    // A copy with the same fields, unreferenced.
    KuiCellAttrib(const KuiCellAttrib& other)
        : KuiBase(), horizontalAlignment_(other.horizontalAlignment_), verticalAlignment_(other.verticalAlignment_),
          spacing_(other.spacing_), style_(other.style_), uniform_(other.uniform_)
    {
    }

    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }

    void SetUniform(int code) { uniform_ = code; }
    int HorizontalAlignment() const { return horizontalAlignment_; }
    int VerticalAlignment() const { return verticalAlignment_; }
    int Spacing() const { return spacing_; }
    int Style() const { return style_; }
    int Uniform() const { return uniform_; }

private:
    std::int32_t horizontalAlignment_ = 2;
    std::int32_t verticalAlignment_ = 2;
    std::int32_t spacing_ = 0;
    std::int32_t style_ = 0;
    std::int32_t uniform_ = 3;
};
