// Allocation and release of UI objects.
#include "ui/kui_base.h"

#include <new>

void* KuiNew(std::size_t size) { return ::operator new(size); }

void KuiDelete(void* block) { ::operator delete(block); }

KuiBase* KuiBase::Release()
{
    if (refCount_-- == 1) {
        delete this;
        return nullptr;
    }
    return this;
}
