// libhbvctl_eng.so: the English resources of the control and nothing else. The control loads it from its
// own directory and finds its tables through these two functions; no other code of it runs.
#include "platform/res/res_module.h"
#include "platform/res/res_ui.h"

ResModule& ResModule_hbvctl_eng();
const ResUiTables& ResUiTables_hbvctl_eng();

#define HBV_EXPORT extern "C" __attribute__((visibility("default")))

HBV_EXPORT ResModule* HbvEnglishStrings()
{
    return &ResModule_hbvctl_eng();
}

HBV_EXPORT const ResUiTables* HbvEnglishUiTables()
{
    return &ResUiTables_hbvctl_eng();
}
