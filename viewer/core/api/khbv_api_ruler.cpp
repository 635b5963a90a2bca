// The C interface: the ruler (see khbv_api_ruler.h).
#include "viewer/core/api/khbv_api_ruler.h"

#include "ui/kapp_app.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_ruler.h"
#include "viewer/core/khbv_ruler_param.h"
#include "viewer/core/khbv_units.h"

namespace {

// Switches the ruler by pushing or popping a handler on the context's stack, and copies the ruler
// parameters in and out. Ruler mode is not kept as a flag here: the top handler is asked for its
// kind, and both the query and the switch go by that answer. The context is dereferenced in this
// helper, so callers test it for null first.
bool RulerOnTop(KhbvContext* context)
{
    const KhbvBaseEH* top = context->TopViewerHandler();
    return top != nullptr && top->IsHandlerKind(1) != 0;
}

// A length in the display unit in database units, when it lies within the ruler's bounds.
void StoreLength(double value, std::int32_t* field)
{
    const std::int32_t converted = KhbvUnitToDb(value);
    // The unsigned cast lets one comparison reject negative lengths too: -1 becomes 4294967295. A
    // rejected length leaves the field at its former value.
    if (static_cast<std::uint32_t>(converted) <= KhbvRulerParam::kMaxLength)
        *field = converted;
}

}  // namespace

extern "C" {

int32_t KhbvIsRulerMode(KhbvContext* context) { return context != nullptr && RulerOnTop(context) ? 1 : 0; }

void KhbvSetRulerMode(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return;
    if (value != 0) {
        KAppCanvas* canvas = context->MainCanvas();
        // Asking for the ruler when it is already on top changes nothing, so no second handler is
        // stacked. This return also skips the callback at the end.
        if (context->rulerEnabled == 0 || RulerOnTop(context) || canvas == nullptr)
            return;
        // The handler about to be covered drops its highlights while it is still on top.
        if (KhbvBaseEH* top = context->TopViewerHandler())
            top->ClearHighlights();
        std::uint32_t status = 0;
        KApp::Instance()->Dispatch(new KhbvRulerEH(context, canvas), &status);
    } else {
        // At least two handlers are required, so that one is left under the ruler after the pop.
        if (!RulerOnTop(context) || context->HandlerCount() < 2)
            return;
        // Must come before the pop, after which the top handler is a different one.
        context->TopViewerHandler()->ClearHighlights();
        context->PopToBaseHandler();
    }
    // Reached only after the push or pop branch has run; the early returns raise no callback.
    context->RaiseRulerModeSwitched();
}

// Pitch and height are checked separately, so one can be refused while the other and all flags are
// stored.
void KhbvSetRulerParam(KhbvContext* context, double pitch, double height, int32_t search, int32_t edge, int32_t text,
                       int32_t xyDistance, int32_t xLock, int32_t yLock)
{
    if (context == nullptr)
        return;
    KhbvRulerParam& parameters = context->RulerParameters();
    StoreLength(pitch, &parameters.pitch);
    StoreLength(height, &parameters.height);
    parameters.search = search;
    parameters.edge = edge;
    parameters.text = text;
    parameters.xydist = xyDistance;
    // One field holds both locks. With xLock and yLock both set, kHorizontal is stored, and
    // KhbvGetRulerParam then answers 1 for x and 0 for y.
    parameters.lock = xLock != 0 ? KhbvRulerParam::kHorizontal : yLock != 0 ? KhbvRulerParam::kVertical : KhbvRulerParam::kNoLock;
}

// A null output pointer skips just that value, so a caller can ask for a single parameter.
int32_t KhbvGetRulerParam(KhbvContext* context, double* pitch, double* height, int32_t* search, int32_t* edge,
                          int32_t* text, int32_t* xyDistance, int32_t* xLock, int32_t* yLock)
{
    if (context == nullptr)
        return 0;
    const KhbvRulerParam& parameters = context->RulerParameters();
    if (pitch != nullptr)
        *pitch = KhbvDbToUnit(parameters.pitch);
    if (height != nullptr)
        *height = KhbvDbToUnit(parameters.height);
    if (search != nullptr)
        *search = parameters.search;
    if (edge != nullptr)
        *edge = parameters.edge;
    if (text != nullptr)
        *text = parameters.text;
    if (xyDistance != nullptr)
        *xyDistance = parameters.xydist;
    if (xLock != nullptr)
        *xLock = parameters.lock == KhbvRulerParam::kHorizontal ? 1 : 0;
    if (yLock != nullptr)
        *yLock = parameters.lock == KhbvRulerParam::kVertical ? 1 : 0;
    return 1;
}

}  // extern "C"
