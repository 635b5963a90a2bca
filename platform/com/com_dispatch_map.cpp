// The dispatch map's run-time part: choosing the handler, ordering the arguments, names to DISPIDs.
#include "platform/com/com_dispatch_map.h"

#include "platform/com/com_safe_array.h"

namespace com_detail {

// Turns a call that arrives as a DISPID, flags and variants into a call of a C++ member function,
// and answers name lookups over the same member table. ComDispatchInvoke finds the row, lets
// handlerFor pick its call or put handler, and has orderArguments fill a ComArgs in declaration
// order. The handler then loads each argument through the Load functions, some of which are
// defined here, and stops at the first failure. ComArgs carries the caller's index of each
// argument along, so a refusal deep in a Load can still be reported as a position in the caller's
// args.
ComResult ConvertArg(const ComVariant& arg, ComVarType type, ComVariant& converted)
{
    return ComVariantChangeType(&converted, &arg, type);
}

void* ReferenceOf(const ComVariant& arg, ComVarType type)
{
    return arg.vt == (kVtByRef | type) ? arg.byref : nullptr;
}

ComResult Arg<const std::string&>::Load(const ComVariant& arg, Storage& out)
{
    ComVariant converted;
    const ComResult result = ConvertArg(arg, kVtString, converted);
    if (ComSucceeded(result))
        out = ComBytesFromString(converted.bstrVal, ComThreadCodePage());
    // Cleared on both paths, since the converted string belongs to this local variant and not to
    // the caller; out already holds its own bytes.
    ComVariantClear(&converted);
    return result;
}

ComResult Arg<const ComStringList&>::Load(const ComVariant& arg, Storage& out)
{
    // Follows one level of reference, so an array inside a referenced variant is read like one
    // passed directly.
    const ComVariant* value = arg.vt == (kVtByRef | kVtVariant) ? arg.pvarVal : &arg;
    if (!value)
        return kDispTypeMismatch;
    ComSafeArray* array = nullptr;
    if (value->vt == (kVtArray | kVtString) || value->vt == (kVtArray | kVtVariant))
        array = value->parray;
    else if (value->vt == (kVtByRef | kVtArray | kVtString) || value->vt == (kVtByRef | kVtArray | kVtVariant))
        array = value->pparray ? *value->pparray : nullptr;
    // The array's own elementType is checked as well as the variant's tag, because the loop below
    // casts data by elementType. A null array, by value or through a null reference, ends here as
    // a mismatch.
    if (!array || ComSafeArrayGetDim(array) != 1 ||
        (array->elementType != kVtString && array->elementType != kVtVariant))
        return kDispTypeMismatch;
    out.items.clear();
    void* data = nullptr;
    out.readable = ComSucceeded(ComSafeArrayAccessData(array, &data));
    if (!out.readable)
        return kComOk;
    const std::uint64_t count = ComSafeArrayElementCount(array);
    ComResult result = kComOk;
    // A failed element ends the loop instead of returning, so that the array is still unlocked
    // below.
    for (std::uint64_t i = 0; i < count && ComSucceeded(result); ++i) {
        if (array->elementType == kVtString) {
            out.items.push_back(ComBytesFromString(static_cast<ComString*>(data)[i], ComThreadCodePage()));
            continue;
        }
        ComVariant text;
        result = ComVariantChangeType(&text, &static_cast<ComVariant*>(data)[i], kVtString);
        if (ComSucceeded(result))
            out.items.push_back(ComBytesFromString(text.bstrVal, ComThreadCodePage()));
        ComVariantClear(&text);
    }
    ComSafeArrayUnaccessData(array);
    // Whatever error the conversion gave becomes kDispTypeMismatch, the one code for which
    // ComDispatchInvoke reports the refused argument's index.
    return ComSucceeded(result) ? kComOk : kDispTypeMismatch;
}

ComVariant Ret<std::string>::Make(const std::string& value)
{
    return ComVariantTakeString(ComStringFromBytes(value, ComThreadCodePage()));
}

} // namespace com_detail

namespace {

char16_t lowerAscii(char16_t c)
{
    // Only A to Z change, for example 'Q' to 'q'; other characters pass through, so the result
    // does not depend on a locale.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool nameEquals(const ComChar* name, const char* ascii)
{
    if (!name || !ascii)
        return false;
    for (; *name && *ascii; ++name, ++ascii) {
        // The cast keeps a byte above 0x7F from being sign-extended into a different char16_t
        // where char is signed.
        if (lowerAscii(*name) != lowerAscii(static_cast<unsigned char>(*ascii)))
            return false;
    }
    // Both must end together, otherwise a name would match its own prefix, as "Add" and "AddItem"
    // would.
    return *name == 0 && *ascii == 0;
}

// The handler the flags ask for, or null.
const ComHandler* handlerFor(const ComMemberInfo& member, std::uint16_t flags, std::uint32_t argCount)
{
    // A method also answers a property get, so a caller that cannot tell the two apart still
    // reaches it.
    if (member.kind == ComMemberKind::Method)
        return (flags & (kDispatchMethod | kDispatchPropertyGet)) ? &member.call : nullptr;
    // Put flags are tested before get flags, so a call that carries both is a put.
    if (flags & (kDispatchPropertyPut | kDispatchPropertyPutRef))
        return member.kind == ComMemberKind::Property ? &member.put : nullptr;
    // A get may also come as a method call without arguments.
    if ((flags & kDispatchPropertyGet) || ((flags & kDispatchMethod) && argCount == 0))
        return &member.call;
    return nullptr;
}

// Puts the caller's arguments into declaration order: the positional ones (the last in args) first to
// last, then each named one at its parameter's place.
ComResult orderArguments(const ComDispParams& params, bool isPut, std::uint32_t paramCount, ComArgs& ordered,
                         std::uint32_t* argError)
{
    // Both limits must hold before anything is indexed: ComArgs and taken have kComMaxParams
    // slots, and more names than arguments would make the unsigned subtraction below wrap.
    if (params.argCount > kComMaxParams || params.namedCount > params.argCount)
        return kDispBadParamCount;
    if (params.namedCount > 0 && !params.namedIds)
        return kDispNoNamedArgs;
    if (isPut) {
        // The value of a put is its one argument, named kDispIdPropertyPut (or given alone).
        if (params.argCount != 1 || (params.namedCount == 1 && params.namedIds[0] != kDispIdPropertyPut) ||
            params.namedCount > 1)
            return params.argCount != 1 ? kDispBadParamCount : kDispParamNotFound;
        ordered.Add(&params.args[0], 0);
        return kComOk;
    }
    // There are no optional parameters: positional and named arguments together must match the
    // declared count.
    if (params.argCount != paramCount)
        return kDispBadParamCount;
    const std::uint32_t positional = params.argCount - params.namedCount;
    ordered.SetCount(paramCount);
    for (std::uint32_t i = 0; i < positional; ++i) {
        // With three arguments of which one is named, positional is 2: parameter 0 comes from
        // args[2] and parameter 1 from args[1], while args[0] is left for the named loop.
        const std::uint32_t source = params.argCount - 1 - i;
        ordered.Set(i, &params.args[source], source);
    }
    // Since the counts are equal, refusing every position already taken also ensures that each
    // slot of ordered is filled; ComArgs::At dereferences them without a check.
    bool taken[kComMaxParams] = {};
    for (std::uint32_t i = 0; i < positional; ++i)
        taken[i] = true;
    for (std::uint32_t i = 0; i < params.namedCount; ++i) {
        const ComDispId position = params.namedIds[i];
        // The negative test comes before the cast and the range test before taken is indexed;
        // special ids below zero are therefore refused here.
        if (position < 0 || static_cast<std::uint32_t>(position) >= paramCount || taken[position]) {
            if (argError)
                *argError = i;
            return kDispParamNotFound;
        }
        taken[position] = true;
        ordered.Set(static_cast<std::uint32_t>(position), &params.args[i], i);
    }
    return kComOk;
}

} // namespace

ComResult ComDispatchInvoke(std::span<const ComMemberInfo> members, void* object, ComDispId id, std::uint16_t flags,
                            ComDispParams* params, ComVariant* result, std::uint32_t* argError)
{
    const ComMemberInfo* member = ComFindMember(members, id);
    if (!member)
        return kDispMemberNotFound;
    // A null params counts as a call without arguments.
    ComDispParams none;
    const ComDispParams& given = params ? *params : none;
    const ComHandler* handler = handlerFor(*member, flags, given.argCount);
    if (!handler || !handler->invoke)
        return kDispMemberNotFound;
    const bool isPut = handler == &member->put;
    ComArgs ordered;
    const ComResult orderedResult =
        orderArguments(given, isPut, handler->signature.paramCount, ordered, argError);
    if (ComFailed(orderedResult))
        return orderedResult;
    if (result && (flags & (kDispatchPropertyPut | kDispatchPropertyPutRef)))
        result = nullptr;   // a put answers nothing
    const ComResult invoked = handler->invoke(object, ordered, result);
    // Translates the declared position back to the caller's order: if the first of three
    // positional arguments is refused, argError becomes 2.
    if (invoked == kDispTypeMismatch && argError)
        *argError = ordered.FailedSourceIndex();
    return invoked;
}

ComResult ComDispatchGetIDsOfNames(std::span<const ComMemberInfo> members, ComChar** names, std::uint32_t count,
                                   ComDispId* ids)
{
    if (!names || !ids || count == 0)
        return kComInvalidArg;
    // Filled before the lookup, so every id has a defined value even when the member name is not
    // found.
    for (std::uint32_t i = 0; i < count; ++i)
        ids[i] = kDispIdUnknown;
    const ComMemberInfo* member = nullptr;
    for (const ComMemberInfo& candidate : members) {
        if (nameEquals(names[0], candidate.name)) {
            member = &candidate;
            break;
        }
    }
    if (!member)
        return kDispUnknownName;
    ids[0] = member->dispId;
    ComResult result = kComOk;
    const std::uint32_t paramCount = member->ParamCount();
    for (std::uint32_t i = 1; i < count; ++i) {
        for (std::uint32_t p = 0; p < paramCount; ++p) {
            if (nameEquals(names[i], member->params[p].name))
                ids[i] = static_cast<ComDispId>(p);
        }
        // The loop goes on after an unknown parameter name, so the ids of the known ones are still
        // delivered along with the failure.
        if (ids[i] == kDispIdUnknown)
            result = kDispUnknownName;
    }
    return result;
}
