// HbvDirectCore: the control's binding to the viewer core's C interface.
//
// The viewer core's C interface is not part of this build yet, so every entry answers as the core does for
// a null context: KhbvCreateContext gives no context, and with none every other entry does nothing and
// answers 0. A control made on this binding registers, is created by its class identifier, makes its
// window and tool bar, and answers all its members with their no-context results, which is what a host
// sees of a control that has no viewer context.
#include "viewer/control/hbv_core.h"

#include <type_traits>

namespace {

template <typename Signature>
struct NoCore;

template <typename R, typename... A>
struct NoCore<R(A...)> {
    static R Call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

HbvCore makeCore()
{
    HbvCore core;
#define HBV_BIND(result, name, params) core.name = &NoCore<result params>::Call;
    HBV_CORE_CALLS(HBV_BIND)
#undef HBV_BIND
    return core;
}

} // namespace

const HbvCore& HbvDirectCore()
{
    static const HbvCore core = makeCore();
    return core;
}
