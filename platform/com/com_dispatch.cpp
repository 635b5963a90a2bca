// Helpers of the calling side: positional calls and property puts in the argument order of com_dispatch.h.
#include "platform/com/com_dispatch.h"

#include <cstring>
#include <vector>

ComResult ComInvoke(ComDispatch* object, ComDispId member, std::uint16_t flags, ComVariant* argsFirstToLast,
                    std::uint32_t argCount, ComVariant* result)
{
    if (!object)
        return kComPointer;
    // The callee reads the variants in place: a shallow reversed copy shares the caller's values, which
    // stay the caller's to clear.
    std::vector<ComVariant> reversed(argCount);
    for (std::uint32_t i = 0; i < argCount; ++i)
        std::memcpy(static_cast<void*>(&reversed[argCount - 1 - i]), &argsFirstToLast[i], sizeof(ComVariant));
    ComDispParams params;
    params.args = reversed.data();
    params.argCount = argCount;
    std::uint32_t argError = 0;
    return object->Invoke(member, kIidNull, 0, flags, &params, result, nullptr, &argError);
}

ComResult ComPutProperty(ComDispatch* object, ComDispId member, const ComVariant& value)
{
    if (!object)
        return kComPointer;
    ComVariant arg;
    std::memcpy(static_cast<void*>(&arg), &value, sizeof arg);
    ComDispId named = kDispIdPropertyPut;
    ComDispParams params{&arg, &named, 1, 1};
    std::uint32_t argError = 0;
    return object->Invoke(member, kIidNull, 0, kDispatchPropertyPut, &params, nullptr, nullptr, &argError);
}
