// The C interface: printing (see khbv_api_print.h).
#include "viewer/core/api/khbv_api_print.h"

#include "platform/gdi/gdi_dc.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_print.h"

extern "C" {

// Keeps two print settings in the context and draws pages into a drawing context the caller
// supplies. KhbvPrintOut only forwards to KhbvPrintPage, where the null checks sit, while the
// header is drawn without a viewer context.
void KhbvSetPrintOrientation(KhbvContext* context, int32_t orientation)
{
    if (context != nullptr)
        context->printOrientation = orientation;
}

int32_t KhbvGetPrintOrientation(KhbvContext* context)
{
    return context != nullptr ? context->printOrientation : 0;
}

void KhbvSetPrintWholeData(KhbvContext* context, int32_t whole)
{
    if (context != nullptr)
        context->printWholeData = whole;
}

int32_t KhbvGetPrintWholeData(KhbvContext* context)
{
    return context != nullptr ? context->printWholeData : 0;
}

int KhbvPrintOut(KhbvContext* context, GdiDC* dc)
{
    const KhbvBusyScope held(context);
    // KhbvPrintPage takes a second KhbvBusyScope on the same context, so the scope has to allow
    // nesting.
    return KhbvPrintPage(context, dc);
}

int KhbvPrintPage(KhbvContext* context, GdiDC* dc)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || dc == nullptr)
        return 0;
    return KhbvPrintContextPage(*context, *dc);
}

void KhbvPrintHeader(GdiDC* dc, const int32_t* page, const char* title)
{
    if (dc == nullptr || page == nullptr || title == nullptr)
        return;
    // The caller's array must hold at least four values.
    KhbvDrawPrintHeader(*dc, GdiRect{page[0], page[1], page[2], page[3]}, title);
}

}  // extern "C"
