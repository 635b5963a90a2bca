// The part and package libraries of a layout database for tests and fuzz seeds, written through the layout
// builder, and raw images of the older formats of their classes.
//
//   TstPartLibrary parts = TstAddPartLibrary(b);     // root KR9 with its four dictionaries
//   TstAddPackageLibrary(b);                         // root KR10 with its two dictionaries
//
// The part library holds a part "R-1608" with two terminals that take their pads from the two pins of the
// pin assignment "RES2" (pad names "1" and "2" in the pad name table of KR4), a stock information, and an
// owned gate terminal definition; the pin assignment lists the function "RESISTOR", which has two records, a
// gate table with one gate record, an owned function terminal, and a gate definition that uses it. The
// package library holds a package "1608" owning a mount form, and a package type "CHIP".
#pragma once

#include "testing/layout/layout_builder.h"

#include <cstdint>

class KlayStringTbl;
class KpartContainer;
class KpartFunction;
class KpartFuncTerm;
class KpartGateDef;
class KpartPart;
class KpartPartTerm;
class KpartPinAssign;
class KpartStockInfo;
class KpkgContainer;
class KpkgMountForm;
class KpkgPackage;
class KpkgPkgType;

struct TstPartLibrary {
    KpartContainer* root = nullptr;
    KlayStringTbl* padNames = nullptr;
    KpartPart* part = nullptr;
    KpartPartTerm* terms[2] = {};
    KpartPinAssign* pinAssign = nullptr;
    KpartFunction* function = nullptr;
    KpartFuncTerm* funcTerm = nullptr;
    KpartGateDef* gateDef = nullptr;
    KpartStockInfo* stockInfo = nullptr;
};

struct TstPackageLibrary {
    KpkgContainer* root = nullptr;
    KpkgPackage* package = nullptr;
    KpkgMountForm* mountForm = nullptr;
    KpkgPkgType* pkgType = nullptr;
};

TstPartLibrary TstAddPartLibrary(LayoutDbBuilder& builder);
TstPackageLibrary TstAddPackageLibrary(LayoutDbBuilder& builder);

// The part library's objects rewritten as an older version stored them (below 815: a terminal without its
// last word; below 1100: a terminal's value, a function terminal's two values and a function's records in 16
// bits). The objects keep their identifiers and places.
void TstRewritePartTerm(LayoutDbBuilder& builder, KpartPartTerm& term, std::int32_t version);
void TstRewriteFunction(LayoutDbBuilder& builder, KpartFunction& function, std::int32_t version);
void TstRewriteFuncTerm(LayoutDbBuilder& builder, KpartFuncTerm& term, std::int32_t version);
