// The grid's language: the control's resource rule (platform/res).
#include "toolkit/grid/ktk_grid_language.h"

#include "foundation/k_config.h"
#include "platform/res/res_module.h"

int KtkGridUsesJapanese() { return ResUserLanguage(KGetConfigVar("KLANG")) == ResLanguage::Japanese; }
