// KuiBase: the root of every object of the UI layer (objects, canvases, windows, menu items, actions,
// timers, callbacks). It gives three things:
//   - type identity by the address of a class's type-name constant ("kui-" and a class word): TypeName
//     answers the constant, IsA(name) answers 1 when name is the very constant of the class or of a base.
//     Callers pass the constants (KuiTimer::kTypeName), never a copy of the text: a copy answers 0;
//   - a reference count that starts at 0. AddRef raises it; Release lowers it and deletes the object when
//     it goes from 1 to 0. An object whose count was never raised is not deleted by Release (the count
//     becomes -1): its owner deletes it. Holders that store an object take a reference and release it when
//     they drop or replace it;
//   - a few value queries (Scheme value, integer value, registry name and number) that subclasses answer.
// UI objects are allocated through KuiNew and freed through KuiDelete (the class's operator new/delete).
#pragma once

#include <cstddef>
#include <cstdint>

void* KuiNew(std::size_t size);
void KuiDelete(void* block);

class KuiBase {
public:
    static constexpr char kTypeName[] = "kui-base";

    KuiBase() = default;
    virtual ~KuiBase() = default;
    KuiBase(const KuiBase&) = delete;
    KuiBase& operator=(const KuiBase&) = delete;

    static void* operator new(std::size_t size) { return KuiNew(size); }
    static void operator delete(void* block) { KuiDelete(block); }

    virtual const char* TypeName() const = 0;
    virtual int IsA(const char* name) const { return name == kTypeName; }
    virtual const char* SchemeValue() { return "#f"; }
    virtual int IntValue() { return 0; }
    virtual void SetValue(int /*value*/) {}
    virtual const char* RegistryName() const { return registryName_; }
    virtual int RegistryNumber() const { return 0; }

    int RefCount() const { return refCount_; }
    KuiBase* AddRef()
    {
        ++refCount_;
        return this;
    }
    // Answers the object, or null when this release deleted it.
    KuiBase* Release();

protected:
    // The text that RegistryName answers; subclasses that have a registry name set it.
    const char* registryName_ = nullptr;

private:
    std::int32_t refCount_ = 0;
};

// Null-safe reference helpers for holders: take a reference on a stored object, and drop one.
template <class T>
T* KuiAddRef(T* object)
{
    if (object)
        object->AddRef();
    return object;
}
template <class T>
void KuiReleaseRef(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}
// Stores next in slot: the new object's reference is taken before the old one is released, so storing
// the object already held keeps it alive.
template <class T>
void KuiAssignRef(T*& slot, T* next)
{
    KuiAddRef(next);
    T* old = slot;
    slot = next;
    if (old)
        old->Release();
}

// KuiCallBack: the base of the UI layer's callback objects (the text pads' modification callback).
class KuiCallBack : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-callback";
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
};
