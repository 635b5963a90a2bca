// The message modules of the viewer core: see khbv_messages.h.
#include "viewer/core/khbv_messages.h"

#include "foundation/k_config.h"
#include "platform/res/res_module.h"

ResModule& ResModule_viewer_core_eng();
ResModule& ResModule_viewer_core_jpn();

ResModule& KhbvMessageModule(bool japanese)
{
    return japanese ? ResModule_viewer_core_jpn() : ResModule_viewer_core_eng();
}

int KhbvUseMessageModule()
{
    // A module that is already current stays, whatever its language, so a program that set its own
    // beforehand keeps it and gets 0 here.
    if (ResCurrentModule() != nullptr)
        return 0;
    ResSetCurrentModule(&KhbvMessageModule(ResUserLanguage(KGetConfigVar("KLANG")) == ResLanguage::Japanese));
    return 1;
}
