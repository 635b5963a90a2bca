// Dispatch: calling an object's members by number (DISPID), with the arguments in variants.
//
// Argument order: args[0] is the LAST argument of the call and args[argCount - 1] the first, as the model
// has always passed them. Named arguments come first in args: namedIds[i] names the parameter of args[i]
// (its 0-based position); a property put passes its value as args[0] named kDispIdPropertyPut. The callee
// never frees the arguments (they stay the caller's); it writes out-parameters through by-reference
// variants, and the result variant it fills becomes the caller's.
#pragma once

#include "platform/com/com_unknown.h"
#include "platform/com/com_variant.h"

class ComTypeInfo;

// Invoke flags: what the call asks of the member.
enum : std::uint16_t {
    kDispatchMethod = 1,
    kDispatchPropertyGet = 2,
    kDispatchPropertyPut = 4,
    kDispatchPropertyPutRef = 8,
};

struct ComDispParams {
    ComVariant* args = nullptr;
    ComDispId* namedIds = nullptr;
    std::uint32_t argCount = 0;
    std::uint32_t namedCount = 0;
};

// What a member reports when it fails with kDispException.
struct ComExcepInfo {
    std::uint16_t code = 0;
    ComString source = nullptr;
    ComString description = nullptr;
    ComResult scode = kComOk;
};

class ComDispatch : public ComUnknown {
public:
    // 1 when the object gives type information, else 0.
    virtual ComResult GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual ComResult GetTypeInfo(std::uint32_t index, ComLcid locale, ComTypeInfo** info) = 0;
    // names[0] is a member's name, names[1...] its parameters' names; ids receives the member's DISPID
    // and the parameters' positions. Names compare without regard to ASCII case. kDispUnknownName when
    // any name is unknown (its id then kDispIdUnknown).
    virtual ComResult GetIDsOfNames(const ComGuid& reserved, ComChar** names, std::uint32_t count, ComLcid locale,
                                    ComDispId* ids) = 0;
    // argError receives the index in args of a refused argument (kDispTypeMismatch, kDispParamNotFound).
    virtual ComResult Invoke(ComDispId member, const ComGuid& reserved, ComLcid locale, std::uint16_t flags,
                             ComDispParams* params, ComVariant* result, ComExcepInfo* exception,
                             std::uint32_t* argError) = 0;

protected:
    ~ComDispatch() = default;
};

// The dispatch interface of an event sink: its source calls it by DISPID only, so it gives no type
// information and knows no names; a sink implements Invoke.
class ComSinkDispatch : public ComDispatch {
public:
    ComResult GetTypeInfoCount(std::uint32_t* count) override
    {
        if (count)
            *count = 0;
        return kComOk;
    }
    ComResult GetTypeInfo(std::uint32_t, ComLcid, ComTypeInfo**) override { return kComNotImplemented; }
    ComResult GetIDsOfNames(const ComGuid&, ComChar**, std::uint32_t, ComLcid, ComDispId*) override
    {
        return kDispUnknownName;
    }

protected:
    ~ComSinkDispatch() = default;
};

// Calls a member with positional arguments given first to last (the helper reverses them); the
// arguments stay the caller's. For the hosts and the tests.
ComResult ComInvoke(ComDispatch* object, ComDispId member, std::uint16_t flags, ComVariant* argsFirstToLast,
                    std::uint32_t argCount, ComVariant* result);
// A property put with one value.
ComResult ComPutProperty(ComDispatch* object, ComDispId member, const ComVariant& value);
