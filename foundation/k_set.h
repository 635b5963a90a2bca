// KSet: a chained hash set of element pointers with element-defined hashing and equality (virtual), which
// the set does not own. It starts with 211 buckets and rehashes to `count` buckets when an Add finds the
// count at twice the bucket count: 211 buckets hold up to 422 elements, the 423rd Add rehashes to 422.
// Equality must be symmetric: Find asks IsSame(key, element), the other operations IsSame(element, key).
#pragma once

#include <cstdint>
#include <string>

class KSet {
public:
    static constexpr std::uint32_t kInitialBuckets = 211;

    KSet();
    KSet(const KSet&) = delete;
    KSet& operator=(const KSet&) = delete;
    virtual ~KSet();   // frees the nodes; the elements are untouched

    // 1 when a and b are equal (here: the same pointer).
    virtual int IsSame(const void* a, const void* b) const;
    // 32-bit hash (here: p xor p >> 2 xor p >> 3 xor p >> 4 of the pointer value).
    virtual std::uint32_t HashPointer(const void* e) const;
    // Disposes of an element on DeleteAll (here: nothing).
    virtual void DeleteElement(void* e);
    // A new plain set (identity equality, pointer hash) holding the same elements.
    virtual KSet* Clone() const;

    // The element now in the set: an equal one already there, or e; null for null e.
    void* Add(void* e);
    // The element equal to key, or null.
    void* Find(const void* key) const;
    // Takes out the element equal to key and returns it; null when absent.
    void* Remove(const void* key);
    // Forgets every element (the bucket count stays).
    void RemoveAll();
    // DeleteElement on every element, then RemoveAll.
    void DeleteAll();
    // Grows to n buckets (nothing when there are already n or more) and adds every element again.
    void Rehash(std::uint32_t n);
    // RemoveAll, Rehash to the other's bucket count, then adds the other's elements.
    void CopyFrom(const KSet& other);

    std::uint32_t Count() const { return m_count; }
    std::uint32_t BucketCount() const { return m_bucketCount; }
    // The invariant checker that tests run after each change: every element is in the bucket of its hash,
    // once (no two equal elements in the set), and the nodes are as many as the count. Empty when sound,
    // else what is wrong.
    std::string Check() const;

private:
    friend class KSetIterator;
    struct Node {
        Node* next;
        void* element;
    };
    std::uint32_t BucketOf(const void* e) const { return HashPointer(e) % m_bucketCount; }
    void PushFront(std::uint32_t bucket, Node* node);

    Node** m_buckets = nullptr;
    std::uint32_t m_bucketCount = 0;
    std::uint32_t m_count = 0;
};

// Visits every element once, bucket by bucket from bucket 0, each chain from its front:
// for (void* e = it.First(); e; e = it.Next()).
class KSetIterator {
public:
    explicit KSetIterator(const KSet& set) : m_set(&set) {}

    void* First();
    void* Next();
    void* Current() const { return m_element; }

private:
    void* FindFrom(std::uint32_t bucket);

    const KSet* m_set;
    std::uint32_t m_bucket = 0;
    void* m_element = nullptr;
    KSet::Node* m_node = nullptr;
};
