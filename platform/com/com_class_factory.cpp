// Class factories of a library.
#include "platform/com/com_class_factory.h"

#include "platform/com/com_object.h"

ComResult ComSimpleClassFactory::QueryInterface(const ComGuid& iid, void** object)
{
    if (!object)
        return kComPointer;
    if (iid == kIidUnknown || iid == kIidClassFactory) {
        *object = static_cast<ComClassFactory*>(this);
        // No AddRef is needed before handing the pointer out: this factory's counts are constants
        // and do not govern its lifetime.
        return kComOk;
    }
    *object = nullptr;
    return kComNoInterface;
}

ComResult ComSimpleClassFactory::CreateInstance(ComUnknown* outer, const ComGuid& iid, void** object)
{
    if (!object)
        return kComPointer;
    *object = nullptr;
    if (outer)
        return kClassNoAggregation;
    ComUnknown* created = create_();
    if (!created)
        return kComOutOfMemory;
    // If the interface is refused, the Release below gives up the only reference taken here, and
    // the caller gets the failure code.
    const ComResult result = created->QueryInterface(iid, object);
    created->Release();   // the creator's reference; the interface asked for holds its own
    return result;
}

ComResult ComSimpleClassFactory::LockServer(bool lock)
{
    // Each call with true needs a later one with false, or the module stays locked.
    if (lock)
        ComModuleLock();
    else
        ComModuleUnlock();
    return kComOk;
}

ComResult ComGetClassObject(ComSimpleClassFactory* const* factories, std::size_t count, const ComGuid& clsid,
                            const ComGuid& iid, void** object)
{
    if (!object)
        return kComPointer;
    *object = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        // Once the class matches, a refused iid returns the factory's own kComNoInterface;
        // kClassNotAvailable means that no factory has this class.
        if (factories[i]->ClassId() == clsid)
            return factories[i]->QueryInterface(iid, object);
    }
    return kClassNotAvailable;
}
