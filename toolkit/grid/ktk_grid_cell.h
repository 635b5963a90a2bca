// The cell record of the grid and the numbers that every part of the grid shares: cell types, input kinds,
// cell flags, the "no cell" index and the attribute record that sets or reads a whole cell at once.
//
// Indices: data columns and rows count from 0, header columns and rows from -1 downward. A model index
// names a cell of the table, a view position a place on screen; the view order turns one into the other.
// KtkGridNoCell in both coordinates stands for no cell.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>

class KtkColor;

constexpr int KtkGridNoCell = -99999;

// Cell types.
enum : int {
    KtkGridText = 1,
    KtkGridList = 2,           // a drop-down list to pick from
    KtkGridEditableList = 3,   // picked or typed
    KtkGridNumber = 4,         // a spin field
    KtkGridOption = 5,         // shows one of two choices
    KtkGridCheck = 6,
    KtkGridAction = 7,         // its change is left to the grid's change callback
    KtkGridEmpty = 8,          // shows nothing, takes no input
};

// What a text or number cell accepts.
enum : int { KtkGridAnyText = 1, KtkGridRealNumber = 2, KtkGridWholeNumber = 3 };

// Cell flags.
enum : std::uint16_t {
    KtkGridSelected = 0x0001,
    KtkGridHasButton = 0x0002,
    KtkGridChecked = 0x0004,        // check cell ON; option cell shows its first choice
    KtkGridBold = 0x0008,
    KtkGridHeaderLit = 0x0010,      // a header cell of a row or column that holds a selected cell
    KtkGridCovered = 0x0020,        // under a widget attached to the grid
    KtkGridDisabled = 0x0040,       // not selectable, drawn disabled
    KtkGridMarked = 0x0080,         // drawn on the highlight background
    KtkGridFilled = 0x0100,         // supplied by the fill callback of a partial set
    KtkGridIndeterminate = 0x0200,  // check cells only
};

// Horizontal alignment of a cell's text.
enum : int { KtkGridAlignLeft = 0, KtkGridAlignRight = 1, KtkGridAlignCentre = 4 };

// The bitmap index of the colour swatch: an action cell showing it is filled with its text colour.
constexpr int KtkGridSwatchBitmap = 900;

struct KtkGridCell {
    std::uint8_t type = KtkGridText;
    std::uint8_t inputKind = KtkGridAnyText;
    std::uint16_t flags = 0;
    std::int16_t bitmap = -1;
    std::int32_t alignment = KtkGridAlignLeft;
    // The text to show, or null. An option cell holds its two choices as "first", a tab, "second". The
    // linked cell set stores the caller's pointer; the others own a copy in their heap.
    const char* text = nullptr;
    KtkColor* foreground = nullptr;   // null: the default colours
    KtkColor* background = nullptr;
    const char* fontSpec = nullptr;   // "family/size/style", always a copy in the set's heap; null: the grid's font
};

// Mask bits of the attribute record, in the order ApplyCellAttributes applies them: text, colours, font,
// type, input kind, checked, alignment, bold, selectable, highlighted, bitmap, choices.
enum : std::uint32_t {
    KtkGridAttrText = 0x001,
    KtkGridAttrColors = 0x002,
    KtkGridAttrFont = 0x004,
    KtkGridAttrType = 0x008,
    KtkGridAttrAlignment = 0x010,
    KtkGridAttrInputKind = 0x020,
    KtkGridAttrChecked = 0x040,
    KtkGridAttrBold = 0x080,
    KtkGridAttrBitmap = 0x100,
    KtkGridAttrChoices = 0x200,
    KtkGridAttrSelectable = 0x400,
    KtkGridAttrHighlighted = 0x800,
};

struct KtkGridCellAttr {
    std::uint32_t mask = 0;
    const char* text = nullptr;
    KString firstChoice;
    KString secondChoice;
    KtkColor* foreground = nullptr;
    KtkColor* background = nullptr;
    const char* fontSpec = nullptr;
    std::int32_t type = 0;
    std::int32_t alignment = 0;
    std::int32_t inputKind = 0;
    std::int32_t checked = 0;
    std::int32_t bold = 0;
    std::int32_t selectable = 0;
    std::int32_t highlighted = 0;
    std::int32_t bitmap = 0;
};
