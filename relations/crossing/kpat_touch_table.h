// The data of the touch dispatch (kpat_touch_table.cpp): the columns of the touch table, the kind of a
// type code and the leaf of a kind and column. Exposed so that the dispatch can be checked pair by pair.
#pragma once

#include "relations/crossing/kpat_touch_figures.h"

// The type codes that have a column of their own; any other code is replaced before the table is read.
enum class KpatTouchColumn : int {
    kArc, kBox, kCircle, kLine, kText, kOblong, kPolyline, kPolygon,
    kPatArc, kPatLine, kPatPolyline, kPatPolygon, kSurface,
    kCount
};

// A leaf: X (of the kind of the table row) against F (of the kind of the column).
using KpatTouchLeaf = int (*)(const KgeoFigure& x, const KgeoFigure& f);

// kCount for codes without a column (kind) of their own.
KpatTouchColumn KpatTouchColumnOf(int code);
KpatTouchKind KpatTouchKindOf(int code);
// Null outside the table.
KpatTouchLeaf KpatTouchLeafOf(KpatTouchKind kind, KpatTouchColumn column);
