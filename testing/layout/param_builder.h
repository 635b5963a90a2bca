// The design-parameter part of the design-database builder: new parameter objects filled with values, and
// the parameter root that the demo board carries (named root KR17), in one call:
//
//   DesignDbBuilder b(path, classes);               // classes: TstRegisterLayoutClasses (parameters too)
//   TstAddDemoParamRoot(b);                         // the root, its tools and one object of every class
//   b.Close();
//
// The demo root holds: the CAM tools (first tool object: CAM command and definition parameters, the
// dimension command parameter), the layout tool parameters (second: display sets that show every layer,
// layer attributes, grid sets, the grid shown) with the wiring holder (all twenty command parameter
// classes, the wiring command parameters as its reference 21, the second wiring parameters), the
// placement holder (every placement command class, the placement parameters with component-info objects,
// the selection parameters, a text-size table) and the utility holder (insert and erase parameters), the
// CDB tools (third), and in its list one object of every kind: dimension parameters, ten character sizes,
// two layer reference sets of six bit sets each, two hole-text entries and the rest. The classes whose
// stored layout depends on the version (layout tools, both wiring classes, placement parameters) are
// placed as images of the plan's version, so older designs can be written too.
#pragma once

#include "model/params/kpara_fields.h"
#include "testing/design_db_builder.h"
#include "testing/layout/param_images.h"

#include <cstdint>
#include <functional>

class KparaContainer;
struct PkRodEntry;

struct TstParamPlan {
    // The stored version of the images of the version-dependent classes.
    std::int32_t imageVersion = DesignDbBuilder::kCurrentVersion;
    // Display entries per layer group (every one shown) and layers in the bit sets of the first
    // layer reference set.
    std::int32_t layerCount = 64;
    // Changes the demo's layout tool parameters before they are stored (a design's own layer colours,
    // display modes and visibility).
    std::function<void(TstLayToolsImage&)> adjustLayTools = {};
};

// Adds the demo parameter root as KR17; the objects are stored at the builder's next Flush or Close.
KparaContainer* TstAddDemoParamRoot(DesignDbBuilder& builder, const TstParamPlan& plan = {});

// Sets the members of a flat record (texts in the record's heap); references stay as they are.
void TstFillFlat(const KparaFieldView& fields, const TstFlatValues& values);
// A new flat record of class X filled with the sample values of a seed.
template <class X>
X* TstNewFlat(DesignDbBuilder& builder, int seed)
{
    X* object = builder.Create<X>();
    TstFillFlat(object->Fields(), TstSampleFlatValues(X::kLayout, seed));
    return object;
}
// The directory entry of an object identifier of the builder's database (for references to images).
PkRodEntry* TstEntryOf(DesignDbBuilder& builder, std::int32_t id);

// The layout tool parameters of the demo: every display set shows every layer of groups 1 to 3 on both
// sides, the grid is shown, grid sets 1 to 3 hold origin, pitch and multiples; references 1 to 3 name the
// given wiring, placement and utility holders.
TstLayToolsImage TstDemoLayTools(std::int32_t layerCount, std::int32_t wire, std::int32_t place, std::int32_t util);
// Wiring command parameters of the current sizes (126 values, item 20 with bit 0 set) and entries of both
// kinds; the second wiring parameters likewise (333 integers, 25 reals, 93 entries, two records).
TstWirImage TstDemoWir();
TstWir2Image TstDemoWir2();
