// Class factories: the object a library hands out for each class it serves, which makes the instances.
// ComSimpleClassFactory makes instances with a creation function; it lives as a static object of its
// library (never counted as a live object), and its LockServer holds the library loaded.
#pragma once

#include "platform/com/com_unknown.h"

class ComClassFactory : public ComUnknown {
public:
    // outer must be null (kClassNoAggregation otherwise); object receives the instance's iid interface.
    virtual ComResult CreateInstance(ComUnknown* outer, const ComGuid& iid, void** object) = 0;
    virtual ComResult LockServer(bool lock) = 0;

protected:
    ~ComClassFactory() = default;
};

class ComSimpleClassFactory final : public ComClassFactory {
public:
    // create answers a new object holding one reference, or null.
    using CreateFn = ComUnknown* (*)();
    ComSimpleClassFactory(const ComGuid& clsid, CreateFn create) : clsid_(clsid), create_(create) {}

    const ComGuid& ClassId() const { return clsid_; }

    ComResult QueryInterface(const ComGuid& iid, void** object) override;
    // A static factory: its references hold nothing alive.
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    ComResult CreateInstance(ComUnknown* outer, const ComGuid& iid, void** object) override;
    ComResult LockServer(bool lock) override;

private:
    ComGuid clsid_;
    CreateFn create_;
};

// The library's answer to DllGetClassObject over its factories: the factory of clsid for iid, or
// kClassNotAvailable.
ComResult ComGetClassObject(ComSimpleClassFactory* const* factories, std::size_t count, const ComGuid& clsid,
                            const ComGuid& iid, void** object);
