// The chained hash set (k_set.h). Nodes go to the front of their bucket's chain; a rehash moves the old
// nodes into the new table, bucket 0 first and each chain from its front, so equal elements collapse
// into one as they would when added again.
#include "foundation/k_set.h"

#include <cstdint>
#include <new>

// Stores element pointers in singly linked nodes hung from a table of buckets, the bucket being
// the hash modulo the table size. Add, Find and Remove compare only within one bucket, so elements
// that IsSame calls equal must also hash alike, and a hash must not change while its element is in
// the set. If the table cannot be allocated the bucket count stays 0, and these three then return
// null instead of dividing by it. The iterator walks the same table and holds a pointer to its
// current node between calls.
KSet::KSet()
{
    m_buckets = new (std::nothrow) Node*[kInitialBuckets]();
    if (m_buckets != nullptr)
        m_bucketCount = kInitialBuckets;
}

// DeleteElement is not called here. Virtual calls from this destructor would reach only KSet's own
// versions, so a derived class that wants its elements disposed of has to run DeleteAll before its
// own part is gone.
KSet::~KSet()
{
    RemoveAll();
    delete[] m_buckets;
}

int KSet::IsSame(const void* a, const void* b) const
{
    return a == b;
}

std::uint32_t KSet::HashPointer(const void* e) const
{
    const auto p = reinterpret_cast<std::uintptr_t>(e);
    // The shifts fold higher bits into the low ones, which alignment tends to leave zero. For p =
    // 16 this is 16 ^ 4 ^ 2 ^ 1 = 23.
    return static_cast<std::uint32_t>(p ^ (p >> 2) ^ (p >> 3) ^ (p >> 4));
}

void KSet::DeleteElement(void*) {}

KSet* KSet::Clone() const
{
    auto* copy = new (std::nothrow) KSet;
    if (copy != nullptr)
        copy->CopyFrom(*this);
    return copy;
}

void KSet::PushFront(std::uint32_t bucket, Node* node)
{
    node->next = m_buckets[bucket];
    m_buckets[bucket] = node;
    ++m_count;
}

void* KSet::Add(void* e)
{
    if (e == nullptr || m_bucketCount == 0)
        return nullptr;
    // Comes before the bucket is computed, because growing changes the modulus: hash 300 belongs
    // in bucket 89 of 211 but in bucket 300 of 422. When the larger table cannot be allocated, the
    // Add goes on in the old one with longer chains.
    if (m_count >= 2 * m_bucketCount)
        Rehash(m_count);
    const std::uint32_t bucket = BucketOf(e);
    for (Node* node = m_buckets[bucket]; node != nullptr; node = node->next) {
        if (IsSame(node->element, e))
            return node->element;
    }
    Node* node = new (std::nothrow) Node{nullptr, e};
    if (node == nullptr)
        return nullptr;
    PushFront(bucket, node);
    return e;
}

void* KSet::Find(const void* key) const
{
    if (m_bucketCount == 0)
        return nullptr;
    for (Node* node = m_buckets[BucketOf(key)]; node != nullptr; node = node->next) {
        if (node->element != nullptr && IsSame(key, node->element))
            return node->element;
    }
    return nullptr;
}

void* KSet::Remove(const void* key)
{
    if (m_bucketCount == 0)
        return nullptr;
    // link points at whichever pointer leads to the node, the bucket slot or the previous node's
    // next, so taking out the front node needs no special case.
    for (Node** link = &m_buckets[BucketOf(key)]; *link != nullptr; link = &(*link)->next) {
        Node* node = *link;
        if (IsSame(node->element, key)) {
            *link = node->next;
            void* element = node->element;
            delete node;
            --m_count;
            return element;
        }
    }
    return nullptr;
}

void KSet::RemoveAll()
{
    for (std::uint32_t b = 0; b < m_bucketCount; ++b) {
        for (Node* node = m_buckets[b]; node != nullptr;) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        m_buckets[b] = nullptr;
    }
    m_count = 0;
}

void KSet::DeleteAll()
{
    for (std::uint32_t b = 0; b < m_bucketCount; ++b) {
        // The nodes stay until every element has been disposed of, and RemoveAll afterwards
        // neither hashes nor compares elements. An override must not remove the element from this
        // set, since node->next is read after the call.
        for (Node* node = m_buckets[b]; node != nullptr; node = node->next)
            DeleteElement(node->element);
    }
    RemoveAll();
}

void KSet::Rehash(std::uint32_t n)
{
    if (m_bucketCount >= n)
        return;
    Node** buckets = new (std::nothrow) Node*[n]();
    if (buckets == nullptr)
        return;   // the set stays as it was
    Node** old = m_buckets;
    const std::uint32_t oldCount = m_bucketCount;
    // The new table, its size and a zero count go in before the loop because BucketOf and
    // PushFront work on the members; PushFront then counts each node that is kept.
    m_buckets = buckets;
    m_bucketCount = n;
    m_count = 0;
    for (std::uint32_t b = 0; b < oldCount; ++b) {
        for (Node* node = old[b]; node != nullptr;) {
            // Saved first, as PushFront overwrites node->next and a duplicate's node is deleted.
            Node* next = node->next;
            const std::uint32_t bucket = BucketOf(node->element);
            bool duplicate = false;
            for (Node* other = m_buckets[bucket]; other != nullptr && !duplicate; other = other->next)
                duplicate = IsSame(other->element, node->element) != 0;
            if (duplicate)
                delete node;
            else
                PushFront(bucket, node);
            node = next;
        }
    }
    delete[] old;
}

void KSet::CopyFrom(const KSet& other)
{
    // Without this test, copying a set onto itself would empty it before reading it.
    if (&other == this)
        return;
    RemoveAll();
    Rehash(other.m_bucketCount);
    for (std::uint32_t b = 0; b < other.m_bucketCount; ++b) {
        // Equality and hashing are this set's own, so elements the other set keeps apart may
        // collapse into one here.
        for (Node* node = other.m_buckets[b]; node != nullptr; node = node->next)
            Add(node->element);
    }
}

// Leaves the bucket, node and element of the hit in the members for Next to resume from. At the
// end both pointers are null, so further calls to Next keep returning null.
void* KSetIterator::FindFrom(std::uint32_t bucket)
{
    for (m_bucket = bucket; m_bucket < m_set->m_bucketCount; ++m_bucket) {
        for (m_node = m_set->m_buckets[m_bucket]; m_node != nullptr; m_node = m_node->next) {
            if (m_node->element != nullptr)
                return m_element = m_node->element;
        }
    }
    m_node = nullptr;
    return m_element = nullptr;
}

void* KSetIterator::First()
{
    return FindFrom(0);
}

void* KSetIterator::Next()
{
    if (m_node == nullptr)
        return nullptr;
    // Reads the current node again, so its element must not have been removed since the last call.
    for (m_node = m_node->next; m_node != nullptr; m_node = m_node->next) {
        if (m_node->element != nullptr)
            return m_element = m_node->element;
    }
    return FindFrom(m_bucket + 1);
}

std::string KSet::Check() const
{
    if (m_buckets == nullptr)
        return m_count == 0 ? std::string() : "elements counted without a bucket table";
    std::uint32_t nodes = 0;
    for (std::uint32_t b = 0; b < m_bucketCount; ++b) {
        for (const Node* node = m_buckets[b]; node != nullptr; node = node->next) {
            if (++nodes > m_count)
                return "more nodes than the count";
            if (node->element == nullptr)
                return "a null element in bucket " + std::to_string(b);
            if (BucketOf(node->element) != b)
                return "an element in bucket " + std::to_string(b) + " hashes elsewhere";
            // Looking only further down the same chain compares each pair once; equal elements
            // share a hash and so cannot sit in different buckets.
            for (const Node* other = node->next; other != nullptr; other = other->next) {
                if (other->element != nullptr && IsSame(other->element, node->element))
                    return "two equal elements in bucket " + std::to_string(b);
            }
        }
    }
    return nodes == m_count ? std::string() : "fewer nodes than the count";
}
