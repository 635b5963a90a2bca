// Path arguments and results of bound handlers: strings converted in the file-system encoding.
#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_string.h"

namespace com_detail {

ComResult Arg<const ComPath&>::Load(const ComVariant& arg, Storage& out)
{
    ComVariant converted;
    const ComResult result = ConvertArg(arg, kVtString, converted);
    if (ComSucceeded(result))
        out.bytes = ComPathFromString(converted.bstrVal);
    ComVariantClear(&converted);
    return result;
}

ComVariant Ret<ComPath>::Make(const ComPath& value)
{
    return ComVariantTakeString(ComStringFromPath(value.bytes));
}

} // namespace com_detail
