// Class descriptors and the class table: see pk_class.h.
#include "objectdb/pk_class.h"

#include "objectdb/pk_segment.h"

#include <algorithm>
#include <memory>

std::int32_t PkClass::Release()
{
    const std::int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

PkClassTable* PkClassTable::Create()
{
    // Owned here until it is handed out: a registration that runs out of memory releases it.
    const auto release = [](PkClassTable* table) { table->Release(); };
    std::unique_ptr<PkClassTable, decltype(release)> table(new PkClassTable, release);
    table->AddRef();
    table->Register(PkTypedClass<PkSegment>::Get());
    return table.release();
}

PkClassTable::~PkClassTable()
{
    for (PkClass* descriptor : m_slots) {
        if (descriptor != nullptr)
            descriptor->Release();
    }
    for (PkClass* descriptor : m_shared)
        descriptor->Release();
}

bool PkClassTable::Register(PkClass* descriptor)
{
    const std::int32_t classId = descriptor->ClassId();
    PkClass** entered = &m_slots[SlotOf(classId)];
    if (*entered != nullptr && (*entered)->ClassId() != classId) {
        const auto shared = std::find_if(m_shared.begin(), m_shared.end(),
                                         [classId](const PkClass* other) { return other->ClassId() == classId; });
        if (shared == m_shared.end()) {
            m_shared.push_back(descriptor);   // first: when it throws, the descriptor holds no reference of ours
            descriptor->AddRef();
            ++m_count;
            return true;
        }
        entered = &*shared;
    }
    if (*entered == nullptr) {
        *entered = descriptor;
        descriptor->AddRef();
        ++m_count;
    } else if (*entered != descriptor) {
        descriptor->AddRef();
        (*entered)->Release();
        *entered = descriptor;
    }
    return true;
}

PkClass* PkClassTable::FindShared(std::int32_t classId) const
{
    for (PkClass* descriptor : m_shared) {
        if (descriptor->ClassId() == classId)
            return descriptor;
    }
    return nullptr;
}

std::int32_t PkClassTable::AddRef()
{
    for (PkClassTable* table : m_chained)
        table->AddRef();
    return m_refCount++;
}

std::int32_t PkClassTable::Release()
{
    const std::vector<PkClassTable*> chained = m_chained;
    const std::int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    for (PkClassTable* table : chained)
        table->Release();
    return count;
}

void PkClassTable::Chain(PkClassTable* table)
{
    if (std::find(m_chained.begin(), m_chained.end(), table) != m_chained.end()) {
        table->Release();
        return;
    }
    m_chained.push_back(table);
    // Every reference this table holds is passed on when it is released, so the chained table needs one
    // for each: the handed-over reference stands for the first, the others are taken here.
    for (std::int32_t i = 1; i < m_refCount; ++i)
        table->AddRef();
}
