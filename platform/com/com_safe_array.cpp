// Safe arrays: creation with checked sizes, element ownership by type, locks and element access.
#include "platform/com/com_safe_array.h"

#include "platform/com/com_unknown.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kMaxDimensions = 64;
// Limits the element data alone; the header with the bounds is a separate block.
constexpr std::uint64_t kMaxBytes = 0x7FFFFFFF;

// Bytes per element, 0 for a type that cannot be an element.
std::uint32_t elementSizeOf(ComVarType type)
{
    switch (type) {
    case kVtI2: case kVtBool: case kVtUi2: return 2;
    case kVtUi1: return 1;
    case kVtI4: case kVtR4: case kVtError: case kVtUi4: case kVtInt: case kVtUint: return 4;
    case kVtR8: return 8;
    case kVtString: return sizeof(ComString);
    case kVtUnknown: case kVtDispatch: return sizeof(ComUnknown*);
    case kVtVariant: return sizeof(ComVariant);
    // The zero makes ComSafeArrayCreate refuse the type. A type added here that owns memory or a
    // reference also needs its case in releaseElement and copyElement, otherwise its bytes are
    // merely copied and nothing is released.
    default: return 0;
    }
}

ComSafeArrayBound* boundsOf(ComSafeArray* array)
{
    return array->bounds;
}

const ComSafeArrayBound* boundsOf(const ComSafeArray* array)
{
    return array->bounds;
}

// The offset in elements of the indices, first dimension varying fastest; false for an index outside.
bool offsetOf(const ComSafeArray* array, const std::int32_t* indices, std::uint64_t& offset)
{
    if (!indices)
        return false;
    offset = 0;
    std::uint64_t stride = 1;
    const ComSafeArrayBound* bounds = boundsOf(array);
    // The indices must hold one entry for each dimension, the first dimension's first. In an array
    // of 3 by 4 elements with lower bounds 0, the indices 2 and 1 give 2 * 1 + 1 * 3 = 5.
    for (std::uint32_t d = 0; d < array->dimensionCount; ++d) {
        // Worked in 64 bits because the difference can leave the 32-bit range: index 2147483647
        // with lower bound -1 is position 2147483648.
        const std::int64_t index = static_cast<std::int64_t>(indices[d]) - bounds[d].lowerBound;
        if (index < 0 || static_cast<std::uint64_t>(index) >= bounds[d].elementCount)
            return false;
        offset += static_cast<std::uint64_t>(index) * stride;
        stride *= bounds[d].elementCount;
    }
    return true;
}

void* elementAt(ComSafeArray* array, std::uint64_t offset)
{
    return static_cast<unsigned char*>(array->data) + offset * array->elementSize;
}

// Frees what one element owns and zeroes it.
void releaseElement(ComVarType type, void* element)
{
    switch (type) {
    case kVtString: ComFreeString(*static_cast<ComString*>(element)); break;
    case kVtVariant: ComVariantClear(static_cast<ComVariant*>(element)); break;
    case kVtUnknown: case kVtDispatch: {
        auto* object = *static_cast<ComUnknown**>(element);
        // A slot that was never filled is still null from the zeroed allocation.
        if (object)
            object->Release();
        break;
    }
    default: break;
    }
}

// Copies source (an element's storage) into the zeroed storage dest, taking copies or references.
ComResult copyElement(ComVarType type, void* dest, const void* source, std::uint32_t size)
{
    switch (type) {
    case kVtString: {
        const ComString text = *static_cast<const ComString*>(source);
        // A null string is copied as null, not as an empty string, so a null copy means a failed
        // allocation only when there was text to copy.
        ComString copy = text ? ComAllocString(ComStringView(text)) : nullptr;
        if (text && !copy)
            return kComOutOfMemory;
        *static_cast<ComString*>(dest) = copy;
        return kComOk;
    }
    case kVtVariant:
        return ComVariantCopy(static_cast<ComVariant*>(dest), static_cast<const ComVariant*>(source));
    case kVtUnknown: case kVtDispatch: {
        auto* object = *static_cast<ComUnknown* const*>(source);
        // The copy shares the object and holds a reference of its own, which releaseElement gives
        // back later.
        if (object)
            object->AddRef();
        *static_cast<ComUnknown**>(dest) = object;
        return kComOk;
    }
    default:
        std::memcpy(dest, source, size);
        return kComOk;
    }
}

} // namespace

// One dimension without elements makes the whole product 0. The multiplication needs no overflow
// test because ComSafeArrayCreate has already limited the size.
std::uint64_t ComSafeArrayElementCount(const ComSafeArray* array)
{
    if (!array)
        return 0;
    std::uint64_t count = 1;
    for (std::uint32_t d = 0; d < array->dimensionCount; ++d)
        count *= boundsOf(array)[d].elementCount;
    return count;
}

ComSafeArray* ComSafeArrayCreate(ComVarType elementType, std::uint32_t dimensionCount, const ComSafeArrayBound* bounds)
{
    const std::uint32_t size = elementSizeOf(elementType);
    if (size == 0 || dimensionCount == 0 || dimensionCount > kMaxDimensions || !bounds)
        return nullptr;
    std::uint64_t count = 1;
    for (std::uint32_t d = 0; d < dimensionCount; ++d) {
        count *= bounds[d].elementCount;
        // Tested after each dimension so that the product cannot wrap: the size so far is at most
        // 0x7FFFFFFF, and times a 32-bit count it still fits 64 bits. For kVtI4, 50000 by 50000
        // elements would take 10000000000 bytes and is refused, even if a later dimension has no
        // elements.
        if (count * size > kMaxBytes)
            return nullptr;
    }
    // ComSafeArray itself has room for the first bound, so three dimensions add space for two
    // more. The test above has excluded zero dimensions, for which the subtraction would wrap.
    const std::size_t header = sizeof(ComSafeArray) + (dimensionCount - 1) * sizeof(ComSafeArrayBound);
    void* block = std::malloc(header);
    if (!block)
        return nullptr;
    auto* array = new (block) ComSafeArray;
    array->dimensionCount = static_cast<std::uint16_t>(dimensionCount);
    array->elementSize = size;
    array->elementType = elementType;
    std::memcpy(boundsOf(array), bounds, dimensionCount * sizeof(ComSafeArrayBound));
    // Zeroed slots count as empty strings, interfaces and variants, so an element can be released
    // or replaced before it was ever written. An empty array still gets room for one element,
    // because calloc may answer null for a size of zero and that would look like a failure.
    array->data = std::calloc(count ? count : 1, size);
    if (!array->data) {
        std::free(block);
        return nullptr;
    }
    return array;
}

ComSafeArray* ComSafeArrayCreateVector(ComVarType elementType, std::int32_t lowerBound, std::uint32_t count)
{
    const ComSafeArrayBound bound{count, lowerBound};
    return ComSafeArrayCreate(elementType, 1, &bound);
}

ComResult ComSafeArrayDestroy(ComSafeArray* array)
{
    if (!array)
        return kComOk;
    // A lock means that someone may hold the data pointer. Nothing has been freed at this point,
    // and the caller still owns the array and can try again after unlocking.
    if (array->lockCount > 0)
        return kDispArrayIsLocked;
    // The elements are released first, while the data block and the bounds that give their number
    // still exist.
    const std::uint64_t count = ComSafeArrayElementCount(array);
    for (std::uint64_t i = 0; i < count; ++i)
        releaseElement(array->elementType, elementAt(array, i));
    std::free(array->data);
    array->~ComSafeArray();
    std::free(array);
    return kComOk;
}

ComResult ComSafeArrayLock(ComSafeArray* array)
{
    if (!array)
        return kComInvalidArg;
    // A refused lock is not counted, so it must not be paired with an unlock.
    if (array->lockCount >= kComSafeArrayMaxLocks)
        return kComUnexpected;
    ++array->lockCount;
    return kComOk;
}

ComResult ComSafeArrayUnlock(ComSafeArray* array)
{
    if (!array)
        return kComInvalidArg;
    if (array->lockCount == 0)
        return kComUnexpected;
    --array->lockCount;
    return kComOk;
}

// Hands out the element storage itself, not a copy, with the first dimension varying fastest. The
// pointer comes together with a counted lock, so ComSafeArrayDestroy refuses until
// ComSafeArrayUnaccessData is called; on failure no lock is taken and data is left as it was.
ComResult ComSafeArrayAccessData(ComSafeArray* array, void** data)
{
    if (!array || !data)
        return kComInvalidArg;
    if (array->lockCount >= kComSafeArrayMaxLocks)
        return kComUnexpected;
    ++array->lockCount;
    *data = array->data;
    return kComOk;
}

ComResult ComSafeArrayUnaccessData(ComSafeArray* array)
{
    return ComSafeArrayUnlock(array);
}

// The caller receives a copy of its own and must free the string, clear the variant or release the
// interface. Whatever element held before is overwritten without being released, so it should own
// nothing on entry.
ComResult ComSafeArrayGetElement(ComSafeArray* array, const std::int32_t* indices, void* element)
{
    if (!array || !element)
        return kComInvalidArg;
    std::uint64_t offset = 0;
    if (!offsetOf(array, indices, offset))
        return kDispBadIndex;
    // The caller's storage may be uninitialised, while copyElement expects an empty variant as its
    // destination.
    if (array->elementType == kVtVariant)
        ComVariantInit(static_cast<ComVariant*>(element));
    return copyElement(array->elementType, element, elementAt(array, offset), array->elementSize);
}

ComResult ComSafeArrayPutElement(ComSafeArray* array, const std::int32_t* indices, const void* element)
{
    if (!array)
        return kComInvalidArg;
    std::uint64_t offset = 0;
    if (!offsetOf(array, indices, offset))
        return kDispBadIndex;
    // Strings and interfaces are given as the value itself; everything else through a pointer.
    const bool byValue = array->elementType == kVtString || array->elementType == kVtUnknown ||
                         array->elementType == kVtDispatch;
    // For strings and interfaces a null element is a value, and it empties the slot.
    if (!byValue && !element)
        return kComInvalidArg;
    alignas(ComVariant) unsigned char fresh[sizeof(ComVariant)] = {};
    // The copy is made before the slot is touched, so a failure leaves the old value in place. It
    // also allows an element to be replaced by itself: the new reference or copy is taken before
    // the old one is released. For by-value types the address of the parameter is passed, since
    // copyElement reads the pointer out of storage.
    const ComResult result =
        copyElement(array->elementType, fresh, byValue ? static_cast<const void*>(&element) : element, array->elementSize);
    if (ComFailed(result))
        return result;
    void* slot = elementAt(array, offset);
    releaseElement(array->elementType, slot);
    // This moves ownership from fresh into the slot, so fresh must not be released afterwards.
    std::memcpy(slot, fresh, array->elementSize);
    return kComOk;
}

ComResult ComSafeArrayGetLBound(const ComSafeArray* array, std::uint32_t dimension, std::int32_t* bound)
{
    if (!array || !bound)
        return kComInvalidArg;
    // Dimensions are numbered from 1, unlike the entries of the bounds array.
    if (dimension < 1 || dimension > array->dimensionCount)
        return kDispBadIndex;
    *bound = boundsOf(array)[dimension - 1].lowerBound;
    return kComOk;
}

ComResult ComSafeArrayGetUBound(const ComSafeArray* array, std::uint32_t dimension, std::int32_t* bound)
{
    if (!array || !bound)
        return kComInvalidArg;
    if (dimension < 1 || dimension > array->dimensionCount)
        return kDispBadIndex;
    // The upper bound is inclusive: lower bound 1 with 5 elements gives 5. A dimension without
    // elements answers one less than its lower bound, so 0 with 0 elements gives -1, and a loop
    // from lower to upper bound does not run.
    const ComSafeArrayBound& b = boundsOf(array)[dimension - 1];
    *bound = static_cast<std::int32_t>(static_cast<std::int64_t>(b.lowerBound) + b.elementCount - 1);
    return kComOk;
}

std::uint32_t ComSafeArrayGetDim(const ComSafeArray* array)
{
    return array ? array->dimensionCount : 0;
}

ComResult ComSafeArrayGetVartype(const ComSafeArray* array, ComVarType* type)
{
    if (!array || !type)
        return kComInvalidArg;
    *type = array->elementType;
    return kComOk;
}

ComResult ComSafeArrayCopy(const ComSafeArray* array, ComSafeArray** copy)
{
    if (!copy)
        return kComInvalidArg;
    *copy = nullptr;
    if (!array)
        return kComInvalidArg;
    // The new array starts with its own lock state, so a locked source can be copied. Its bounds
    // are the same, so equal linear offsets name the same element in both.
    ComSafeArray* fresh = ComSafeArrayCreate(array->elementType, array->dimensionCount, boundsOf(array));
    if (!fresh)
        return kComOutOfMemory;
    const std::uint64_t count = ComSafeArrayElementCount(array);
    for (std::uint64_t i = 0; i < count; ++i) {
        const void* source = static_cast<const unsigned char*>(array->data) + i * array->elementSize;
        const ComResult result = copyElement(array->elementType, elementAt(fresh, i), source, array->elementSize);
        if (ComFailed(result)) {
            // The slots not yet reached are still zero, so the partly filled array can be
            // destroyed like a complete one, and the caller's pointer stays null.
            ComSafeArrayDestroy(fresh);
            return result;
        }
    }
    *copy = fresh;
    return kComOk;
}
