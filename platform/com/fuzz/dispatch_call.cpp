// Fuzz target for dispatch calls from a host: the bytes describe a member, the call's flags, named
// arguments and argument variants of any type (numbers, strings, arrays, references, unknown types); the
// dispatch map must refuse or run every call without fault, and every argument stays the caller's.
//
// Input: byte 0 member (index into the table), byte 1 flags, byte 2 count of named arguments, then per
// argument a type byte and its payload (see readArg).
#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_safe_array.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Handlers that between them take numbers, text, a string list, out-parameters and a raw variant,
// so that one table leads the dispatcher through different argument conversions.
class Target {
public:
    // The host's numbers may be any values: the sum wraps, and a double out of the int range counts 0.
    std::int32_t Numbers(std::int32_t a, double b, bool c, std::uint32_t d)
    {
        // The range test keeps the cast defined, and NaN fails it too. A b of -1.9 becomes -1,
        // then 4294967295 as unsigned, and adding that takes 1 off the wrapped sum.
        const std::uint32_t whole = std::fabs(b) < 2147483648.0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(b)) : 0;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + whole + c + d);
    }
    std::string Text(const std::string& a, ComBool b) { return a + std::to_string(b); }
    std::uint32_t Names(const ComStringList& names) { return static_cast<std::uint32_t>(names.items.size()); }
    void Outs(std::int32_t* a, ComBool* b, double* c, ComString* d, ComVariant* e)
    {
        *a = 1;
        *b = kComTrue;
        *c = 2;
        // The storage behind the reference already holds a string; it is freed before being
        // replaced, and Storage frees the new one.
        ComFreeString(*d);
        *d = ComAllocString(u"out");
        ComVariantClear(e);
        *e = ComVariantFromLong(3);
    }
    std::int32_t GetLevel() { return level; }
    void SetLevel(std::int32_t value) { level = value; }
    std::uint32_t Held(const ComVariant& v) { return v.vt; }

    std::int32_t level = 0;
};

using T = ComType;
// The ids run from 1 to 6 while the input selects 0 to 7, so 0 and 7 name members that do not
// exist. Declared types must agree with the handler signatures bound beside them.
const ComMemberInfo kMembers[] = {
    {1, "Numbers", ComMemberKind::Method, T::Long, {{{"a", T::Long}, {"b", T::Double}, {"c", T::Bool}, {"d", T::ULong}}},
     ComBind<&Target::Numbers>()},
    {2, "Text", ComMemberKind::Method, T::String, {{{"a", T::String}, {"b", T::Bool}}}, ComBind<&Target::Text>()},
    {3, "Names", ComMemberKind::Method, T::ULong, {{{"names", T::Variant}}}, ComBind<&Target::Names>()},
    {4, "Outs", ComMemberKind::Method, T::Void,
     {{{"a", T::LongRef}, {"b", T::BoolRef}, {"c", T::DoubleRef}, {"d", T::StringRef}, {"e", T::VariantRef}}},
     ComBind<&Target::Outs>()},
    {5, "Level", ComMemberKind::Property, T::Long, {}, ComBind<&Target::GetLevel>(), ComBind<&Target::SetLevel>()},
    {6, "Held", ComMemberKind::Method, T::ULong, {{{"v", T::Variant}}}, ComBind<&Target::Held>()},
};

// The storage that by-reference arguments point at; freed after the call.
struct Storage {
    // Deques, because push_back leaves references to existing elements valid; a growing vector
    // would move them and leave earlier arguments pointing at freed memory.
    std::deque<std::int32_t> longs;
    std::deque<ComBool> bools;
    std::deque<double> doubles;
    std::deque<ComString> strings;
    std::deque<ComVariant> variants;
    // Clearing a by-reference argument frees nothing, so whatever the call left in these slots is
    // freed here, once.
    ~Storage()
    {
        for (ComString s : strings)
            ComFreeString(s);
        for (ComVariant& v : variants)
            ComVariantClear(&v);
    }
};

// Reads past the end yield zeros, so an input of any length describes a complete call.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <typename V>
    V value()
    {
        V v{};
        std::uint8_t bytes[sizeof(V)] = {};
        for (std::size_t i = 0; i < sizeof(V); ++i)
            bytes[i] = byte();
        // Copying bytes avoids any alignment demand on the input and lets every bit pattern
        // through, NaN included.
        std::memcpy(&v, bytes, sizeof(V));
        return v;
    }
    std::u16string text()
    {
        // At most 15 units, each any 16-bit value, so zeros and lone surrogates occur.
        std::u16string t(byte() % 16, u'\0');
        for (char16_t& c : t)
            c = value<char16_t>();
        return t;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Builds one argument, consuming at least one byte. The caller clears the result; by-reference
// kinds point into storage, which must outlive the call.
ComVariant readArg(Reader& in, Storage& storage)
{
    ComVariant v;
    const std::uint8_t kind = in.byte();
    switch (kind % 12) {
    case 0: v = ComVariantFromLong(in.value<std::int32_t>()); break;
    case 1: v = ComVariantFromDouble(in.value<double>()); break;
    // The raw value is kept, so booleans other than 0 and -1 reach the dispatcher.
    case 2: v.vt = kVtBool; v.boolVal = in.value<ComBool>(); break;
    case 3: v = ComVariantFromString(in.text()); break;
    case 4: {
        const std::uint8_t count = in.byte() % 8;
        const bool variants = in.byte() & 1;
        v.vt = kVtArray | (variants ? kVtVariant : kVtString);
        v.parray = ComSafeArrayCreateVector(variants ? kVtVariant : kVtString, in.value<std::int8_t>(), count);
        for (std::int32_t i = 0; i < count; ++i) {
            // Indices count from the array's own lower bound, which may be negative: a bound of -2
            // with three elements gives -2, -1 and 0.
            std::int32_t index = v.parray->bounds[0].lowerBound + i;
            if (variants) {
                ComVariant element = in.byte() & 1 ? ComVariantFromString(in.text()) : ComVariantFromLong(in.value<std::int32_t>());
                ComSafeArrayPutElement(v.parray, &index, &element);
                ComVariantClear(&element);
            } else {
                ComString s = ComAllocString(in.text());
                ComSafeArrayPutElement(v.parray, &index, s);
                ComFreeString(s);
            }
        }
        break;
    }
    case 5: v.vt = kVtByRef | kVtI4; storage.longs.push_back(0); v.plVal = &storage.longs.back(); break;
    case 6: v.vt = kVtByRef | kVtBool; storage.bools.push_back(0); v.pboolVal = &storage.bools.back(); break;
    case 7: v.vt = kVtByRef | kVtR8; storage.doubles.push_back(0); v.pdblVal = &storage.doubles.back(); break;
    case 8: v.vt = kVtByRef | kVtString; storage.strings.push_back(ComAllocString(in.text())); v.pbstrVal = &storage.strings.back(); break;
    case 9: v.vt = kVtByRef | kVtVariant; storage.variants.push_back(ComVariantFromLong(7)); v.pvarVal = &storage.variants.back(); break;
    // Dropping the reference and array bits and zeroing the payload leaves no wild pointer: 0x6008
    // becomes 8, a string variant with a null string.
    case 10: v.vt = static_cast<ComVarType>(in.value<std::uint16_t>() & ~(kVtByRef | kVtArray)); v.lVal = 0; break;
    default: break;   // empty
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const ComDispId member = static_cast<ComDispId>(in.byte() % 8);
    const std::uint16_t flags = in.byte() & 0x0F;
    std::uint32_t named = in.byte() % 4;
    Storage storage;
    std::vector<ComVariant> args;
    // Stops at ten arguments or at the end of the input, whichever comes first.
    while (!in.empty() && args.size() < 10)
        args.push_back(readArg(in, storage));
    // Named arguments are counted among the arguments, so there cannot be more of them: 3 named
    // with 2 arguments becomes 2.
    named = std::min<std::uint32_t>(named, static_cast<std::uint32_t>(args.size()));
    std::vector<ComDispId> namedIds(named);
    for (ComDispId& id : namedIds)
        id = static_cast<std::int8_t>(in.byte());
    Target target;
    ComDispParams params{args.data(), namedIds.data(), static_cast<std::uint32_t>(args.size()), named};
    ComVariant result;
    std::uint32_t argError = 0;
    // The answer is ignored because a refusal is as acceptable as a completed call.
    ComDispatchInvoke(kMembers, &target, member, flags, &params, &result, &argError);
    ComVariantClear(&result);
    // The arguments still belong to this function whether the call ran or was refused, so a callee
    // that freed one would cause a second free here.
    for (ComVariant& v : args)
        ComVariantClear(&v);
    return 0;
}
