// Registration of the technology, part and package families: see klay_family_register.h.
#include "model/layout/klay_family_register.h"

#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_tech_layers.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_func_term.h"
#include "model/layout/kpart_function.h"
#include "model/layout/kpart_gate_def.h"
#include "model/layout/kpart_gate_term_def.h"
#include "model/layout/kpart_part.h"
#include "model/layout/kpart_part_term.h"
#include "model/layout/kpart_pin_assign.h"
#include "model/layout/kpart_stock_info.h"
#include "model/layout/kpkg_container.h"
#include "model/layout/kpkg_mount_form.h"
#include "model/layout/kpkg_package.h"
#include "model/layout/kpkg_pkg_type.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_foot_layer.h"
#include "model/layout/ktech_layer_map.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "objectdb/pk_class.h"

namespace {

// Registers the persistent classes of three families in a class table and gives the layout side
// three functions for reaching the technology's layers. The fold over the comma operator registers
// strictly left to right, so the order of the template arguments is the order of registration. The
// helpers below find the first technology from an object and answer 0 or null when there is none,
// so callers must expect both.
template <class... Classes>
void RegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<Classes>::Get()), ...);
}

std::int32_t ConductiveLayerCount(const PkObject* object)
{
    const KtechTech* tech = KtechFirstTechnology(object);
    return tech ? tech->List(KtechCondList).Count() : 0;
}

KlayPrimOwner* LayoutLayerOf(PkObject* technologyLayer)
{
    // A null argument passes through the cast as null, so HoleTarget can hand over a list item
    // without testing it. A layout layer that is not a primitive owner also gives null.
    auto* layer = dynamic_cast<KtechLayer*>(technologyLayer);
    return layer ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
}

KlayPrimOwner* HoleTarget(const PkObject* object)
{
    const KtechTech* tech = KtechFirstTechnology(object);
    return tech ? LayoutLayerOf(tech->GetListItem(KtechPurposeHole)) : nullptr;
}

}  // namespace

int KtechRegisterClasses(PkClassTable* table)
{
    RegisterEach<KtechContainer, KtechTech, KtechFootLayer, KtechNonCondLayer, KtechCondLayer, KtechSubLayer,
                 KtechLayerMap>(table);
    // The initialiser is positional: the layer count, then the layout layer of a technology layer,
    // then the hole target. Until this call has run, these functions are not installed by this
    // family.
    KlaySetTechAccess({&ConductiveLayerCount, &LayoutLayerOf, &HoleTarget});
    return 1;
}

int KpartRegisterClasses(PkClassTable* table)
{
    RegisterEach<KpartContainer, KpartFunction, KpartPart, KpartPinAssign, KpartStockInfo, KpartGateDef,
                 KpartGateTermDef, KpartPartTerm, KpartFuncTerm>(table);
    return 1;
}

int KpkgRegisterClasses(PkClassTable* table)
{
    RegisterEach<KpkgMountForm, KpkgPackage, KpkgContainer, KpkgPkgType>(table);
    return 1;
}
