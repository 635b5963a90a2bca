// Safe arrays: arrays of one element type with their bounds, handed across dispatch calls inside variants.
//
// An array owns its elements by type, as a variant owns its value (strings freed, variants cleared,
// interfaces released when the array is destroyed or an element replaced). Locks count the callers
// reading or writing the element block directly (ComSafeArrayLock, ComSafeArrayAccessData); a locked array
// cannot be destroyed, and a caller that destroyed one anyway would leave the readers dangling. The
// element block is laid out with the first dimension's index varying fastest. Every index and dimension
// is checked; a bad one answers kDispBadIndex.
#pragma once

#include "platform/com/com_variant.h"

#include <cstdint>

struct ComSafeArrayBound {
    std::uint32_t elementCount = 0;
    std::int32_t lowerBound = 0;
};

struct ComSafeArray {
    std::uint16_t dimensionCount = 0;
    std::uint16_t features = 0;
    std::uint32_t elementSize = 0;
    std::uint32_t lockCount = 0;
    void* data = nullptr;
    ComVarType elementType = kVtEmpty;
    ComSafeArrayBound bounds[1];   // dimensionCount entries, allocated with the array
};

// A new array of dimensionCount dimensions (1 to 64) with the given bounds and zeroed elements; null for
// an element type the model cannot keep in an array (strings, variants, interfaces, numbers and booleans
// can), a bad dimension count, a size past 2^31 bytes, or no memory.
ComSafeArray* ComSafeArrayCreate(ComVarType elementType, std::uint32_t dimensionCount, const ComSafeArrayBound* bounds);
// A new one-dimensional array.
ComSafeArray* ComSafeArrayCreateVector(ComVarType elementType, std::int32_t lowerBound, std::uint32_t count);
// Frees the elements by type and the array. kDispArrayIsLocked (nothing freed) while locked; null is ok.
ComResult ComSafeArrayDestroy(ComSafeArray* array);
// An array can be locked at most kComSafeArrayMaxLocks times at once; a further lock is kComUnexpected.
constexpr std::uint32_t kComSafeArrayMaxLocks = 0xFFFF;
ComResult ComSafeArrayLock(ComSafeArray* array);
// kComUnexpected when the array is not locked.
ComResult ComSafeArrayUnlock(ComSafeArray* array);
// Locks the array and gives its element block (refused as a lock is).
ComResult ComSafeArrayAccessData(ComSafeArray* array, void** data);
ComResult ComSafeArrayUnaccessData(ComSafeArray* array);
// A copy of the element at the indices (one per dimension, first dimension first) into element, which
// must point at storage of the element type (a string is copied, a variant deep-copied, an interface
// referenced again).
ComResult ComSafeArrayGetElement(ComSafeArray* array, const std::int32_t* indices, void* element);
// Stores a copy of element at the indices, freeing what was there. For strings, element is the string
// itself (ComString), for variants a ComVariant*, for interfaces the interface pointer, else a pointer to
// the value.
ComResult ComSafeArrayPutElement(ComSafeArray* array, const std::int32_t* indices, const void* element);
// Bounds of dimension (1-based).
ComResult ComSafeArrayGetLBound(const ComSafeArray* array, std::uint32_t dimension, std::int32_t* bound);
ComResult ComSafeArrayGetUBound(const ComSafeArray* array, std::uint32_t dimension, std::int32_t* bound);
std::uint32_t ComSafeArrayGetDim(const ComSafeArray* array);
ComResult ComSafeArrayGetVartype(const ComSafeArray* array, ComVarType* type);
// A deep copy of the array into *copy (null on failure).
ComResult ComSafeArrayCopy(const ComSafeArray* array, ComSafeArray** copy);
// Elements in all (the product of the dimensions' counts).
std::uint64_t ComSafeArrayElementCount(const ComSafeArray* array);
