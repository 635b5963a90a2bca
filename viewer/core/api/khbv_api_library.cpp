// The C interface: single items of a footprint library (see khbv_api_library.h).
#include "viewer/core/api/khbv_api_library.h"

#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_library_view.h"

extern "C" {

// Shows one named footprint, padstack or pad, or reads the shown footprint again. The entry points
// take a KhbvBusyScope before the null test, then hand the work to a core function; the three that
// open an item differ only in the KhbvLibraryItem kind they pass.
int KhbvOpenFoot(KhbvContext* context, const char* name)
{
    const KhbvBusyScope held(context);
    return context != nullptr ? KhbvShowLibraryItem(*context, KhbvLibraryItem::kFootprint, name) : 0;
}

int KhbvOpenPadstk(KhbvContext* context, const char* name)
{
    const KhbvBusyScope held(context);
    return context != nullptr ? KhbvShowLibraryItem(*context, KhbvLibraryItem::kPadstack, name) : 0;
}

int KhbvOpenPad(KhbvContext* context, const char* name)
{
    const KhbvBusyScope held(context);
    return context != nullptr ? KhbvShowLibraryItem(*context, KhbvLibraryItem::kPad, name) : 0;
}

int KhbvReloadFoot(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    return context != nullptr ? KhbvReloadFootprint(*context) : 0;
}

}  // extern "C"
