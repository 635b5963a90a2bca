// The root interface of the object model and the identifiers of the interfaces that every part knows.
// An object is reached only through interface pointers; each pointer handed out holds one reference, and
// the holder gives it back with Release, which deletes the object after the last one. QueryInterface
// answers another interface of the same object (holding a reference) or kComNoInterface.
//
// These interfaces are ours: the identifiers below name our layouts, not any other system's.
#pragma once

#include "platform/com/com_types.h"

class ComUnknown {
public:
    virtual ComResult QueryInterface(const ComGuid& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    // Objects end through Release, never through a delete of an interface pointer.
    ~ComUnknown() = default;
};

// Interface identifiers of the model's own interfaces.
inline constexpr ComGuid kIidUnknown = {0x4C1E0000, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
inline constexpr ComGuid kIidDispatch = {0x4C1E0001, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
inline constexpr ComGuid kIidClassFactory = {0x4C1E0002, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
inline constexpr ComGuid kIidConnectionPointContainer = {0x4C1E0003, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
inline constexpr ComGuid kIidConnectionPoint = {0x4C1E0004, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
inline constexpr ComGuid kIidTypeInfo = {0x4C1E0005, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
inline constexpr ComGuid kIidControl = {0x4C1E0006, 0x5A0B, 0x4E6D, {0x9B, 0x21, 0x48, 0x42, 0x56, 0x43, 0x4F, 0x4D}};
// The null identifier: "no particular interface" where one is asked for (Invoke's reserved argument).
inline constexpr ComGuid kIidNull = {};

// Releases an interface pointer when it is set and clears it.
template <typename Interface>
void ComReleaseAndClear(Interface*& pointer)
{
    if (pointer) {
        pointer->Release();
        pointer = nullptr;
    }
}
