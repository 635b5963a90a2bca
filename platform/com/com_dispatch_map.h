// The dispatch map: runs a member of a member table (com_member_table.h) on an object.
//
// ComBind<&Class::Function>() makes the handler of a table row from a C++ member function; the
// function's parameter and result types decide how the arguments are taken from their variants:
//   bool, ComBool           a boolean (any number converts; ComBool keeps the caller's exact value)
//   std::int32_t, std::uint32_t, double    a number, converted from the variant's type
//   const std::string&      a string, as bytes in the thread code page (com_string.h)
//   const ComPath&          a string that names a file, as bytes in the file-system encoding (UTF-8, exact
//                           for every byte string: ComPathFromString), whatever the thread code page
//   const ComVariant&       the variant itself (a by-reference variant is followed), still the caller's
//   const ComStringList&    a one-dimensional array of strings (or of variants holding strings) read into
//                           bytes in the thread code page; any other variant is a type mismatch. The
//                           array stays the caller's. An array that cannot be locked arrives with no
//                           items and `readable` false, for the member to answer its failure.
//   ComBool*, std::int32_t*, double*, ComString*, ComVariant*    an out-parameter: the variant must be a
//                           reference of exactly that type (kDispTypeMismatch otherwise)
// Results: void, bool, ComBool, std::int32_t, std::uint32_t, double, ComString (handed over),
// std::string (converted in the thread code page) and ComPath (converted in the file-system encoding). The deduced signature is kept in the handler, so that a
// test can hold it against the types the table declares.
#pragma once

#include "platform/com/com_dispatch.h"
#include "platform/com/com_member_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The strings of an array argument (see ComBind).
struct ComStringList {
    std::vector<std::string> items;
    bool readable = true;
};

// The arguments of one call in declaration order, and where each came from in the caller's args.
class ComArgs {
public:
    std::uint32_t Count() const { return count_; }
    ComVariant& At(std::uint32_t i) { return *ordered_[i]; }
    // Records that argument i was refused.
    void Refuse(std::uint32_t i) { failed_ = i; }
    // The caller's index (in ComDispParams::args) of the refused argument.
    std::uint32_t FailedSourceIndex() const { return source_[failed_]; }

    void Add(ComVariant* arg, std::uint32_t sourceIndex)
    {
        ordered_[count_] = arg;
        source_[count_] = sourceIndex;
        ++count_;
    }
    void Set(std::uint32_t position, ComVariant* arg, std::uint32_t sourceIndex)
    {
        ordered_[position] = arg;
        source_[position] = sourceIndex;
    }
    void SetCount(std::uint32_t count) { count_ = count; }

private:
    ComVariant* ordered_[kComMaxParams] = {};
    std::uint32_t source_[kComMaxParams] = {};
    std::uint32_t count_ = 0;
    std::uint32_t failed_ = 0;
};

namespace com_detail {

// Converts a by-value argument into type; the converted variant is the storage's.
ComResult ConvertArg(const ComVariant& arg, ComVarType type, ComVariant& converted);
// The caller's storage of an out-parameter when arg is a reference of exactly type, else null.
void* ReferenceOf(const ComVariant& arg, ComVarType type);

template <typename T>
struct Arg;

template <>
struct Arg<bool> {
    static constexpr ComType type = ComType::Bool;
    using Storage = bool;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        ComVariant converted;
        const ComResult result = ConvertArg(arg, kVtBool, converted);
        out = ComSucceeded(result) && converted.boolVal != 0;
        return result;
    }
    static bool Get(Storage& s) { return s; }
};

template <>
struct Arg<ComBool> {
    static constexpr ComType type = ComType::Bool;
    using Storage = ComBool;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        ComVariant converted;
        const ComResult result = ConvertArg(arg, kVtBool, converted);
        out = converted.boolVal;
        return result;
    }
    static ComBool Get(Storage& s) { return s; }
};

template <>
struct Arg<std::int32_t> {
    static constexpr ComType type = ComType::Long;
    using Storage = std::int32_t;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        ComVariant converted;
        const ComResult result = ConvertArg(arg, kVtI4, converted);
        out = converted.lVal;
        return result;
    }
    static std::int32_t Get(Storage& s) { return s; }
};

template <>
struct Arg<std::uint32_t> {
    static constexpr ComType type = ComType::ULong;
    using Storage = std::uint32_t;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        ComVariant converted;
        const ComResult result = ConvertArg(arg, kVtUi4, converted);
        out = converted.ulVal;
        return result;
    }
    static std::uint32_t Get(Storage& s) { return s; }
};

template <>
struct Arg<double> {
    static constexpr ComType type = ComType::Double;
    using Storage = double;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        ComVariant converted;
        const ComResult result = ConvertArg(arg, kVtR8, converted);
        out = converted.dblVal;
        return result;
    }
    static double Get(Storage& s) { return s; }
};

template <>
struct Arg<const std::string&> {
    static constexpr ComType type = ComType::String;
    using Storage = std::string;
    static ComResult Load(const ComVariant& arg, Storage& out);
    static const std::string& Get(Storage& s) { return s; }
};

template <>
struct Arg<const ComPath&> {
    static constexpr ComType type = ComType::Path;
    using Storage = ComPath;
    static ComResult Load(const ComVariant& arg, Storage& out);
    static const ComPath& Get(Storage& s) { return s; }
};

template <>
struct Arg<const ComVariant&> {
    static constexpr ComType type = ComType::Variant;
    using Storage = const ComVariant*;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        out = arg.vt == (kVtByRef | kVtVariant) ? arg.pvarVal : &arg;
        return out ? kComOk : kDispTypeMismatch;
    }
    static const ComVariant& Get(Storage& s) { return *s; }
};

template <>
struct Arg<const ComStringList&> {
    static constexpr ComType type = ComType::Variant;
    using Storage = ComStringList;
    static ComResult Load(const ComVariant& arg, Storage& out);
    static const ComStringList& Get(Storage& s) { return s; }
};

template <typename Pointer, ComType Type, ComVarType Vt>
struct RefArg {
    static constexpr ComType type = Type;
    using Storage = Pointer;
    static ComResult Load(const ComVariant& arg, Storage& out)
    {
        out = static_cast<Pointer>(ReferenceOf(arg, Vt));
        return out ? kComOk : kDispTypeMismatch;
    }
    static Pointer Get(Storage& s) { return s; }
};

template <>
struct Arg<ComBool*> : RefArg<ComBool*, ComType::BoolRef, kVtBool> {};
template <>
struct Arg<std::int32_t*> : RefArg<std::int32_t*, ComType::LongRef, kVtI4> {};
template <>
struct Arg<double*> : RefArg<double*, ComType::DoubleRef, kVtR8> {};
template <>
struct Arg<ComString*> : RefArg<ComString*, ComType::StringRef, kVtString> {};
template <>
struct Arg<ComVariant*> : RefArg<ComVariant*, ComType::VariantRef, kVtVariant> {};

template <typename R>
struct Ret;

template <>
struct Ret<void> {
    static constexpr ComType type = ComType::Void;
};
template <>
struct Ret<bool> {
    static constexpr ComType type = ComType::Bool;
    static ComVariant Make(bool value) { return ComVariantFromBool(value); }
};
template <>
struct Ret<ComBool> {
    static constexpr ComType type = ComType::Bool;
    static ComVariant Make(ComBool value)
    {
        ComVariant v;
        v.vt = kVtBool;
        v.boolVal = value;
        return v;
    }
};
template <>
struct Ret<std::int32_t> {
    static constexpr ComType type = ComType::Long;
    static ComVariant Make(std::int32_t value) { return ComVariantFromLong(value); }
};
template <>
struct Ret<std::uint32_t> {
    static constexpr ComType type = ComType::ULong;
    static ComVariant Make(std::uint32_t value)
    {
        ComVariant v;
        v.vt = kVtUi4;
        v.ulVal = value;
        return v;
    }
};
template <>
struct Ret<double> {
    static constexpr ComType type = ComType::Double;
    static ComVariant Make(double value) { return ComVariantFromDouble(value); }
};
template <>
struct Ret<ComString> {
    static constexpr ComType type = ComType::String;
    static ComVariant Make(ComString value) { return ComVariantTakeString(value); }
};
template <>
struct Ret<std::string> {
    static constexpr ComType type = ComType::String;
    static ComVariant Make(const std::string& value);
};

template <>
struct Ret<ComPath> {
    static constexpr ComType type = ComType::Path;
    static ComVariant Make(const ComPath& value);
};

template <typename... A>
ComSignature SignatureOf(ComType result)
{
    static_assert(sizeof...(A) <= kComMaxParams);
    ComSignature signature;
    signature.result = result;
    signature.paramCount = static_cast<std::uint8_t>(sizeof...(A));
    std::size_t i = 0;
    ((signature.params[i++] = Arg<A>::type), ...);
    return signature;
}

template <typename... A, std::size_t... I>
ComResult LoadAll(ComArgs& args, std::tuple<typename Arg<A>::Storage...>& storage, std::index_sequence<I...>)
{
    ComResult result = kComOk;
    // Stops at the first refused argument, which the caller reports.
    ((ComSucceeded(result) ? (result = Arg<A>::Load(args.At(I), std::get<I>(storage)),
                              ComFailed(result) ? (args.Refuse(I), 0) : 0)
                           : 0),
     ...);
    return result;
}

template <typename C, typename R, typename... A, typename Call, std::size_t... I>
ComResult InvokeWith(ComArgs& args, ComVariant* result, Call&& call, std::index_sequence<I...> seq)
{
    if (args.Count() != sizeof...(A))
        return kDispBadParamCount;
    std::tuple<typename Arg<A>::Storage...> storage;
    const ComResult loaded = LoadAll<A...>(args, storage, seq);
    if (ComFailed(loaded))
        return loaded;
    if constexpr (std::is_void_v<R>) {
        call(Arg<A>::Get(std::get<I>(storage))...);
        if (result)
            *result = ComVariant{};
    } else {
        ComVariant value = Ret<R>::Make(call(Arg<A>::Get(std::get<I>(storage))...));
        if (result)
            *result = value;
        else
            ComVariantClear(&value);
    }
    return kComOk;
}

template <auto F>
struct Binder;

template <typename C, typename R, typename... A, R (C::*F)(A...)>
struct Binder<F> {
    static ComResult Invoke(void* object, ComArgs& args, ComVariant* result)
    {
        auto* self = static_cast<C*>(object);
        return InvokeWith<C, R, A...>(args, result, [self](auto&&... a) -> R { return (self->*F)(a...); },
                                      std::index_sequence_for<A...>());
    }
    static ComHandler Handler() { return {&Invoke, SignatureOf<A...>(Ret<R>::type)}; }
};

template <typename C, typename R, typename... A, R (C::*F)(A...) const>
struct Binder<F> {
    static ComResult Invoke(void* object, ComArgs& args, ComVariant* result)
    {
        const auto* self = static_cast<const C*>(object);
        return InvokeWith<C, R, A...>(args, result, [self](auto&&... a) -> R { return (self->*F)(a...); },
                                      std::index_sequence_for<A...>());
    }
    static ComHandler Handler() { return {&Invoke, SignatureOf<A...>(Ret<R>::type)}; }
};

} // namespace com_detail

// The handler that calls the member function F of the object given to the map.
template <auto F>
ComHandler ComBind()
{
    return com_detail::Binder<F>::Handler();
}

// Runs member id of the table on object: chooses the method, get or put by the flags, orders the
// arguments (positional and named, com_dispatch.h), converts them and calls the handler.
//   kDispMemberNotFound   no such member, or a put of a read-only property, or a kind the flags do not ask
//   kDispBadParamCount    more or fewer arguments than the member takes
//   kDispParamNotFound    a named argument that names no parameter, or names one twice (argError: its index)
//   kDispTypeMismatch     an argument that cannot be converted (argError: its index in params->args)
ComResult ComDispatchInvoke(std::span<const ComMemberInfo> members, void* object, ComDispId id, std::uint16_t flags,
                            ComDispParams* params, ComVariant* result, std::uint32_t* argError);
// The member's DISPID for names[0] and the positions of the parameters names[1...].
ComResult ComDispatchGetIDsOfNames(std::span<const ComMemberInfo> members, ComChar** names, std::uint32_t count,
                                   ComDispId* ids);
