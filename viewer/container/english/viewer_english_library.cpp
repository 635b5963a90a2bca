// libviewer_eng.so: the English texts of the program and nothing else. The program loads it from its own
// directory and finds its string table through this one function; no other code of it runs.
#include "platform/res/res_module.h"

ResModule& ResModule_viewer_eng();

extern "C" __attribute__((visibility("default"))) ResModule* ViewerEnglishStrings()
{
    return &ResModule_viewer_eng();
}
