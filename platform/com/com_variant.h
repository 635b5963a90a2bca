// Variants: the tagged values that dispatch calls pass, and their ownership rules.
//
// A variant owns what its value points at, by type: a string (kVtString) is freed, an interface
// (kVtUnknown, kVtDispatch) released, an array (kVtArray | element type) destroyed when the variant is
// cleared. A by-reference variant (kVtByRef | type) owns nothing: it points at the caller's storage, which
// the callee writes through (an out-parameter). Every variant starts with ComVariantInit (or as
// ComVariant{}, which is the same) and ends with ComVariantClear.
//
// Types keep the numbers of the model the control was written for, so that a stored or logged type reads
// the same.
#pragma once

#include "platform/com/com_string.h"
#include "platform/com/com_types.h"

#include <cstdint>

class ComUnknown;
class ComDispatch;
struct ComSafeArray;

using ComVarType = std::uint16_t;
using ComBool = std::int16_t;     // the dispatch boolean: kComTrue (-1) or kComFalse (0)

constexpr ComBool kComTrue = -1;
constexpr ComBool kComFalseBool = 0;

enum : ComVarType {
    kVtEmpty = 0,
    kVtNull = 1,
    kVtI2 = 2,
    kVtI4 = 3,
    kVtR4 = 4,
    kVtR8 = 5,
    kVtString = 8,
    kVtDispatch = 9,
    kVtError = 10,
    kVtBool = 11,
    kVtVariant = 12,
    kVtUnknown = 13,
    kVtUi1 = 17,
    kVtUi2 = 18,
    kVtUi4 = 19,
    kVtInt = 22,
    kVtUint = 23,
    kVtVoid = 24,
    kVtHResult = 25,
    kVtTypeMask = 0x0FFF,
    kVtArray = 0x2000,
    kVtByRef = 0x4000,
};

struct ComVariant {
    ComVarType vt = kVtEmpty;
    std::uint16_t reserved[3] = {};
    union {
        std::int64_t raw = 0;   // zeroes the largest member
        std::int16_t iVal;
        std::int32_t lVal;
        std::uint8_t bVal;
        std::uint16_t uiVal;
        std::uint32_t ulVal;
        float fltVal;
        double dblVal;
        ComBool boolVal;
        ComResult scode;
        ComString bstrVal;
        ComUnknown* punkVal;
        ComDispatch* pdispVal;
        ComSafeArray* parray;
        // By reference (kVtByRef | type): the caller's storage.
        std::int16_t* piVal;
        std::int32_t* plVal;
        std::uint32_t* pulVal;
        float* pfltVal;
        double* pdblVal;
        ComBool* pboolVal;
        ComString* pbstrVal;
        ComVariant* pvarVal;
        ComSafeArray** pparray;
        ComUnknown** ppunkVal;
        ComDispatch** ppdispVal;
        void* byref;
    };
};

void ComVariantInit(ComVariant* variant);
// Frees what the variant owns and makes it empty. kDispArrayIsLocked (the variant unchanged) for a locked
// array, kDispBadVarType (unchanged) for a type the model does not know.
ComResult ComVariantClear(ComVariant* variant);
// Clears dest, then makes it a deep copy of source (strings and arrays copied, interfaces referenced
// again); a by-reference source is copied as the reference. dest may equal source (nothing happens).
ComResult ComVariantCopy(ComVariant* dest, const ComVariant* source);
// The same, but a by-reference source is copied as the value it refers to.
ComResult ComVariantCopyInd(ComVariant* dest, const ComVariant* source);
// Converts source (a by-reference source through its reference) into type into dest, which is cleared
// first and may equal source. Numbers, booleans and strings convert among each other (strings in the
// C locale; a boolean as text is "True" or "False"; from a string "True"/"False" or a number). kDispOverflow when a
// number does not fit, kDispTypeMismatch for any other conversion that cannot be made (dest then empty).
ComResult ComVariantChangeType(ComVariant* dest, const ComVariant* source, ComVarType type);

// Small makers; each answers a variant that owns its value.
ComVariant ComVariantFromLong(std::int32_t value);
ComVariant ComVariantFromBool(bool value);
ComVariant ComVariantFromDouble(double value);
// A string variant holding a copy of text (an empty string for empty text).
ComVariant ComVariantFromString(std::u16string_view text);
// A variant that takes over string (which may be null: the empty string).
ComVariant ComVariantTakeString(ComString string);
