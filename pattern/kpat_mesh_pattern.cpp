// The mesh pattern record: allocation through its owner plane, the list append and the deep copy.
#include "pattern/kpat_mesh_pattern.h"

#include <new>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_mesh_plane.h"

// Creates, copies and releases the records of a mesh plane's pattern list. New builds a record in
// a block from the owner's allocator and stores that owner, because the later release of arrays
// and block goes by it. CopyRecord replaces one record's contents, and CopyFrom repeats that along
// the source list.
KpatMeshPattern* KpatMeshPattern::New(KpatMeshPlane* owner)
{
    void* block = KpatMeshAlloc(sizeof(KpatMeshPattern), owner);
    if (block == nullptr) {
        KReportSevereError(KgeoStatusNoMemory);
        return nullptr;
    }
    auto* record = new (block) KpatMeshPattern;
    record->owner = owner;
    return record;
}

void KpatMeshPattern::Delete(KpatMeshPattern* record)
{
    if (record == nullptr)
        return;
    // Read before the destructor runs, as releasing the block still needs it.
    KpatMeshPlane* owner = record->owner;
    record->FreeArrays();
    record->~KpatMeshPattern();
    KpatMeshFree(record, owner);
}

void KpatMeshPattern::FreeArrays()
{
    KpatMeshGridFreeArrays(grid, owner);
}

KpatMeshPattern* KpatMeshPattern::AppendCopy(const KpatMeshPattern& source)
{
    KpatMeshPattern* last = this;
    while (last->next != nullptr)
        last = last->next;
    KpatMeshPattern* record = New(last->owner);
    if (record == nullptr)
        return nullptr;
    last->next = record;
    record->CopyFrom(source);
    return record;
}

int KpatMeshPattern::CopyRecord(const KpatMeshPattern& source)
{
    // Must precede the assignment, which overwrites the fields that refer to the old arrays.
    FreeArrays();
    grid = source.grid;
    filled = source.filled;
    return KpatMeshGridCopyArrays(grid, source.grid, owner);
}

int KpatMeshPattern::CopyFrom(const KpatMeshPattern& source)
{
    if (&source == this)
        return 1;
    int copied = CopyRecord(source);
    KpatMeshPattern* last = this;
    for (const KpatMeshPattern* s = source.next; s != nullptr; s = s->next) {
        KpatMeshPattern* record = New(owner);
        if (record == nullptr)
            return 0;
        // Records already behind this one end up after the copies: A, X copying S, T becomes S, T,
        // X.
        record->next = last->next;
        last->next = record;
        last = record;
        // A failed array copy turns the result to 0, but the remaining records are still copied.
        copied &= record->CopyRecord(*s);
    }
    return copied;
}
