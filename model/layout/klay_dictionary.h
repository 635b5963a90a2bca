// KlayDictionary (class 10001): the persistent hash table that finds named objects of a database by name.
// It stores only the first object of each bucket; the chain through a bucket runs through the objects
// themselves (KlayObject::GetDictNext / SetDictNext, keyed by GetDictName). Stored after the object header:
//
//   u32 bucket count B (at least 1); i32 entry count; B references to the first object of each bucket
//   (-1 for an empty bucket)
//
// Key hash (sign-extended bytes, so multibyte names hash as the stored buckets expect):
//   h = 0; for each byte c as a signed char: h = (h << 4) + c; g = h & 0xF0000000;
//   if g != 0: h = h ^ (g >> 24) ^ g.        bucket = h % B (unsigned)
//
// Invariant: every object of bucket i hashes to i, and the entry count is the number of objects in the
// chains; the table does not look for duplicate names (callers look a name up first). A stored chain that
// loops is damaged data (KlayDataFault); one that ends in an object of another kind simply ends.
#pragma once

#include "model/layout/klay_chain_guard.h"
#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class KlayObject;
struct PkRodEntry;

class KlayDictionary : public PkObject {
    PK_PERSISTENT_CLASS(KlayDictionary, KlayClassDictionary)

public:
    // A new, empty dictionary of bucketCount buckets (at least 1).
    explicit KlayDictionary(std::uint32_t bucketCount);
    explicit KlayDictionary(PkArchive& archive);
    ~KlayDictionary() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    static std::uint32_t Hash(const char* name);

    // The newest object of that name (byte comparison; an object without key matches only ""); null for
    // a null name or no match.
    KlayObject* Find(const char* name);
    // Makes the object the first of its bucket; 1, or 0 when it has no key storage or directory entry.
    int Insert(KlayObject* object);
    // Takes the object out of its bucket's chain: the object, or null when it is not there. The object
    // keeps its own successor.
    KlayObject* Remove(KlayObject* object);
    // Deletes every object of every chain and empties the table; 1.
    int DeleteAll();
    // The first object of the first non-empty bucket at or after *bucket, with *bucket left there; null
    // (and *bucket = the bucket count) when none remains.
    KlayObject* FirstFrom(std::uint32_t* bucket);

    std::uint32_t BucketCount() const { return m_bucketCount; }
    std::int32_t EntryCount() const { return m_entryCount; }

private:
    std::uint32_t BucketOf(const char* name) const { return Hash(name) % m_bucketCount; }
    KlayObject* Head(std::uint32_t bucket) const;
    // The first object of a bucket's chain, recorded by the guard so that a chain coming back to it is
    // caught at once.
    KlayObject* Start(std::uint32_t bucket, KlayChainGuard& guard) const;
    // The successor of an object in its chain, refusing a chain that comes back on itself.
    KlayObject* Follow(KlayObject* object, KlayChainGuard& guard);

    PkRodEntry** m_buckets = nullptr;   // m_bucketCount heads, in the dictionary's heap
    std::uint32_t m_bucketCount = 0;
    std::int32_t m_entryCount = 0;
};

// Iteration over every object of a dictionary, bucket by bucket in ascending order, along each chain from
// its first object. The caller takes the current object before calling Next, so it may remove it.
class KlayDictIter {
public:
    explicit KlayDictIter(KlayDictionary* dictionary = nullptr) : m_dictionary(dictionary) {}

    // Back to the first object; null when the dictionary is empty (or missing).
    KlayObject* Begin();
    // The object after the current one; null after the last. Requires a current object.
    KlayObject* Next();
    KlayObject* Current() const { return m_current; }
    KlayDictionary* Dictionary() const { return m_dictionary; }
    std::uint32_t Bucket() const { return m_bucket; }

private:
    KlayObject* StartBucket(std::uint32_t bucket);

    KlayDictionary* m_dictionary;
    std::uint32_t m_bucket = 0;
    KlayObject* m_current = nullptr;
    KlayChainGuard m_guard;   // of the chain being walked
};
