// Registration of the manufacturing-library classes: see kmrl_register.h.
#include "model/mrl/kmrl_register.h"

#include "model/mrl/kmrl_apertures.h"
#include "model/mrl/kmrl_container.h"
#include "model/mrl/kmrl_formats.h"
#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_machine_spec.h"
#include "model/mrl/kmrl_panel_spec.h"
#include "model/mrl/kmrl_process.h"
#include "model/mrl/kmrl_tool.h"
#include "model/mrl/kmrl_tool_tables.h"
#include "objectdb/pk_class.h"

namespace {

// The fold over the comma operator runs strictly from left to right, so the order of the template
// arguments is the order of registration. What Register returns is not used.
template <class... X>
void RegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<X>::Get()), ...);
}

}  // namespace

int KmrlRegisterClasses(PkClassTable* table)
{
    // A class takes part only if it is named here and its header is included above. Bases such as
    // KmrlLibPrim and KmrlToolTable are listed beside the classes derived from them, since each
    // has a descriptor of its own.
    RegisterEach<KmrlAptr, KmrlLib, KmrlLibPrim, KmrlTool, KmrlProcess, KmrlContainer, KmrlFlashRoundAptr,
                 KmrlFlashSquareAptr, KmrlFlashRoundThermalAptr, KmrlFlashSquareThermalAptr, KmrlFlashDoughnutAptr,
                 KmrlFlashFreeAptr, KmrlFlashRectangleAptr, KmrlStreamRoundAptr, KmrlStreamSquareAptr,
                 KmrlPolygonRoundAptr, KmrlFormat, KmrlLine, KmrlMachineSpec, KmrlPanelSpec, KmrlToolTable,
                 KmrlDrillFormat, KmrlPhotoFormat, KmrlDrillToolTable, KmrlPhotoToolTable, KmrlPhotoMachineSpec,
                 KmrlDrillMachineSpec>(table);
    return 1;
}
