// KuiButtonVals: the record of one item of a button list (check lists, radio lists, list boxes, option
// lists): a text or a UI bitmap, the key text reported in the list's values, and its selected, enabled and
// uniform-size settings. The control callback copies the widget's selection into these records.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>

class KuiBitmap;

class KuiButtonVals {
public:
    KuiButtonVals() = default;
    virtual ~KuiButtonVals();
    KuiButtonVals(const KuiButtonVals&) = delete;
    KuiButtonVals& operator=(const KuiButtonVals&) = delete;

    KString label;                  // text items
    bool hasLabel = false;
    KuiBitmap* bitmap = nullptr;    // bitmap items; counted
    KString key;
    std::int32_t selected = 0;
    std::int32_t enabled = 1;
    std::int32_t uniform = 3;
};
