// Registration of the design-rule family: see krul_container.h.
#include "model/rules/krul_brd_spec.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_mapper.h"
#include "model/rules/krul_pending_class.h"
#include "objectdb/pk_class.h"

namespace {

template <class... Classes>
void KrulRegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<Classes>::Get()), ...);
}

template <std::int32_t... Ids>
void KrulRegisterPending(PkClassTable* table)
{
    KrulRegisterEach<KrulPendingClass<Ids>...>(table);
}

}  // namespace

int KrulRegisterClasses(PkClassTable* table)
{
    KrulRegisterPending<KrulClassGate, KrulClassGateTerm>(table);
    KrulRegisterEach<KrulBrdSpec>(table);
    KrulRegisterPending<KrulClassBus, KrulClassComp, KrulClassCompGrp>(table);
    KrulRegisterEach<KrulCompMap>(table);
    KrulRegisterPending<KrulClassCompMapCTerm, KrulClassCompTerm, KrulClassCondLayer, KrulClassDielLayer,
                        KrulClassDsnRule, KrulClassDsnRuleStk, KrulClassFunc, KrulClassFuncTerm, KrulClassGridDef,
                        KrulClassLayerRule>(table);
    KrulRegisterEach<KrulMapper>(table);
    KrulRegisterPending<KrulClassNet, KrulClassNetRule, KrulClassNetRuleGrpGrp, KrulClassNetRuleGrp,
                        KrulClassNetlist>(table);
    KrulRegisterEach<KrulPhyBrdSpec>(table);
    KrulRegisterPending<KrulClassPin, KrulClassPinpair, KrulClassPinpairGrp, KrulClassPinpairGrpGrp,
                        KrulClassRectGrid, KrulClassRuleUnit, KrulClassTrcRuleStk, KrulClassCompClearance,
                        KrulClassViaPitch>(table);
    KrulRegisterEach<KrulContainer, KrulJumper, KrulBypass, KrulCompMapComp>(table);
    KrulRegisterPending<KrulClassJunction, KrulClassPhysicalLayer, KrulClassElectricalNet, KrulClassEnetGrp,
                        KrulClassEnetPair, KrulClassEnetPinpair, KrulClassEnetPinpairGrp, KrulClassNameNameClr,
                        KrulClassNameItemClr, KrulClassMaterialRule, KrulClassEnetBus, KrulClassEnetPath,
                        KrulClassEnetNetclass, KrulClassItempair, KrulClassActivepinpair,
                        KrulClassEnetDiffpairrouting, KrulClassEnetDiffpinpair, KrulClassNettermgroup,
                        KrulClassSkewgroup, KrulClassNetclass, KrulClassDiffPairPinpair, KrulClassDPRuleStk>(table);
    return 1;
}
