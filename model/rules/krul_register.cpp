// Registration of the design-rule family: see krul_container.h.
#include "model/rules/krul_brd_spec.h"
#include "model/rules/krul_clearances.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_comp_map.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_dsn_rule_stk.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_grp.h"
#include "model/rules/krul_enet_netclass.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_enet_path.h"
#include "model/rules/krul_entry_group.h"
#include "model/rules/krul_func.h"
#include "model/rules/krul_gate.h"
#include "model/rules/krul_grid_def.h"
#include "model/rules/krul_layer_rule.h"
#include "model/rules/krul_mapper.h"
#include "model/rules/krul_material_rule.h"
#include "model/rules/krul_net.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_net_rule_grp.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_netlist.h"
#include "model/rules/krul_pair_links.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_unit.h"
#include "model/rules/krul_stack_layers.h"
#include "model/rules/krul_term_groups.h"
#include "model/rules/krul_trc_rule_stk.h"
#include "model/rules/krul_via_pitch.h"
#include "objectdb/pk_class.h"

namespace {

// Enters the persistent classes of the design-rule family in a class table that the caller
// supplies. The classes are given as template arguments, and a fold over the comma operator
// registers the descriptor of each in turn. That operator runs left to right, so the order of the
// argument list is the order of registration. KrulRegisterClasses holds the one list and starts
// the run.
template <class... Classes>
void KrulRegisterEach(PkClassTable* table)
{
    (table->Register(PkTypedClass<Classes>::Get()), ...);
}

}  // namespace

// A persistent class is registered here only if it is named in the list below, and its header must
// be included above. A class put in the middle moves all later ones by a place: one inserted
// before KrulBrdSpec, now third, makes it fourth. The table is used without a test, so it must not
// be null.
int KrulRegisterClasses(PkClassTable* table)
{
    // The fixed registration order of the family.
    KrulRegisterEach<KrulGate, KrulGateTerm, KrulBrdSpec, KrulBus, KrulComp, KrulCompGrp, KrulCompMap,
                     KrulCompMapCTerm, KrulCompTerm, KrulCondLayer, KrulDielLayer, KrulDsnRule, KrulDsnRuleStk,
                     KrulFunc, KrulFuncTerm, KrulGridDef, KrulLayerRule, KrulMapper, KrulNet, KrulNetRule,
                     KrulNetRuleGrpGrp, KrulNetRuleGrp, KrulNetlist, KrulPhyBrdSpec, KrulPin, KrulPinpair,
                     KrulPinpairGrp, KrulPinpairGrpGrp, KrulRectGrid, KrulRuleUnit, KrulTrcRuleStk,
                     KrulCompClearance, KrulViaPitch, KrulContainer, KrulJumper, KrulBypass, KrulCompMapComp,
                     KrulJunction, KrulPhysicalLayer, KrulElectricalNet, KrulEnetGrp, KrulEnetPair,
                     KrulEnetPinpair, KrulEnetPinpairGrp, KrulNameNameClr, KrulNameItemClr, KrulMaterialRule,
                     KrulEnetBus, KrulEnetPath, KrulEnetNetclass, KrulItempair, KrulActivepinpair,
                     KrulEnetDiffpairrouting, KrulEnetDiffpinpair, KrulNettermgroup, KrulSkewgroup,
                     KrulNetclass, KrulDiffPairPinpair, KrulDPRuleStk>(table);
    // The 1 is fixed; nothing that Register may return is looked at.
    return 1;
}
