// The ruler's settings: their starting values and the context's copy.
#include "viewer/core/khbv_ruler_param.h"

#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_units.h"

// Builds the starting ruler settings from the display unit; a context makes its own copy on the
// first request, so a unit chosen afterwards leaves the pitch and height of that copy alone.
KhbvRulerParam KhbvRulerParam::ForDisplayUnit()
{
    KhbvRulerParam parameters;
    const int unit = KhbvDisplayUnit();
    if (unit == 2 || unit == 3) {
        parameters.pitch = 25400;
        parameters.height = 25400;
    }
    return parameters;
}

KhbvRulerParam& KhbvContext::RulerParameters()
{
    if (rulerParameters_ == nullptr)
        rulerParameters_ = std::make_unique<KhbvRulerParam>(KhbvRulerParam::ForDisplayUnit());
    return *rulerParameters_;
}
