// Calling the control's members through its dispatch interface: see hbv_dispatch_calls.h.
#include "viewer/control/tests/hbv_dispatch_calls.h"

#include "platform/com/com_string.h"

#include <gtest/gtest.h>

ComVariant HbvCall(ComDispatch* control, ComDispId member, std::vector<ComVariant> args)
{
    ComVariant result;
    // An EXPECT rather than an ASSERT, because ASSERT returns without a value and this function
    // has a result to return. A failed call is reported and the result comes back as it stands.
    EXPECT_EQ(ComInvoke(control, member, kDispatchMethod, args.data(), static_cast<std::uint32_t>(args.size()), &result),
              kComOk)
        << member;
    // The strings made by HbvText are released here, so callers must not clear their arguments
    // themselves.
    for (ComVariant& arg : args)
        ComVariantClear(&arg);
    return result;
}

ComVariant HbvText(const std::string& value)
{
    ComVariant v;
    v.vt = kVtString;
    v.bstrVal = ComStringFromBytes(value, kComCodePageWestern);
    return v;
}

ComVariant HbvFlag(bool value)
{
    ComVariant v;
    v.vt = kVtBool;
    v.boolVal = value ? kComTrue : kComFalseBool;
    return v;
}

bool HbvOpenDesign(ComDispatch* control, const std::string& design)
{
    constexpr ComDispId kDBOpen = 1;
    const ComVariant result = HbvCall(control, kDBOpen, {HbvText(design), HbvFlag(false)});
    // The type is checked first, since boolVal means something only in a BOOL variant.
    return result.vt == kVtBool && result.boolVal != kComFalseBool;
}
