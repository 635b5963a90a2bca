// Variant ownership (clear and copy) and the conversions between numbers, booleans and strings.
#include "platform/com/com_variant.h"

#include "platform/com/com_safe_array.h"
#include "platform/com/com_unknown.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Compares the whole type value, so a type with the array or reference bit is not a scalar here.
// Clearing and copying refuse what fails this test, because they cannot tell what such a value
// would own.
bool isKnownScalar(ComVarType type)
{
    switch (type) {
    case kVtEmpty: case kVtNull: case kVtI2: case kVtI4: case kVtR4: case kVtR8: case kVtString:
    case kVtDispatch: case kVtError: case kVtBool: case kVtVariant: case kVtUnknown: case kVtUi1: case kVtUi2:
    case kVtUi4: case kVtInt: case kVtUint:
        return true;
    default:
        return false;
    }
}

// The source with one level of reference followed; null when the reference is null.
const ComVariant* dereferenced(const ComVariant* source, ComVariant& scratch)
{
    // A plain value is answered as it stands, without touching scratch, so the result may point at
    // the source itself.
    if (!(source->vt & kVtByRef))
        return source;
    if (!source->byref)
        return nullptr;
    const ComVarType type = source->vt & ~kVtByRef;
    // The inner variant is handed back directly and not followed again: if it is a reference too,
    // the caller receives a by-reference variant.
    if (type == kVtVariant)
        return source->pvarVal;
    scratch = ComVariant{};
    scratch.vt = type;
    // Tested before the switch because the array bit is still part of type and no case below would
    // match it.
    if (type & kVtArray) {
        scratch.parray = *source->pparray;
        return &scratch;
    }
    switch (type) {
    case kVtI2: scratch.iVal = *source->piVal; break;
    case kVtI4: case kVtInt: case kVtError: scratch.lVal = *source->plVal; break;
    case kVtUi4: case kVtUint: scratch.ulVal = *source->pulVal; break;
    case kVtR4: scratch.fltVal = *source->pfltVal; break;
    case kVtR8: scratch.dblVal = *source->pdblVal; break;
    case kVtBool: scratch.boolVal = *source->pboolVal; break;
    case kVtString: scratch.bstrVal = *source->pbstrVal; break;
    case kVtUnknown: scratch.punkVal = *source->ppunkVal; break;
    case kVtDispatch: scratch.pdispVal = *source->ppdispVal; break;
    case kVtUi1: scratch.bVal = *static_cast<std::uint8_t*>(source->byref); break;
    case kVtUi2: scratch.uiVal = *static_cast<std::uint16_t*>(source->byref); break;
    // Empty, null and unknown types have no storage to read through; the callers turn this null
    // into kComInvalidArg.
    default: return nullptr;
    }
    return &scratch;   // borrows the referenced value: copied, never cleared
}

// A numeric value as a double, exact for every integer type here; false for a non-number.
bool numberOf(const ComVariant& value, double& number)
{
    switch (value.vt) {
    // An empty variant counts as 0, while a null variant falls to the default and has no number.
    case kVtEmpty: number = 0; return true;
    case kVtI2: number = value.iVal; return true;
    case kVtI4: case kVtInt: number = value.lVal; return true;
    case kVtUi1: number = value.bVal; return true;
    case kVtUi2: number = value.uiVal; return true;
    case kVtUi4: case kVtUint: number = value.ulVal; return true;
    case kVtR4: number = value.fltVal; return true;
    case kVtR8: number = value.dblVal; return true;
    case kVtBool: number = value.boolVal ? -1 : 0; return true;
    default: return false;
    }
}

// Reads a whole string as a number ("True" and "False" as -1 and 0); false when it is not one.
bool numberOfString(const ComString text, double& number)
{
    const std::string bytes = ComBytesFromString(text, kComCodePageUtf8);
    // These words are compared before blanks are trimmed, so " True" is not recognised as a
    // boolean.
    if (bytes == "True" || bytes == "true") {
        number = -1;
        return true;
    }
    if (bytes == "False" || bytes == "false") {
        number = 0;
        return true;
    }
    std::size_t first = bytes.find_first_not_of(' ');
    std::size_t last = bytes.find_last_not_of(' ');
    // A string that is empty or all blanks leaves both positions at npos, so this test must come
    // before they are used as offsets.
    if (first == std::string::npos)
        return false;
    const char* begin = bytes.data() + first;
    const char* end = bytes.data() + last + 1;
    // std::from_chars accepts a minus sign but no leading plus, so the plus is skipped by hand.
    if (*begin == '+')
        ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, number);
    // The parse must use up everything between the blanks: " 12 " gives 12, "12px" stops at the p
    // and is refused.
    return error == std::errc() && ptr == end;
}

// Rounds half to even, the rule of the model's numeric conversions.
double roundedForInteger(double number)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(number);
}

// Stores number in out when it fits after rounding, and leaves out untouched otherwise. For a
// 16-bit signed target 32767.4 rounds to 32767 and is stored, while 32767.5 rounds to 32768 and is
// kDispOverflow.
template <typename Integer>
ComResult storeInteger(double number, Integer& out)
{
    if (!std::isfinite(number))
        return kDispOverflow;
    const double rounded = roundedForInteger(number);
    // The limits are checked before the cast because casting a double outside the integer's range
    // is undefined. Every type stored here has at most 32 bits, so its limits are exact as
    // doubles.
    if (rounded < static_cast<double>(std::numeric_limits<Integer>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Integer>::max()))
        return kDispOverflow;
    out = static_cast<Integer>(rounded);
    return kComOk;
}

// The caller owns the returned string. Null means the value has no text form, as for a null
// variant or an interface; an empty variant gives "0" by way of numberOf.
ComString textOf(const ComVariant& value)
{
    char buffer[64];
    switch (value.vt) {
    case kVtBool: return ComAllocString(value.boolVal ? std::u16string_view(u"True") : std::u16string_view(u"False"));
    // Seven digits hide the noise of widening: the float nearest 0.1 prints as "0.1", not
    // 0.100000001490116.
    case kVtR4: std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value.fltVal)); break;
    case kVtR8: std::snprintf(buffer, sizeof buffer, "%.15g", value.dblVal); break;
    default: {
        double number = 0;
        if (!numberOf(value, number))
            return nullptr;
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        break;
    }
    }
    return ComStringFromBytes(buffer, kComCodePageUtf8);
}

// Expects out to be empty and from to be neither array nor reference. The type tag of out is set
// only once the value is stored, so after a failure out is still an empty variant that can be
// cleared.
ComResult convertScalar(ComVariant& out, const ComVariant& from, ComVarType type)
{
    if (type == kVtString) {
        if (from.vt == kVtString) {
            out.bstrVal = ComAllocString(ComStringView(from.bstrVal));
            if (!out.bstrVal)
                return kComOutOfMemory;
        } else {
            out.bstrVal = textOf(from);
            if (!out.bstrVal)
                return kDispTypeMismatch;
        }
        out.vt = kVtString;
        return kComOk;
    }
    double number = 0;
    if (from.vt == kVtString ? !numberOfString(from.bstrVal, number) : !numberOf(from, number))
        return kDispTypeMismatch;
    ComResult result = kComOk;
    switch (type) {
    case kVtI2: result = storeInteger(number, out.iVal); break;
    case kVtI4: case kVtInt: result = storeInteger(number, out.lVal); break;
    case kVtUi1: result = storeInteger(number, out.bVal); break;
    case kVtUi2: result = storeInteger(number, out.uiVal); break;
    case kVtUi4: case kVtUint: result = storeInteger(number, out.ulVal); break;
    case kVtR4:
        // Only a finite number too large for a float, such as 1e39, is an overflow; infinities and
        // NaN pass through as themselves.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
            return kDispOverflow;
        out.fltVal = static_cast<float>(number);
        break;
    case kVtR8: out.dblVal = number; break;
    // No rounding happens here, so 0.4 is true although it would become 0 as an integer.
    case kVtBool: out.boolVal = number != 0 ? kComTrue : kComFalseBool; break;
    default: return kDispTypeMismatch;
    }
    if (ComSucceeded(result))
        out.vt = type;
    return result;
}

} // namespace

// Overwrites without freeing, so it is for fresh storage and not for a variant that already owns
// something.
void ComVariantInit(ComVariant* variant)
{
    *variant = ComVariant{};
}

ComResult ComVariantClear(ComVariant* variant)
{
    if (!variant)
        return kComInvalidArg;
    const ComVarType type = variant->vt;
    // A reference of any type, even an unknown one, is simply reset, since the storage belongs to
    // someone else.
    if (!(type & kVtByRef)) {
        if (type & kVtArray) {
            if (variant->parray) {
                // A failed destroy returns before the reset below, so the variant still holds its
                // array and can be cleared again later.
                const ComResult result = ComSafeArrayDestroy(variant->parray);
                if (ComFailed(result))
                    return result;
            }
        } else if (!isKnownScalar(type)) {
            return kDispBadVarType;
        } else if (type == kVtString) {
            ComFreeString(variant->bstrVal);
        } else if (type == kVtUnknown || type == kVtDispatch) {
            if (variant->punkVal)
                variant->punkVal->Release();
        }
    }
    *variant = ComVariant{};
    return kComOk;
}

ComResult ComVariantCopy(ComVariant* dest, const ComVariant* source)
{
    if (!dest || !source)
        return kComInvalidArg;
    // Without this test the clear below would free the value about to be copied.
    if (dest == source)
        return kComOk;
    // From here on dest is empty, and it stays empty if the copy fails.
    ComResult result = ComVariantClear(dest);
    if (ComFailed(result))
        return result;
    // The bitwise copy is complete for numbers and references; the branches below replace or count
    // the pointers that both variants would otherwise own.
    ComVariant copy = *source;
    if (!(source->vt & kVtByRef)) {
        if (source->vt & kVtArray) {
            copy.parray = nullptr;
            if (source->parray) {
                result = ComSafeArrayCopy(source->parray, &copy.parray);
                if (ComFailed(result))
                    return result;
            }
        } else if (source->vt == kVtString) {
            // A null string stays null instead of becoming an empty one.
            copy.bstrVal = source->bstrVal ? ComAllocString(ComStringView(source->bstrVal)) : nullptr;
            if (source->bstrVal && !copy.bstrVal)
                return kComOutOfMemory;
        } else if ((source->vt == kVtUnknown || source->vt == kVtDispatch) && source->punkVal) {
            source->punkVal->AddRef();
        } else if (!isKnownScalar(source->vt)) {
            return kDispBadVarType;
        }
    }
    *dest = copy;
    return kComOk;
}

ComResult ComVariantCopyInd(ComVariant* dest, const ComVariant* source)
{
    if (!dest || !source)
        return kComInvalidArg;
    ComVariant scratch;
    const ComVariant* value = dereferenced(source, scratch);
    if (!value)
        return kComInvalidArg;
    ComVariant copy;
    // The copy is finished before dest is cleared, because source may be dest or refer to
    // something dest owns. A failure here leaves dest as it was, unlike in ComVariantCopy.
    const ComResult result = ComVariantCopy(&copy, value);
    if (ComFailed(result))
        return result;
    ComVariantClear(dest);
    *dest = copy;
    return kComOk;
}

ComResult ComVariantChangeType(ComVariant* dest, const ComVariant* source, ComVarType type)
{
    if (!dest || !source)
        return kComInvalidArg;
    ComVariant scratch;
    const ComVariant* value = dereferenced(source, scratch);
    if (!value)
        return kComInvalidArg;
    ComVariant converted;
    ComResult result;
    // Asking for kVtVariant accepts the value in its own type, so a kVtI4 stays a kVtI4. An array
    // gets through only here, by its exact type or as kVtVariant.
    if (value->vt == type || type == kVtVariant) {
        result = ComVariantCopy(&converted, value);
    } else if ((value->vt & kVtArray) || (type & (kVtArray | kVtByRef))) {
        result = kDispTypeMismatch;
    } else {
        result = convertScalar(converted, *value, type);
    }
    if (ComFailed(result)) {
        ComVariantClear(&converted);
        // When dest is also the source, a failed conversion leaves its value in place; a separate
        // dest ends empty.
        if (dest != source)
            ComVariantClear(dest);
        return result;
    }
    // Cleared only now that converted holds its own value, which is what lets dest equal source.
    ComVariantClear(dest);
    *dest = converted;
    return kComOk;
}

ComVariant ComVariantFromLong(std::int32_t value)
{
    ComVariant variant;
    variant.vt = kVtI4;
    variant.lVal = value;
    return variant;
}

ComVariant ComVariantFromBool(bool value)
{
    ComVariant variant;
    variant.vt = kVtBool;
    variant.boolVal = value ? kComTrue : kComFalseBool;
    return variant;
}

ComVariant ComVariantFromDouble(double value)
{
    ComVariant variant;
    variant.vt = kVtR8;
    variant.dblVal = value;
    return variant;
}

ComVariant ComVariantFromString(std::u16string_view text)
{
    return ComVariantTakeString(ComAllocString(text));
}

// Ownership of string passes to the variant, so the caller must not free it afterwards. A null is
// replaced by a newly allocated empty string.
ComVariant ComVariantTakeString(ComString string)
{
    ComVariant variant;
    variant.vt = kVtString;
    variant.bstrVal = string ? string : ComAllocString(u"");
    return variant;
}
