// The geometry's posters onto the foundation's error stack.
#include "geometry/kgeo_status.h"

#include "foundation/k_error_stack.h"

int KgeoPostError(std::int32_t code)
{
    KErrorStack::Push(code, KSeverityStatus);
    return 0;
}

int KgeoPostWarning(std::int32_t code)
{
    KErrorStack::Push(code, KSeverityWarning);
    return 0;
}
