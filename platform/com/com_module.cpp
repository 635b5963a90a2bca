// The module's object and lock counts (com_object.h).
#include "platform/com/com_object.h"

namespace {

std::atomic<std::uint32_t> objectCount{0};
std::atomic<std::uint32_t> lockCount{0};

} // namespace

void ComModuleObjectCreated()
{
    ++objectCount;
}

void ComModuleObjectDestroyed()
{
    --objectCount;
}

void ComModuleLock()
{
    ++lockCount;
}

void ComModuleUnlock()
{
    if (lockCount > 0)
        --lockCount;
}

std::uint32_t ComModuleObjectCount()
{
    return objectCount;
}

std::uint32_t ComModuleLockCount()
{
    return lockCount;
}

// Both counts must be zero: a lock keeps the module in use while no object exists, and an object
// counted by ComObject's constructor does so without any lock.
ComResult ComModuleCanUnloadNow()
{
    return objectCount == 0 && lockCount == 0 ? kComOk : kComFalse;
}
