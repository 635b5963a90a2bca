// The reference counting and interface look-up that every object of the model shares, and the module's
// counts behind a library's "can I be unloaded" answer.
//
// ComObject<Derived, Interfaces...> implements the three root operations for a class that derives from
// one or more interfaces: Derived lists the identifiers it answers to in `static constexpr const ComGuid*
// kInterfaces[]` (kIidUnknown is always answered), in the order of Interfaces, whose first one also
// answers kIidUnknown. An object starts with one reference (its creator's), counts as one live object of
// its module while it exists, and deletes itself on the last Release.
//
// The module counts are per library: each library that links this code has its own (the symbols stay
// inside it), so that its DllCanUnloadNow answers for its own objects and locks.
#pragma once

#include "platform/com/com_unknown.h"

#include <atomic>
#include <cstdint>
#include <tuple>

// Live objects and server locks of this library's module.
void ComModuleObjectCreated();
void ComModuleObjectDestroyed();
void ComModuleLock();
void ComModuleUnlock();
std::uint32_t ComModuleObjectCount();
std::uint32_t ComModuleLockCount();
// kComOk when neither objects nor locks remain, else kComFalse.
ComResult ComModuleCanUnloadNow();

template <typename Derived, typename First, typename... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject() { ComModuleObjectCreated(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ComResult QueryInterface(const ComGuid& iid, void** object) override
    {
        if (!object)
            return kComPointer;
        *object = nullptr;
        if (iid == kIidUnknown) {
            *object = static_cast<First*>(this);
        } else {
            std::size_t i = 0;
            for (const ComGuid* known : Derived::kInterfaces) {
                if (*known == iid) {
                    *object = interfacePointer(i);
                    break;
                }
                ++i;
            }
        }
        if (!*object)
            return kComNoInterface;
        AddRef();
        return kComOk;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --references_;
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }

protected:
    virtual ~ComObject() { ComModuleObjectDestroyed(); }

private:
    // The interface pointer of the i-th entry of kInterfaces: entries beyond the listed base interfaces
    // name an interface's base (for example the dispatch identifier of a class whose first base derives
    // from it) and answer the first base.
    void* interfacePointer(std::size_t i)
    {
        void* pointers[] = {static_cast<void*>(static_cast<First*>(this)),
                            static_cast<void*>(static_cast<Rest*>(this))...};
        return i < sizeof pointers / sizeof pointers[0] ? pointers[i] : pointers[0];
    }

    std::atomic<std::uint32_t> references_{1};
};
