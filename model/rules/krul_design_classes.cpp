// Registration of every class of a design: see krul_design_classes.h.
#include "model/rules/krul_design_classes.h"

#include "model/layout/klay_family_register.h"
#include "model/layout/klay_register.h"
#include "model/mrl/kmrl_register.h"
#include "model/netlist/kpcb_container.h"
#include "model/params/kpara_register.h"
#include "model/rules/krul_container.h"

// Fills one class table by running ten family registrations in a fixed order, each on the same
// table. Nothing the calls return is looked at, so the 1 says only that all of them were run.
int KrulRegisterDesignClasses(PkClassTable* table)
{
    KlayRegisterCoreClasses(table);
    KpartRegisterClasses(table);
    KpkgRegisterClasses(table);
    KtechRegisterClasses(table);
    KpcbRegisterClasses(table);
    KlayRegisterLayoutClasses(table);
    KparaRegisterClasses(table);
    KrulRegisterClasses(table);
    KmrlRegisterClasses(table);
    KpnlRegisterClasses(table);
    return 1;
}
