// Name dictionaries: see klay_dictionary.h.
#include "model/layout/klay_dictionary.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

#include <cstring>
#include <vector>

namespace {

// Finds named objects through a table of bucket heads, where each head is a directory entry and
// the rest of the chain runs through the objects themselves. A lookup hashes the name, resolves
// the head entry to an object and follows the successors, with a guard that turns a looping chain
// into a data fault. Insert and Remove relink the successors and keep the entry count in step. The
// iterator reads the same heads and carries a guard of its own from chain to chain.
bool SameKey(const char* key, const char* name)
{
    return std::strcmp(key ? key : "", name) == 0;
}

}  // namespace

KlayDictionary::KlayDictionary(std::uint32_t bucketCount) : m_bucketCount(bucketCount > 0 ? bucketCount : 1)
{
    m_buckets = static_cast<PkRodEntry**>(PkMemHeap::Of(this)->Alloc(m_bucketCount * sizeof(PkRodEntry*)));
    if (m_buckets)
        std::memset(m_buckets, 0, m_bucketCount * sizeof(PkRodEntry*));
    else
        m_bucketCount = 0;   // no table: every operation finds nothing
}

KlayDictionary::KlayDictionary(PkArchive& archive) : PkObject(archive)
{
    const std::uint32_t bucketCount = archive.ReadBe<std::uint32_t>();
    m_entryCount = archive.ReadBe<std::int32_t>();
    // The check counts four bytes for each reference: with 40 bytes left, a count of 11 is refused
    // before memory is asked for.
    if (bucketCount == 0 || bucketCount > archive.Remaining() / 4)
        archive.Corrupt();
    m_buckets = static_cast<PkRodEntry**>(PkMemHeap::Of(this)->Alloc(bucketCount * sizeof(PkRodEntry*)));
    if (!m_buckets)
        archive.Corrupt();
    std::memset(m_buckets, 0, bucketCount * sizeof(PkRodEntry*));
    m_bucketCount = bucketCount;
    try {
        for (std::uint32_t i = 0; i < bucketCount; ++i)
            m_buckets[i] = KlayReadEntry(archive);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the table is freed here.
        ReleaseMembers();
        throw;
    }
}

KlayDictionary::~KlayDictionary()
{
    ReleaseMembers();
}

void KlayDictionary::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    archive.WriteBe<std::uint32_t>(m_bucketCount);
    archive.WriteBe<std::int32_t>(m_entryCount);
    for (std::uint32_t i = 0; i < m_bucketCount; ++i)
        KlayWriteRef(archive, KlayRef(m_buckets[i]));
}

// Frees the table only, not the objects in the chains. The cleared fields make a second call
// harmless and let later lookups find nothing.
void KlayDictionary::ReleaseMembers()
{
    if (m_buckets)
        PkMemHeap::Of(this)->Free(m_buckets);
    m_buckets = nullptr;
    m_bucketCount = 0;
    m_entryCount = 0;
}

std::uint32_t KlayDictionary::Hash(const char* name)
{
    std::uint32_t h = 0;
    // "ab" gives 0x61, then 0x610 + 0x62 = 0x672, which is bucket 2 of 16. The single byte 0xE9
    // extends to 0xFFFFFFE9 and folds to 0x0FFFFF19; read as unsigned it would land in another
    // bucket.
    for (const auto* c = reinterpret_cast<const signed char*>(name); *c; ++c) {
        h = (h << 4) + static_cast<std::uint32_t>(static_cast<std::int32_t>(*c));
        if (const std::uint32_t g = h & 0xF0000000u)
            h = h ^ (g >> 24) ^ g;
    }
    return h;
}

KlayObject* KlayDictionary::Head(std::uint32_t bucket) const
{
    return KlayExpectClass<KlayObject>(PkDatabase::ObjectOfEntry(m_buckets[bucket]), this);
}

KlayObject* KlayDictionary::Start(std::uint32_t bucket, KlayChainGuard& guard) const
{
    KlayObject* head = Head(bucket);
    if (head)
        guard.Repeats(head->GetRodEntry());
    return head;
}

KlayObject* KlayDictionary::Follow(KlayObject* object, KlayChainGuard& guard)
{
    KlayObject* next = object->GetDictNext();
    if (next && guard.Repeats(next->GetRodEntry()))
        KlayDataFault(this);   // the bucket chain loops
    return next;
}

KlayObject* KlayDictionary::Find(const char* name)
{
    if (!name || m_bucketCount == 0)
        return nullptr;
    KlayChainGuard guard;
    for (KlayObject* object = Start(BucketOf(name), guard); object; object = Follow(object, guard)) {
        // Insert puts new objects in front, so the first match is the latest one.
        if (SameKey(object->GetDictName(), name))
            return object;
    }
    return nullptr;
}

int KlayDictionary::Insert(KlayObject* object)
{
    PkRodEntry* entry = object ? object->GetRodEntry() : nullptr;
    if (!entry || m_bucketCount == 0)
        return 0;
    const char* key = object->GetDictName();
    const std::uint32_t bucket = BucketOf(key ? key : "");
    // The old head must be read before the entry replaces it, or the object would become its own
    // successor.
    object->SetDictNext(Head(bucket));
    SetModified();
    m_buckets[bucket] = entry;
    ++m_entryCount;
    return 1;
}

KlayObject* KlayDictionary::Remove(KlayObject* object)
{
    if (!object || m_bucketCount == 0)
        return nullptr;
    const char* key = object->GetDictName();
    // The bucket comes from the present key, so an object has to be removed before it is renamed.
    const std::uint32_t bucket = BucketOf(key ? key : "");
    KlayChainGuard guard;
    KlayObject* head = Start(bucket, guard);
    if (!head)
        return nullptr;
    if (head == object) {
        KlayObject* next = object->GetDictNext();
        SetModified();
        m_buckets[bucket] = next ? next->GetRodEntry() : nullptr;
    } else {
        KlayObject* before = head;
        KlayObject* next = nullptr;
        // Ends with before as the predecessor of the object, or with next null when the object is
        // not in this chain.
        while ((next = Follow(before, guard)) && next != object)
            before = next;
        if (!next)
            return nullptr;
        before->SetDictNext(object->GetDictNext());
        SetModified();
    }
    --m_entryCount;
    return object;
}

// Each chain is walked whole before any of its objects is deleted, so that a chain that loops is refused
// before the walk could come back to an object already freed.
int KlayDictionary::DeleteAll()
{
    std::vector<KlayObject*> chain;
    for (std::uint32_t bucket = 0; bucket < m_bucketCount; ++bucket) {
        chain.clear();
        KlayChainGuard guard;
        for (KlayObject* object = Start(bucket, guard); object; object = Follow(object, guard))
            chain.push_back(object);
        for (KlayObject* object : chain)
            delete object;
        // Cleared before the next chain is walked, so a fault there leaves no head naming deleted
        // objects.
        m_buckets[bucket] = nullptr;
    }
    m_entryCount = 0;
    SetModified();
    return 1;
}

KlayObject* KlayDictionary::FirstFrom(std::uint32_t* bucket)
{
    // With heads in buckets 3 and 7 of 8 only, a start at 0 stops at 3, a start at 4 stops at 7,
    // and a start at 8 returns null.
    for (; *bucket < m_bucketCount; ++*bucket) {
        if (KlayObject* object = Head(*bucket))
            return object;
    }
    return nullptr;
}

KlayObject* KlayDictIter::StartBucket(std::uint32_t bucket)
{
    m_bucket = bucket;
    // Chains are checked one at a time, so the entries of the last one are forgotten.
    m_guard.Reset();
    m_current = m_dictionary ? m_dictionary->FirstFrom(&m_bucket) : nullptr;
    if (m_current)
        m_guard.Repeats(m_current->GetRodEntry());
    return m_current;
}

KlayObject* KlayDictIter::Begin()
{
    return StartBucket(0);
}

KlayObject* KlayDictIter::Next()
{
    if (!m_current)
        return nullptr;
    // Remove leaves this successor in place, so the current object may be unlinked before this
    // call, but not yet deleted.
    KlayObject* next = m_current->GetDictNext();
    if (!next)
        return StartBucket(m_bucket + 1);
    if (m_guard.Repeats(next->GetRodEntry()))
        KlayDataFault(m_dictionary);   // the bucket chain loops
    m_current = next;
    return next;
}
